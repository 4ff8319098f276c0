# The help file next to the program, and the release package: installer,
# portable zip and SHA-256 sums under build/.../release.
find_program(VL_CHMCMD chmcmd)
find_program(VL_MAKENSIS makensis)

set(VL_HELP_SOURCES index.html categories.html cleaning.html wizard.html registry.html restore.html uninstall.html schedule.html keeping.html style.css
    toc.hhc Vesperlock.hhp)
set(VL_HELP_DIR ${CMAKE_BINARY_DIR}/help)
set(VL_CHM ${CMAKE_BINARY_DIR}/Vesperlock.chm)
file(MAKE_DIRECTORY ${VL_HELP_DIR} ${CMAKE_BINARY_DIR}/release)
if(VL_CHMCMD)
  set(help_deps)
  foreach(f ${VL_HELP_SOURCES})
    list(APPEND help_deps ${CMAKE_SOURCE_DIR}/resources/help/${f})
  endforeach()
  add_custom_command(OUTPUT ${VL_CHM}
    COMMAND ${CMAKE_COMMAND} -E copy ${help_deps} ${VL_HELP_DIR}
    COMMAND ${VL_CHMCMD} Vesperlock.hhp > chmcmd.log
    COMMAND ${CMAKE_COMMAND} -E copy ${VL_HELP_DIR}/Vesperlock.chm ${VL_CHM}
    WORKING_DIRECTORY ${VL_HELP_DIR}
    DEPENDS ${help_deps}
    COMMENT "Compiling the help file")
  add_custom_target(helpfile ALL DEPENDS ${VL_CHM})
else()
  message(WARNING "chmcmd not found: no help file and no release package")
endif()

if(VL_CHMCMD AND VL_MAKENSIS)
  # The installer's own pictures, drawn for each screen setting it chooses from.
  set(installer_art ${CMAKE_BINARY_DIR}/generated/installer)
  set(installer_art_files)
  foreach(dpi 96 120 144 192)
    list(APPEND installer_art_files ${installer_art}/sidebar-${dpi}.bmp)
  endforeach()
  add_custom_command(OUTPUT ${installer_art_files}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/resources/make_installer_art.py ${installer_art}
    DEPENDS ${CMAKE_SOURCE_DIR}/resources/make_installer_art.py ${CMAKE_SOURCE_DIR}/resources/make_art.py
    COMMENT "Drawing the installer's pictures")
  set(stage ${CMAKE_BINARY_DIR}/release/stage)
  set(setup ${CMAKE_BINARY_DIR}/release/Vesperlock-Setup-${PROJECT_VERSION}.exe)
  set(portable ${CMAKE_BINARY_DIR}/release/Vesperlock-${PROJECT_VERSION}-portable.zip)
  set(strip_command ${CMAKE_COMMAND} -E true)
  # A 64-bit build (the tests' build on hosts that cannot run 32-bit
  # programs) gets a 64-bit installer, so that its uninstaller can be tested.
  set(nsis_target)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(nsis_target -DVL_TARGET=amd64-unicode)
  endif()
  if(CMAKE_STRIP)
    set(strip_command ${CMAKE_STRIP} ${stage}/Vesperlock.exe)
  endif()
  add_custom_command(OUTPUT ${setup} ${portable} ${CMAKE_BINARY_DIR}/release/SHA256SUMS
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Vesperlock> ${VL_CHM} ${VL_ICON_FILE} ${stage}
    COMMAND ${strip_command}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${stage}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/resources/installer/README.txt ${stage}/README.txt
    COMMAND ${VL_MAKENSIS} -V2 ${nsis_target} -DVL_VERSION=${PROJECT_VERSION} -DVL_SOURCE=${stage} -DVL_ART=${installer_art}
            -DVL_OUT=${setup}
            ${CMAKE_SOURCE_DIR}/resources/installer/Vesperlock.nsi
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${portable} --format=zip
            Vesperlock.exe Vesperlock.chm LICENSE.txt README.txt
    COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR}/release
            "-DFILES=Vesperlock-Setup-${PROJECT_VERSION}.exe\;Vesperlock-${PROJECT_VERSION}-portable.zip"
            -P ${CMAKE_SOURCE_DIR}/cmake/Sha256Sums.cmake
    DEPENDS Vesperlock ${VL_CHM} ${installer_art_files} ${CMAKE_SOURCE_DIR}/resources/installer/Vesperlock.nsi
            ${CMAKE_SOURCE_DIR}/resources/installer/README.txt ${CMAKE_SOURCE_DIR}/LICENSE
    COMMENT "Building the installer and the release package")
  add_custom_target(release ALL DEPENDS ${setup} ${portable})
else()
  message(WARNING "makensis not found: no installer")
endif()
