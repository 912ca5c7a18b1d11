# Everything beyond the binary that a desktop install needs: the authored assets copied
# into the build's asset folder, the icons and the manual page made at build time, the
# desktop entry and metainfo, the install layout and the Debian package.

# Deployment settings: the store id, the web page the screenshots are published under,
# the licence and the package's maintainer.
set(VOLLEY_APP_ID "org.example.volley" CACHE STRING "AppStream component id (reverse domain name)")
set(VOLLEY_HOMEPAGE "https://volley.example.org" CACHE STRING "The game's web page; screenshots live under it")
set(VOLLEY_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence of the game")
set(VOLLEY_MAINTAINER "Volley developers <volley@example.org>" CACHE STRING "Maintainer of the Debian package")
set(VOLLEY_RELEASE_DATE "2026-12-25")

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

configure_file(${CMAKE_SOURCE_DIR}/desktop/volley.desktop.in ${CMAKE_BINARY_DIR}/desktop/volley.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/desktop/volley.metainfo.xml.in ${CMAKE_BINARY_DIR}/desktop/volley.metainfo.xml @ONLY)

# The install layout (any prefix): the binary finds share/volley from its own place.
install(TARGETS volley RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${VOLLEY_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/volley
        REGEX "/\\.[^/]*$" EXCLUDE)
install(FILES ${CMAKE_BINARY_DIR}/desktop/volley.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/volley.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(s ${VOLLEY_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${s}x${s}/volley.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${s}x${s}/apps)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/man/volley.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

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
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VOLLEY_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Text is drawn in DejaVu Sans; shlibdeps cannot see a font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
