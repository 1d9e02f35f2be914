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

# The icon at the sizes desktops look for, as PNG pictures rendered from the SVG at build
# time with rsvg-convert (Debian package librsvg2-bin), both as the program's icon and as
# the icon of the folder file type. TARN_ICON_PNGS: ON needs the tool (the package build),
# OFF leaves them out, AUTO (the default) renders them when the tool is there; the
# scalable icon is installed in every case.
set(TARN_ICON_PNGS AUTO CACHE STRING "Render PNG icons with rsvg-convert (ON, OFF, AUTO)")
find_program(RSVG_CONVERT rsvg-convert)
if(TARN_ICON_PNGS STREQUAL "ON" AND NOT RSVG_CONVERT)
    message(FATAL_ERROR "TARN_ICON_PNGS is ON but rsvg-convert is missing (apt install librsvg2-bin)")
endif()
set(icon_svg ${desktop_files}/tarnfolders.svg)
set(mime_icon application-x-tarnfolders-folder)
install(FILES ${icon_svg} DESTINATION share/icons/hicolor/scalable/mimetypes RENAME ${mime_icon}.svg)
if(RSVG_CONVERT AND NOT TARN_ICON_PNGS STREQUAL "OFF")
    set(icon_pngs)
    foreach(size 16 22 24 32 48 64 128 256)
        set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/tarnfolders.png)
        add_custom_command(OUTPUT ${png}
                           COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
                           COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${icon_svg}
                           DEPENDS ${icon_svg} VERBATIM)
        list(APPEND icon_pngs ${png})
        set(theme_dir share/icons/hicolor/${size}x${size})
        install(FILES ${png} DESTINATION ${theme_dir}/apps)
        install(FILES ${png} DESTINATION ${theme_dir}/mimetypes RENAME ${mime_icon}.png)
    endforeach()
    add_custom_target(icons ALL DEPENDS ${icon_pngs})
endif()

# The manual pages tarnfolders(1) and tarn(1), written in man(7) in docs/man/ and installed
# compressed, as Debian keeps them.
find_program(GZIP gzip REQUIRED)
set(manual_pages)
foreach(page tarnfolders.1 tarn.1)
    set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${compressed}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                       COMMAND ${GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/docs/man/${page} > ${compressed}
                       DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/${page})
    list(APPEND manual_pages ${compressed})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${manual_pages})
install(FILES ${manual_pages} DESTINATION share/man/man1)

# Completion of tarn's commands and options in bash, where bash-completion finds it.
install(FILES ${CMAKE_SOURCE_DIR}/cli/completion/tarn DESTINATION share/bash-completion/completions)
