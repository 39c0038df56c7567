# What a distribution expects beside the program: the manual pages, the documentation folder
# (copyright, changelog, a way to the manual) and the Debian package built by scripts/package.

# Whoever builds the package maintains it: Debian's tools take the name and address from
# DEBFULLNAME and DEBEMAIL, so a configure under such an environment needs no option.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(PELLORY_DEFAULT_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(PELLORY_DEFAULT_MAINTAINER
      "The Pellory developers <maintainers@users.noreply.c-seed-e4d12264.example>")
endif()
set(PELLORY_MAINTAINER "${PELLORY_DEFAULT_MAINTAINER}" CACHE STRING
    "Name and mail address of the package's maintainer (the Maintainer field and the changelog)")
# A Debian revision of its own makes the package non-native: its changelog is changelog.Debian.
set(PELLORY_DEB_RELEASE 1 CACHE STRING "Debian revision of the package")
set(PELLORY_DEB_VERSION "${PROJECT_VERSION}-${PELLORY_DEB_RELEASE}")
set(PELLORY_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pellory)
set(PELLORY_PACKAGE_PREFIX /usr)
set(PELLORY_INSTALLED_EXECUTABLE ${PELLORY_PACKAGE_PREFIX}/${CMAKE_INSTALL_BINDIR}/pellory)

# Compressed the way Debian wants them: best compression, no name or time in the header, so
# that two builds give the same bytes.
find_program(PELLORY_GZIP gzip REQUIRED)
set(PELLORY_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/changelog.in
               ${PELLORY_PACKAGE_DIR}/changelog.Debian @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/copyright
               ${PELLORY_PACKAGE_DIR}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/postinst.in
               ${PELLORY_PACKAGE_DIR}/control/postinst @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(PELLORY_COMPRESSED)
foreach(pair "changelog.Debian|${PELLORY_PACKAGE_DIR}/changelog.Debian"
             "man/pellory.1|${CMAKE_SOURCE_DIR}/docs/man/pellory.1"
             "man/ja/pellory.1|${CMAKE_SOURCE_DIR}/docs/man/ja/pellory.1")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 source)
  set(output ${PELLORY_PACKAGE_DIR}/gz/${name}.gz)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${PELLORY_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  list(APPEND PELLORY_COMPRESSED ${output})
endforeach()
add_custom_target(pellory_compressed_docs ALL DEPENDS ${PELLORY_COMPRESSED})

install(FILES ${PELLORY_PACKAGE_DIR}/gz/man/pellory.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PELLORY_PACKAGE_DIR}/gz/man/ja/pellory.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
install(FILES ${PELLORY_PACKAGE_DIR}/copyright ${PELLORY_PACKAGE_DIR}/gz/changelog.Debian.gz
        DESTINATION ${PELLORY_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME pellory)
# The manual stays where the help buttons open it; the documentation folder points at it.
file(RELATIVE_PATH PELLORY_MANUAL_FROM_DOC ${CMAKE_INSTALL_PREFIX}/${PELLORY_DOC_DIR}
     ${CMAKE_INSTALL_PREFIX}/${PELLORY_SHARE_DIR}/manual)
install(CODE "
  set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${PELLORY_DOC_DIR}/manual\")
  file(REMOVE \"\${link}\")
  file(CREATE_LINK \"${PELLORY_MANUAL_FROM_DOC}\" \"\${link}\" SYMBOLIC)
  message(STATUS \"Installing: \${link} -> ${PELLORY_MANUAL_FROM_DOC}\")")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pellory)
set(CPACK_PACKAGE_VENDOR "The Pellory developers")
set(CPACK_PACKAGE_CONTACT "${PELLORY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELLORY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop alarm and notice clock with a Japanese interface")
set(CPACK_PACKAGE_DESCRIPTION
    "Pellory (ペロリー) is an alarm clock for one user's desktop. A small skinned
clock window stays on top of the other windows and shows the date, the time,
the notices currently posted and the next alarm.

Alarms carry a message and a sound (a wave, MIDI or video file, the default
sound or a voice message recorded on the spot) and repeat daily, on chosen
weekdays, on the n-th weekday of the month, every n months or at a fixed
interval. A due alarm plays its sound, shows its message, posts a notice and
is logged; alarms that came due while the clock was off are caught up on at
start-up. A shared alarm file kept by another user can be merged in, and
alarms can be added, listed and deleted from the command line.

The interface is in Japanese.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PELLORY_DEB_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The binaries are stripped when their debug information is split off into the pellory-dbgsym
# package (CPack's own stripping would leave nothing to split).
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/debian/drop-comments.cmake)
# Loaded at run time, so shlibdeps cannot see them. Every alarm needs the window system's
# plug-ins, the Japanese fonts, the sound output and setcap for the wake-up timer.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, gstreamer1.0-plugins-base, gstreamer1.0-pulseaudio, fonts-ipafont-mincho, fonts-ipafont-gothic, libcap2-bin")
# Only some sounds need these: MIDI (the synthesizer plug-in and its sound font), MP3 and video
# (their decoders); Qt's Japanese texts only change its own dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-libav, fluid-soundfont-gm, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PELLORY_PACKAGE_DIR}/control/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${PELLORY_PACKAGE_PREFIX})
include(CPack)
