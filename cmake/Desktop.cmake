# Everything beyond the binary that a desktop install needs: the authored assets copied
# into the build's asset folder, the icons and the manual page made at build time, the
# desktop entry and metainfo, the install layout and the Debian package.

# Who we are, in this one place: the desktop entry, the metainfo, the copyright file, the
# changelog and the package read these and nothing else. The AppStream id is our domain
# reversed; the screenshots are published under the homepage.
set(VOLLEY_APP_ID "org.volleygame.Volley" CACHE STRING "AppStream component id (reverse domain name)")
set(VOLLEY_HOMEPAGE "https://volleygame.org" CACHE STRING "The game's web page; screenshots live under it")
set(VOLLEY_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence of the game")
set(VOLLEY_DEVELOPER "Volley developers" CACHE STRING "Who makes the game")
set(VOLLEY_MAINTAINER "Volley developers <packages@volleygame.org>" CACHE STRING "Maintainer of the Debian package")
set(VOLLEY_COPYRIGHT_YEARS "2026")
# The release of PROJECT_VERSION, as a date and in the changelog's RFC 2822 form.
set(VOLLEY_RELEASE_DATE "2026-12-25")
set(VOLLEY_RELEASE_TIME "Fri, 25 Dec 2026 12:00:00 +0000")

# Authored assets (assets/ in the source tree) land beside the generated ones, so the build
# tree and an installed tree have one layout.
file(GLOB_RECURSE VOLLEY_AUTHORED CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(VOLLEY_AUTHORED_COPIES)
foreach(f ${VOLLEY_AUTHORED})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${f})
  get_filename_component(reldir ${rel} DIRECTORY)
  add_custom_command(OUTPUT ${VOLLEY_ASSET_DIR}/${rel}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${VOLLEY_ASSET_DIR}/${reldir}
                     COMMAND ${CMAKE_COMMAND} -E copy ${f} ${VOLLEY_ASSET_DIR}/${rel}
                     DEPENDS ${f} COMMENT "Copying asset ${rel}" VERBATIM)
  list(APPEND VOLLEY_AUTHORED_COPIES ${VOLLEY_ASSET_DIR}/${rel})
endforeach()
add_custom_target(authored_assets ALL DEPENDS ${VOLLEY_AUTHORED_COPIES})
add_dependencies(volley authored_assets)
add_dependencies(volley_tests authored_assets)

# Icons: the game's mark drawn by our art code at each size of the icon theme.
set(VOLLEY_ICON_SIZES 32 64 128 256 512)
add_executable(icon tools/icon/main.cpp)
target_link_libraries(icon PRIVATE game)
set(VOLLEY_ICONS)
foreach(s ${VOLLEY_ICON_SIZES})
  list(APPEND VOLLEY_ICONS ${CMAKE_BINARY_DIR}/icons/${s}x${s}/volley.png)
endforeach()
add_custom_command(OUTPUT ${VOLLEY_ICONS}
                   COMMAND icon ${CMAKE_BINARY_DIR}/icons ${VOLLEY_ICON_SIZES}
                   DEPENDS icon COMMENT "Drawing the icons" VERBATIM)
add_custom_target(icons ALL DEPENDS ${VOLLEY_ICONS})

# The manual page, made from the option table: options added anywhere appear by themselves.
add_executable(manpage tools/manpage/main.cpp)
target_link_libraries(manpage PRIVATE game engine_examples)
target_compile_definitions(manpage PRIVATE VOLLEY_VERSION="${PROJECT_VERSION}")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/volley.6
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                   COMMAND manpage ${CMAKE_BINARY_DIR}/man/volley.6
                   DEPENDS manpage COMMENT "Writing the manual page" VERBATIM)
add_custom_target(man ALL DEPENDS ${CMAKE_BINARY_DIR}/man/volley.6)

# The manual page and the changelog are installed compressed, as Debian's tools expect.
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/volley.6.gz
                   COMMAND ${GZIP} -9nf -k ${CMAKE_BINARY_DIR}/man/volley.6
                   DEPENDS ${CMAKE_BINARY_DIR}/man/volley.6 COMMENT "Compressing the manual page" VERBATIM)
configure_file(${CMAKE_SOURCE_DIR}/desktop/changelog.in ${CMAKE_BINARY_DIR}/desktop/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/desktop/changelog.gz
                   COMMAND ${GZIP} -9nf -k ${CMAKE_BINARY_DIR}/desktop/changelog
                   DEPENDS ${CMAKE_BINARY_DIR}/desktop/changelog COMMENT "Compressing the changelog" VERBATIM)
