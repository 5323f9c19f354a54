# SPDX-License-Identifier: MIT
# Install rules and the Debian package: the two programs, the desktop entry
# that puts Notaline in the menus and in "Open With" for JPEG files, the
# AppStream metainfo that software centres list it by, the window's
# translations, its icon in the hicolor theme, the shell completions of notaline-cli, the manual
# pages, the package's change log and its copyright file.
#
# Every file is installed through notaline_install_program or
# notaline_install_file, which also note its place below the prefix. The
# notes become installed-files.txt in the build folder, the one list that
# tests/install/check-install.sh and scripts/check-package.sh check against.

function(notaline_note_installed path)
  set_property(GLOBAL APPEND PROPERTY notaline_installed_files ${path})
endfunction()

function(notaline_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  notaline_note_installed(${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>)
endfunction()

# notaline_install_file(SOURCE DESTINATION_FOLDER [NAME])
function(notaline_install_file source destination)
  if(ARGC GREATER 2)
    set(name ${ARGV2})
  else()
    get_filename_component(name ${source} NAME)
  endif()
  install(FILES ${source} DESTINATION ${destination} RENAME ${name})
  notaline_note_installed(${destination}/${name})
endfunction()

notaline_install_program(notaline)
notaline_install_program(notaline-cli)
install(TARGETS notaline-description LIBRARY DESTINATION ${NOTALINE_MODULE_INSTALL_DIR})
notaline_note_installed(${NOTALINE_MODULE_INSTALL_DIR}/$<TARGET_FILE_NAME:notaline-description>)

# The desktop entry and the AppStream metainfo, with their translations
# merged in (translations/CMakeLists.txt). The entry was notaline.desktop
# before the metainfo came; a package upgrade removes that file, and the
# entry's X-Flatpak-RenamedFrom and the metainfo's <replaces> tell desktops
# and software centres that this one takes its place.
notaline_install_file(${NOTALINE_DESKTOP_ENTRY} ${CMAKE_INSTALL_DATADIR}/applications)
notaline_install_file(${NOTALINE_METAINFO} ${CMAKE_INSTALL_DATADIR}/metainfo)
# The window's translations, where it looks for them beside its own folder.
foreach(qm ${NOTALINE_QM_FILES})
  notaline_install_file(${qm} ${CMAKE_INSTALL_DATADIR}/notaline/translations)
endforeach()

set(icon_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
notaline_install_file(${PROJECT_SOURCE_DIR}/data/icons/notaline.svg ${icon_theme}/scalable/apps)
foreach(size 16 32)
  notaline_install_file(${PROJECT_SOURCE_DIR}/data/icons/notaline-${size}.png ${icon_theme}/${size}x${size}/apps
                        notaline.png)
endforeach()

# Shell completions for notaline-cli, where each shell looks for those that
# packages install.
notaline_install_file(${PROJECT_SOURCE_DIR}/data/completions/notaline-cli.bash
                      ${CMAKE_INSTALL_DATADIR}/bash-completion/completions notaline-cli)
notaline_install_file(${PROJECT_SOURCE_DIR}/data/completions/_notaline-cli ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
notaline_install_file(${PROJECT_SOURCE_DIR}/data/completions/notaline-cli.fish
                      ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc/notaline)
# Debian's machine-readable copyright file, uncompressed as its policy wants.
notaline_install_file(${PROJECT_SOURCE_DIR}/data/debian/copyright ${doc_folder})

# Debian's policy wants manual pages and change logs compressed. -n leaves
# name and time out of the gzip header, so the same text always gives the
# same bytes. Each text is first put into the build tree and compressed there.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed_texts "")
function(notaline_compressed_text source destination)
  set(text ${PROJECT_BINARY_DIR}/${destination})
  configure_file(${PROJECT_SOURCE_DIR}/${source} ${text} ${ARGN})
  add_custom_command(OUTPUT ${text}.gz
                     COMMAND ${GZIP_PROGRAM} -9 -n -f -k ${text}
                     DEPENDS ${text}
                     VERBATIM)
  set(compressed_texts ${compressed_texts} ${text}.gz PARENT_SCOPE)
endfunction()

# The manual pages name the version themselves, so that they read right from
# the sources too (man docs/man/notaline-cli.1); the build holds them to it.
foreach(page notaline.1 notaline-cli.1)
  file(STRINGS ${PROJECT_SOURCE_DIR}/docs/man/${page} title REGEX "^\\.TH ")
  if(NOT title MATCHES "\"Notaline ${PROJECT_VERSION}\"")
    message(FATAL_ERROR "docs/man/${page}: its .TH line must name \"Notaline ${PROJECT_VERSION}\"")
  endif()
  notaline_compressed_text(docs/man/${page} man/${page} COPYONLY)
  notaline_install_file(${PROJECT_BINARY_DIR}/man/${page}.gz ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

notaline_compressed_text(data/debian/changelog doc/changelog COPYONLY)
notaline_install_file(${PROJECT_BINARY_DIR}/doc/changelog.gz ${doc_folder})

add_custom_target(notaline_compressed_texts ALL DEPENDS ${compressed_texts})

get_property(installed_files GLOBAL PROPERTY notaline_installed_files)
list(SORT installed_files)
list(JOIN installed_files "\n" installed_files)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/installed-files.txt CONTENT "${installed_files}\n")

# The Debian package, from the same install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME notaline)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Notaline developers <dev@notaline.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "view and edit the comment of JPEG files")
# The lines as the package's description shows them: Debian wants them under
# 80 characters, and CPack indents each by one.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Notaline shows the comment of a JPEG file (its COM segment) as editable"
  "text in a small window, with the picture below it, and saves the edited"
  "comment back without touching anything else in the file. A save replaces"
  "the file atomically and can keep a backup copy, the file's date and its"
  "read-only state."
  ""
  "notaline-cli does the same from a terminal or a script: it prints, sets"
  "or removes the comment of many files or whole folders at once, and"
  "exports and imports comments as JSON or CSV tables in exiftool's shape.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds the libraries the programs link; Qt's platform plugins
# are loaded at run time, and without them the window cannot start. Debian's
# Qt only recommends them, which an installation without recommends skips.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# Qt's own texts in the window's dialogs (the OK button of a message box)
# come from Qt's translations, which the window loads with its own. Qt's
# Wayland platform lets the window start on a Wayland session without X11
# (Xwayland), and is the window's first choice on sway and the other wlroots
# desktops.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
# Debian's file triggers refresh the desktop database, the icon cache and the
# manual page index for the folders installed into here, so the package needs
# no maintainer scripts.

include(CPack)
