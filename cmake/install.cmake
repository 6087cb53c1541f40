# The library, its headers, a CMake package and a pkg-config file.

include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/qorm)

install(TARGETS qorm EXPORT qorm-targets)
install(DIRECTORY include/qorm TYPE INCLUDE)
install(EXPORT qorm-targets NAMESPACE qorm:: DESTINATION ${package_dir})

write_basic_package_version_file(qorm-config-version.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/qorm-config.cmake ${PROJECT_BINARY_DIR}/qorm-config-version.cmake DESTINATION ${package_dir})

# Paths in the pkg-config file are relative to it, so that it holds for any --prefix.
file(RELATIVE_PATH QORM_PC_TO_INCLUDEDIR ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/qorm.pc.in qorm.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qorm.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
