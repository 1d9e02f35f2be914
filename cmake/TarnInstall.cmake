# What `cmake --install build [--prefix DIR]` puts under the prefix: the program and tarn
# in bin/, the shipped files in share/tarnfolders (the programs look for them at
# <executable dir>/../share/tarnfolders, so these two places move together), and the
# desktop entry, the icon and the folder file type in their freedesktop places.

foreach(program tarnfolders tarn)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION bin)
    endif()
endforeach()
# tarn hands `tarn print` to its helper, which it looks for in ../libexec/tarnfolders.
if(TARGET tarn-print)
    install(TARGETS tarn-print RUNTIME DESTINATION libexec/tarnfolders)
endif()

# The whole data directory (help pages included); desktop/ stays in it too, for the
# program's own per-user registration.
install(DIRECTORY ${TARN_SOURCE_DATA_DIR}/ DESTINATION share/tarnfolders
        PATTERN "README*" EXCLUDE PATTERN "introduction" EXCLUDE PATTERN "tarnmenu" EXCLUDE)

set(desktop_files ${TARN_SOURCE_DATA_DIR}/desktop)
install(FILES ${desktop_files}/tarnfolders.desktop DESTINATION share/applications)
install(FILES ${desktop_files}/tarnfolders.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${desktop_files}/tarnfolders-folder.xml DESTINATION share/mime/packages)
