# Removes a prefix install: cmake -DPREFIX=<prefix> -P cmake/Uninstall.cmake
#
# Reads <prefix>/share/volley/installed-files.txt, the list that `cmake --install` wrote
# there, removes those files (only those, and only inside the prefix), then the folders
# that are left empty by it, up to the prefix. A package made by cpack never writes nor
# reads this list, so removing a prefix install can never touch a package's files.
if(NOT PREFIX)
  message(FATAL_ERROR "usage: cmake -DPREFIX=<prefix> -P cmake/Uninstall.cmake")
endif()
get_filename_component(prefix "${PREFIX}" ABSOLUTE)
set(list "${prefix}/share/volley/installed-files.txt")
if(NOT EXISTS "${list}")
  message(FATAL_ERROR "No install of volley under ${prefix} (no ${list})")
endif()

file(STRINGS "${list}" files)
set(removed 0)
set(folders)
foreach(f ${files})
  get_filename_component(abs "${f}" ABSOLUTE)
  string(FIND "${abs}/" "${prefix}/" at)
  if(NOT at EQUAL 0 OR abs STREQUAL prefix)
    message(WARNING "Not removing ${f}: it is outside ${prefix}")
    continue()
  endif()
  if(EXISTS "${abs}" OR IS_SYMLINK "${abs}")
    file(REMOVE "${abs}")
    math(EXPR removed "${removed} + 1")
  endif()
  get_filename_component(dir "${abs}" DIRECTORY)
  list(APPEND folders "${dir}")
endforeach()

# Each folder that is now empty goes, then its parent, never the prefix itself.
list(REMOVE_DUPLICATES folders)
foreach(dir ${folders})
  while(NOT dir STREQUAL prefix AND IS_DIRECTORY "${dir}")
    file(GLOB left "${dir}/*" "${dir}/.*")
    if(left)
      break()
    endif()
    file(REMOVE_RECURSE "${dir}")  # empty: nothing but the folder itself
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
message(STATUS "Removed ${removed} files of volley from ${prefix}")