add_custom_target(compressed_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/man/volley.6.gz ${CMAKE_BINARY_DIR}/desktop/changelog.gz)
add_dependencies(compressed_docs man)

# Screenshots for the software centre, from the game itself: a seeded autoplay run's home
# hub, aim and volley, ready to publish under <homepage>/screenshots/.
set(VOLLEY_SCREENSHOTS ${CMAKE_BINARY_DIR}/screenshots/home.png ${CMAKE_BINARY_DIR}/screenshots/play.png
                       ${CMAKE_BINARY_DIR}/screenshots/volley.png)
add_custom_command(OUTPUT ${VOLLEY_SCREENSHOTS}
                   COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/screenshots/data
                   COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
                           $<TARGET_FILE:volley> --headless --autoplay --ads=finish --seed 3 --seconds 24
                           --window 720x1280 --data-dir ${CMAKE_BINARY_DIR}/screenshots/data
                           --screenshot 7:${CMAKE_BINARY_DIR}/screenshots/home.png
                           --screenshot 14:${CMAKE_BINARY_DIR}/screenshots/play.png
                           --screenshot 23:${CMAKE_BINARY_DIR}/screenshots/volley.png
                   COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/screenshots/data
                   DEPENDS volley authored_assets COMMENT "Taking the software centre's screenshots" VERBATIM)
add_custom_target(screenshots ALL DEPENDS ${VOLLEY_SCREENSHOTS})
if(TARGET clips)
  add_dependencies(screenshots clips)
endif()

configure_file(${CMAKE_SOURCE_DIR}/desktop/volley.desktop.in ${CMAKE_BINARY_DIR}/desktop/${VOLLEY_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/desktop/volley.metainfo.xml.in ${CMAKE_BINARY_DIR}/desktop/${VOLLEY_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/desktop/copyright.in ${CMAKE_BINARY_DIR}/desktop/copyright @ONLY)

# The install layout (any prefix): the binary finds share/volley from its own place. A
# prefix install puts it in bin/; the package in /usr/games, where Debian keeps games.
# The two are components, and the package's is left out of a plain `cmake --install`.
install(TARGETS volley RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT prefix_binary)
install(TARGETS volley RUNTIME DESTINATION games COMPONENT package_binary EXCLUDE_FROM_ALL)
# Installed stripped (the build tree keeps the debug info): a tenth of the size.
set(VOLLEY_STRIP "execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}")
install(CODE "${VOLLEY_STRIP}/${CMAKE_INSTALL_BINDIR}/volley\")" COMPONENT prefix_binary)
install(CODE "${VOLLEY_STRIP}/games/volley\")" COMPONENT package_binary EXCLUDE_FROM_ALL)
install(DIRECTORY ${VOLLEY_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/volley COMPONENT data
        REGEX "/\\.[^/]*$" EXCLUDE)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${VOLLEY_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT data)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${VOLLEY_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT data)
foreach(s ${VOLLEY_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${s}x${s}/volley.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${s}x${s}/apps COMPONENT data)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/man/volley.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT data)
install(FILES ${CMAKE_BINARY_DIR}/desktop/copyright ${CMAKE_BINARY_DIR}/desktop/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/volley COMPONENT data)
# A prefix install's own list of what it put where, read by cmake/Uninstall.cmake. Staged
# installs (DESTDIR, as cpack makes) write none: a package is dpkg's to remove.
install(CODE "set(volley_list \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/volley/installed-files.txt\")"
        COMPONENT prefix_binary)
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    set(list "${volley_list}")
    string(REPLACE ";" "\n" text "${CMAKE_INSTALL_MANIFEST_FILES}")
    file(WRITE "${list}" "${text}\n${list}\n")
    message(STATUS "Listed the installed files in ${list}")
  endif()
]] COMPONENT prefix_binary)

# cpack -G DEB: volley_<version>_amd64.deb, library dependencies from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME volley)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait arcade game of volleys and numbered bricks")
set(CPACK_PACKAGE_DESCRIPTION "Aim from the bottom of the field and release a volley of balls that bounce off
the walls and the numbered bricks; the rows step down every turn.")
set(CPACK_PACKAGE_CONTACT "${VOLLEY_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# One package of the shared files and the binary in /usr/games.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL data package_binary)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VOLLEY_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Text is drawn in DejaVu Sans; shlibdeps cannot see a font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
