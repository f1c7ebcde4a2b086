# The installed tree (GNUInstallDirs) and the Debian package made from it.
# The programs find their data in ../share/kavrel beside their bin folder, so
# an installed tree works wherever its prefix is moved.
include(GNUInstallDirs)

set(KAVREL_SHARE ${CMAKE_INSTALL_DATADIR}/kavrel)

install(TARGETS kavrel-cli kavrel-tessaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/gmacroconfig.gmcfg data/gClasses.xml DESTINATION ${KAVREL_SHARE})
install(DIRECTORY data/help data/icons DESTINATION ${KAVREL_SHARE})
install(FILES docs/man/kavrel-cli.1 docs/man/kavrel-tessaro.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES LICENSE docs/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The desktop program with its menu entry, the model file type it opens, and
# its icon; only where it is built.
if(TARGET kavrel)
  install(TARGETS kavrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES data/desktop/kavrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES data/desktop/kavrel-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME kavrel.xml)
  install(FILES data/desktop/kavrel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES data/desktop/kavrel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes
          RENAME application-x-kavrel-model.svg)
  install(FILES docs/man/kavrel.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavrel)
set(CPACK_PACKAGE_VENDOR "Kavrel team")
set(CPACK_PACKAGE_CONTACT "Kavrel team")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Modelos de simulación de eventos discretos en GPSS")
set(CPACK_PACKAGE_DESCRIPTION
    "Kavrel construye y corre modelos de simulación de eventos discretos en GPSS: diagramas de\n\
módulos escritos en el lenguaje de macros MGPSS, su programa GPSS, un compilador y un motor\n\
de simulación propios, y el reporte estándar. Trae el programa de escritorio kavrel, la\n\
herramienta de línea de órdenes kavrel-cli y el simulador externo kavrel-tessaro.\n\
Licencia: Apache-2.0.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kavrel team")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime packages come from the libraries the programs link.
find_program(KAVREL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KAVREL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6, libstdc++6, libgcc-s1, libpugixml1v5, libfmt9, libqt6core6, libqt6gui6, libqt6widgets6, libqt6svg6, libqt6printsupport6, libtcmalloc-minimal4")
endif()
include(CPack)
