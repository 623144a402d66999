# `cpack -G DEB` in the build folder (scripts/package.sh): a Debian package holding what
# `cmake --install --prefix /usr` installs (cmake/install.cmake), "Uninstall.txt" included with
# the paths of the installed copy. Its runtime dependencies are read by dpkg-shlibdeps from the
# libraries the programs and the media module link.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quillon")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Quillon developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch media converter, above all into audio files")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.quillon.example")
# The install rules are written for one prefix seen through DESTDIR, so that "Uninstall.txt"
# names /usr/... and never the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX "/usr")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quillon developers <support@quillon.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION "video")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (file dialogs, message box buttons) in the languages Quillon is translated to.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The long description below the summary; CPack indents its lines for the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillon converts many video and audio files in one run. Add files or whole
folders to the list, pick an output profile from the catalogue (MP3, AAC,
FLAC, Ogg Vorbis, Opus, WAV, WMA; H.264, HEVC, VP9 and AV1 video and more)
and convert every checked file with live progress, pause, resume and stop.
It previews files in a built-in player, takes snapshots, cuts clips and
merges several files into one.

quillon-cli converts from a terminal or a script, without a display, with
the same profiles and conversion run as the window.")

include(CPack)
