# `cmake --install` rules: an installed copy in the layout of cmake/install_layout.cmake, then its
# "Uninstall.txt", written last from the list of files this very install put in place.

# The program folder: programs, media module, catalogue and data.
install(TARGETS quillon quillon-cli Uninstall Upgrade RUNTIME DESTINATION ${QUILLON_INSTALL_PROGRAM_DIR})
install(TARGETS quillon_media LIBRARY DESTINATION ${QUILLON_INSTALL_PROGRAM_DIR}/LibAV)
install(FILES ${QUILLON_LAYOUT_DIR}/format.dat ${QUILLON_LAYOUT_DIR}/Complete.wav
    DESTINATION ${QUILLON_INSTALL_PROGRAM_DIR})
install(FILES ${QUILLON_LAYOUT_DIR}/data/oldfilm.dat
    DESTINATION ${QUILLON_INSTALL_PROGRAM_DIR}/data)
install(FILES ${QUILLON_QM_FILES} DESTINATION ${QUILLON_INSTALL_PROGRAM_DIR}/translations)

# Launchers on the PATH: links into the program folder, so each program finds its files beside
# its real location.
set(_quillon_links ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${_quillon_links})
file(RELATIVE_PATH _quillon_bin_to_program
    "/quillon-prefix/${CMAKE_INSTALL_BINDIR}" "/quillon-prefix/${QUILLON_INSTALL_PROGRAM_DIR}")
foreach(program quillon quillon-cli)
    file(CREATE_LINK ${_quillon_bin_to_program}/${program} ${_quillon_links}/${program} SYMBOLIC)
    install(FILES ${_quillon_links}/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# The desktop's menu entry with its AppStream entry for software centres, the icon in the
# hicolor theme and the manual pages.
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/quillon.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/metainfo/${QUILLON_METAINFO_NAME}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/pictures/app_icon.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME quillon.svg)
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/quillon.1 ${QUILLON_CLI_MANUAL}
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# "Uninstall.txt": the header, every installed file but the desktop entry (the uninstaller
# removes that one first, on its own), the list itself, then each folder of the program folder
# deepest first, so files come before the folders that hold them.
set(_quillon_list_code [[
    set(_program_dir "${CMAKE_INSTALL_PREFIX}/@QUILLON_INSTALL_PROGRAM_DIR@")
    set(_list_file "${_program_dir}/Uninstall.txt")
    set(_lines "Marrowby Uninstall\n")
    set(_folders "")
    foreach(_installed ${CMAKE_INSTALL_MANIFEST_FILES})
        # The paths the copy will have once in place, without a staging DESTDIR.
        if(NOT "$ENV{DESTDIR}" STREQUAL "")
            string(FIND "${_installed}" "$ENV{DESTDIR}" _staged)
            if(_staged EQUAL 0)
                string(LENGTH "$ENV{DESTDIR}" _destdir_length)
                string(SUBSTRING "${_installed}" ${_destdir_length} -1 _installed)
            endif()
        endif()
        if(_installed MATCHES "/applications/@QUILLON_DESKTOP_ENTRY_NAME@$")
            continue()
        endif()
        string(APPEND _lines "${_installed}\n")
        get_filename_component(_folder "${_installed}" DIRECTORY)
        # The file's folder and each one above it, up to the program folder itself. (The install
        # script runs without this project's policies: a plain variable, not TRUE, drives the loop.)
        string(FIND "${_folder}/" "${_program_dir}/" _at)
        while(_at EQUAL 0)
            list(APPEND _folders "${_folder}")
            get_filename_component(_folder "${_folder}" DIRECTORY)
            string(FIND "${_folder}/" "${_program_dir}/" _at)
        endwhile()
    endforeach()
    string(APPEND _lines "${_list_file}\n")
    list(REMOVE_DUPLICATES _folders)
    # Deepest first: sort by the number of separators, most first.
    set(_keyed "")
    foreach(_folder ${_folders})
        string(REGEX REPLACE "[^/]" "" _slashes "${_folder}")
        string(LENGTH "${_slashes}" _depth)
        math(EXPR _key "1000 - ${_depth}")
        list(APPEND _keyed "${_key}|${_folder}")
    endforeach()
    list(SORT _keyed)
    foreach(_entry ${_keyed})
        string(REGEX REPLACE "^[0-9]+\\|" "" _folder "${_entry}")
        string(APPEND _lines "<SDIR>${_folder}\n")
    endforeach()
    message(STATUS "Installing: $ENV{DESTDIR}${_list_file}")
    file(WRITE "$ENV{DESTDIR}${_list_file}" "${_lines}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_list_file}")
]])
string(CONFIGURE "${_quillon_list_code}" _quillon_list_code @ONLY)
install(CODE "${_quillon_list_code}")
