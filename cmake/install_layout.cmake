# Where `cmake --install` puts an installed copy, relative to the install prefix. The program
# folder holds what the build's layout folder holds (the programs, LibAV/, format.dat, data/,
# Complete.wav, the Uninstall program and its "Uninstall.txt"); launchers, the desktop entry,
# the icon and the manual pages go where the desktop and the shell look for them.
include(GNUInstallDirs)
set(QUILLON_INSTALL_PROGRAM_DIR "lib/quillon" CACHE STRING
    "Program folder of an installed copy, relative to the install prefix")
set(QUILLON_DESKTOP_ENTRY_NAME "quillon.desktop")
set(QUILLON_INSTALL_DESKTOP_ENTRY "${CMAKE_INSTALL_DATADIR}/applications/${QUILLON_DESKTOP_ENTRY_NAME}")
set(QUILLON_INSTALL_ICON "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/quillon.svg")
# The software centres' entry (AppStream), named by its component id.
set(QUILLON_METAINFO_NAME "org.quillon.Quillon.metainfo.xml")
set(QUILLON_INSTALL_METAINFO "${CMAKE_INSTALL_DATADIR}/metainfo/${QUILLON_METAINFO_NAME}")
set(QUILLON_INSTALL_OUTSIDE_FILES
    "${CMAKE_INSTALL_BINDIR}/quillon"
    "${CMAKE_INSTALL_BINDIR}/quillon-cli"
    "${QUILLON_INSTALL_DESKTOP_ENTRY}"
    "${QUILLON_INSTALL_ICON}"
    "${QUILLON_INSTALL_METAINFO}"
    "${CMAKE_INSTALL_MANDIR}/man1/quillon.1"
    "${CMAKE_INSTALL_MANDIR}/man1/quillon-cli.1")

# The same places seen from the program folder, for the uninstaller.
set(_quillon_root "/quillon-prefix")
file(RELATIVE_PATH QUILLON_DESKTOP_ENTRY_FROM_PROGRAM
    "${_quillon_root}/${QUILLON_INSTALL_PROGRAM_DIR}" "${_quillon_root}/${QUILLON_INSTALL_DESKTOP_ENTRY}")
set(QUILLON_OUTSIDE_FILES_FROM_PROGRAM "")
foreach(file ${QUILLON_INSTALL_OUTSIDE_FILES})
    file(RELATIVE_PATH relative "${_quillon_root}/${QUILLON_INSTALL_PROGRAM_DIR}" "${_quillon_root}/${file}")
    string(APPEND QUILLON_OUTSIDE_FILES_FROM_PROGRAM "${relative}|")
endforeach()
