# What makes Pellory a desktop application: the manual beside the executable, the install tree
# (program, shipped files, desktop entry, icon, metainfo).

# The manual lies beside the executable, so a copy run from its build folder finds its help.
add_custom_target(pellory_manual ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/docs/manual
          $<TARGET_FILE_DIR:pellory>/manual
  COMMENT "Copying the manual beside the executable")
add_dependencies(pellory pellory_manual)

set(PELLORY_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/pellory)
configure_file(${CMAKE_SOURCE_DIR}/desktop/pellory.desktop.in
               ${CMAKE_BINARY_DIR}/desktop/${PELLORY_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/desktop/pellory.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/${PELLORY_APP_ID}.metainfo.xml @ONLY)

# The program finds its shipped files in share/pellory/ beside its bin/ folder.
install(TARGETS pellory RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
file(GLOB PELLORY_SKIN_PICTURES ${CMAKE_SOURCE_DIR}/assets/b[12][1-4].bmp)
install(FILES ${CMAKE_SOURCE_DIR}/assets/default.wav ${PELLORY_SKIN_PICTURES}
        DESTINATION ${PELLORY_SHARE_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/manual DESTINATION ${PELLORY_SHARE_DIR})
install(FILES ${CMAKE_BINARY_DIR}/desktop/${PELLORY_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${PELLORY_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/icons/pellory.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${PELLORY_APP_ID}.svg)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/icons/pellory-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${PELLORY_APP_ID}.png)
endforeach()
