# The Debian package, made by `cpack -G DEB` in a build configured with the prefix /usr
# (scripts/package.sh does both). It holds exactly what `cmake --install` puts under the
# prefix (cmake/TarnInstall.cmake). Its dependencies are computed from the built programs
# by dpkg-shlibdeps; the desktop's databases (file types, desktop entries, icons, manual
# pages) are brought up to date by the file triggers of the packages that own them, so the
# package carries no scripts of its own.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnfolders)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TarnFolders")
set(CPACK_PACKAGE_CONTACT "TarnFolders maintainers <tarnfolders@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hypertext note organizer")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tarnfolders)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Qt platform plugins draw the windows; the fonts give the default editor fonts their
# metrics; xdg-utils opens addresses and outside documents that jumps lead to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, xdg-utils, shared-mime-info, desktop-file-utils, hicolor-icon-theme")
# The long description below the summary line; cpack indents its lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "TarnFolders keeps notes as named text topics inside folder files (.trn).
Topics are edited in windows inside one main window and linked to each other,
to topics of other folders, to text files and to web addresses with jump
statements written in the text; a double click follows a jump and the jump
chain leads back. It searches and replaces across a folder, prints topics with
a table of contents, imports and exports text files, edits plain text and HTML
files, remembers its windows between runs and offers a pop-up menu of text
snippets that you define.

The package also holds tarn, a command-line tool that lists, reads, checks
and changes folder files with the program's own code.")

include(CPack)
