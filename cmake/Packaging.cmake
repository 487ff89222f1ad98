# Installation, the CMake package and the pkg-config file.
include(CMakePackageConfigHelpers)

install(TARGETS zevAveveve zevreport EXPORT zevAveveveTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT zevAveveveTargets NAMESPACE zevAveveve::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zevAveveve)

configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/zevAveveveConfig.cmake.in
  ${CMAKE_BINARY_DIR}/zevAveveveConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zevAveveve)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/zevAveveveConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/zevAveveveConfig.cmake ${CMAKE_BINARY_DIR}/zevAveveveConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zevAveveve)

# The pkg-config file finds its prefix from where it lies, so an installed
# tree may be moved.
file(RELATIVE_PATH ZEV_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" ZEV_PC_TO_PREFIX "${ZEV_PC_TO_PREFIX}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/zevAveveve.pc.in ${CMAKE_BINARY_DIR}/zevAveveve.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/zevAveveve.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
