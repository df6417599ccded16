# Installing the show as a Linux program, and its Debian package.
#
#   cmake --install build --prefix /usr/local      # or DESTDIR=stage cmake --install build
#   cd build && cpack                              # dravonteks_<version>_<arch>.deb
#
# What goes where (below the prefix):
#   bin/dravonteks                                    the program
#   share/dravonteks/track.mp3                        the music (found from bin/, see trackLookup.h)
#   share/applications/dravonteks.desktop             the menu entry
#   share/icons/hicolor/<n>x<n>/apps/dravonteks.png   the icon, cut from a frame of the show
#   share/metainfo/org.dravonteks.dravonteks.metainfo.xml
#   share/man/man6/dravonteks.6                       made from --help by help2man
include(GNUInstallDirs)

# The day of this version, for the metainfo's release and the man page's date
# (both stay the same however often they are rebuilt).
set(DRAV_RELEASE_DATE 2026-12-14)
set(DRAV_ICON_SIZES 48 64 128 256)
# The icon is the Earth and the satellite at 12 s: the 300 x 300 square at
# (10, 0) of a supersampled 480 x 360 frame (left of the inset in the bottom
# right corner), reduced to each size.
set(DRAV_ICON_FRAME_MS 12000)
set(DRAV_ICON_SQUARE 10 0 300)

# --- icon ------------------------------------------------------------------
add_executable(dravonteks-icon ${CMAKE_SOURCE_DIR}/art/icon/main.cpp)
target_link_libraries(dravonteks-icon PRIVATE PkgConfig::PNG)
set(iconDir ${CMAKE_BINARY_DIR}/icons)
set(iconFiles)
foreach(size IN LISTS DRAV_ICON_SIZES)
  list(APPEND iconFiles ${iconDir}/${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${iconFiles}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${iconDir}
  COMMAND dravonteks --frame ${DRAV_ICON_FRAME_MS} --size 480x360 --supersample 2 --out ${iconDir}/frame.png
  COMMAND dravonteks-icon ${iconDir}/frame.png ${iconDir} ${DRAV_ICON_SQUARE} ${DRAV_ICON_SIZES}
  DEPENDS dravonteks dravonteks-icon
  COMMENT "Cutting the icon from a frame of the show"
  VERBATIM)

# --- man page --------------------------------------------------------------
find_program(HELP2MAN help2man REQUIRED)
execute_process(COMMAND date -u -d ${DRAV_RELEASE_DATE} +%s
  OUTPUT_VARIABLE releaseEpoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(manPage ${CMAKE_BINARY_DIR}/dravonteks.6)
add_custom_command(
  OUTPUT ${manPage}
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${releaseEpoch}
    ${HELP2MAN} --no-info --section=6
    --include=${CMAKE_SOURCE_DIR}/dist/dravonteks.h2m --output=${manPage} $<TARGET_FILE:dravonteks>
  DEPENDS dravonteks ${CMAKE_SOURCE_DIR}/dist/dravonteks.h2m
  COMMENT "Writing the man page from --help"
  VERBATIM)

# --- metainfo --------------------------------------------------------------
set(metainfo ${CMAKE_BINARY_DIR}/org.dravonteks.dravonteks.metainfo.xml)
set(RELEASE_DATE ${DRAV_RELEASE_DATE})
configure_file(${CMAKE_SOURCE_DIR}/dist/org.dravonteks.dravonteks.metainfo.xml.in ${metainfo} @ONLY)

add_custom_target(install_files ALL DEPENDS ${iconFiles} ${manPage})

# --- install rules ---------------------------------------------------------
install(TARGETS dravonteks RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/track.mp3 DESTINATION ${CMAKE_INSTALL_DATADIR}/dravonteks)
install(FILES ${CMAKE_SOURCE_DIR}/dist/dravonteks.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS DRAV_ICON_SIZES)
  install(FILES ${iconDir}/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME dravonteks.png)
endforeach()
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${manPage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# --- Debian package --------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dravonteks)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Dravonteks developers <dravonteks@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time audiovisual show with its own soundtrack")
# The long description; cpack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Dravonteks plays a fixed 200-second sequence of eighteen OpenGL
scenes in step with its soundtrack, fullscreen or in a window. Headless
modes render frames, a gallery, a video of the whole show with its music,
or time every scene.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The shared libraries the program links are found by dpkg-shlibdeps; beside
# them: ffmpeg, which --export runs, and Mesa's drivers, which the headless
# modes' EGL context needs on a machine without a GPU (GLX pulls them in,
# EGL alone does not).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg, libgl1-mesa-dri")
include(CPack)
