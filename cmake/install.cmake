# Installs vgafx.h and vgafx_fast.h, the host PC's headers and library, a CMake package
# (vgafx::vgafx) and a pkg-config file. Everything is placed relative to the prefix, so an
# installed tree can be moved.
#
# Headers go to <prefix>/include/vgafx rather than <prefix>/include: the PC's headers have
# generic names (pc.h, conio.h) that must not shadow other packages' headers.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(vgafx_config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/vgafx)

set_target_properties(vgafx_pc PROPERTIES EXPORT_NAME pc)
install(TARGETS vgafx vgafx_pc EXPORT vgafxTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/vgafx.h ${PROJECT_SOURCE_DIR}/include/vgafx_fast.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vgafx)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/pc/shared/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vgafx
  FILES_MATCHING PATTERN "*.h")
install(EXPORT vgafxTargets NAMESPACE vgafx:: DESTINATION ${vgafx_config_dir})

# The DOS PC as sources, in the folders of the source tree, so that vgafx_add_dos_program builds
# a program's .COM from an installed vgafx too: its runtime, linker script and toolchain, the
# shared parts it compiles or includes, and the library's headers.
set(vgafx_dos_tree ${CMAKE_INSTALL_DATADIR}/vgafx)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/pc/dos/ DESTINATION ${vgafx_dos_tree}/pc/dos
  PATTERN CMakeLists.txt EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/pc/shared/settings/whole_number.h
              ${PROJECT_SOURCE_DIR}/pc/shared/settings/whole_number.cpp
  DESTINATION ${vgafx_dos_tree}/pc/shared/settings)
install(FILES ${PROJECT_SOURCE_DIR}/pc/shared/machine/key_caps.h
  DESTINATION ${vgafx_dos_tree}/pc/shared/machine)
install(FILES ${PROJECT_SOURCE_DIR}/pc/shared/include/dos_regs.h
  DESTINATION ${vgafx_dos_tree}/pc/shared/include)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ DESTINATION ${vgafx_dos_tree}/include)

# The static library carries no record of what it links, so each imported target it links is
# mapped to the package that provides it: a find_dependency for the CMake package, and the
# module or flags for pkg-config. Whatever the PC links at configure time is what is listed.
get_target_property(vgafx_pc_links vgafx_pc LINK_LIBRARIES)
string(REGEX MATCHALL "[A-Za-z0-9_.+-]+::[A-Za-z0-9_.+-]+" vgafx_linked "${vgafx_pc_links}")
list(REMOVE_DUPLICATES vgafx_linked)
set(VGAFX_FIND_DEPENDENCIES "")
set(VGAFX_PC_REQUIRES "")
set(VGAFX_PC_LIBS "")
foreach(linked IN LISTS vgafx_linked)
  string(REGEX REPLACE "::.*" "" package "${linked}")
  string(REGEX REPLACE ".*::" "" component "${linked}")
  if(package STREQUAL "PkgConfig")
    # pkg_check_modules(<component> IMPORTED_TARGET <module>) leaves the module's name behind.
    set(module "${${component}_MODULE_NAME}")
    if(NOT module)
      message(FATAL_ERROR "vgafx_pc links ${linked}, whose pkg-config module is not known")
    endif()
    string(APPEND VGAFX_FIND_DEPENDENCIES
      "find_dependency(PkgConfig)\n"
      "if(NOT TARGET ${linked})\n"
      "  pkg_check_modules(${component} REQUIRED IMPORTED_TARGET ${module})\n"
      "endif()\n")
    list(APPEND VGAFX_PC_REQUIRES ${module})
  elseif(package STREQUAL "vgafx")
    # One of our own targets: exported beside the library.
  else()
    string(APPEND VGAFX_FIND_DEPENDENCIES "find_dependency(${package})\n")
    if(package STREQUAL "PNG")
      list(APPEND VGAFX_PC_REQUIRES libpng)
    elseif(package STREQUAL "SDL2")
      list(APPEND VGAFX_PC_REQUIRES sdl2)
    elseif(package STREQUAL "X11")
      list(APPEND VGAFX_PC_REQUIRES x11)
    elseif(package STREQUAL "ZLIB")
      list(APPEND VGAFX_PC_REQUIRES zlib)
    elseif(package STREQUAL "GIF")
      list(APPEND VGAFX_PC_LIBS -lgif)  # giflib ships no pkg-config file on every system
    elseif(package STREQUAL "Threads")
      list(APPEND VGAFX_PC_LIBS -pthread)
    else()
      message(WARNING "vgafx.pc: no pkg-config equivalent known for ${linked}; add one in ${CMAKE_CURRENT_LIST_FILE}")
    endif()
  endif()
endforeach()
# Plain system libraries (m, dl) and linker flags pass to pkg-config as they are.
foreach(linked IN LISTS vgafx_pc_links)
  if(linked MATCHES "^-")
    list(APPEND VGAFX_PC_LIBS ${linked})
  elseif(linked MATCHES "^[A-Za-z0-9_]+$" AND NOT TARGET ${linked})
    list(APPEND VGAFX_PC_LIBS -l${linked})
  endif()
endforeach()
list(JOIN VGAFX_PC_REQUIRES " " VGAFX_PC_REQUIRES)
list(JOIN VGAFX_PC_LIBS " " VGAFX_PC_LIBS)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/vgafxConfig.cmake.in
  ${PROJECT_BINARY_DIR}/vgafxConfig.cmake
  INSTALL_DESTINATION ${vgafx_config_dir})
# 0.x: a new minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vgafxConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vgafxConfig.cmake ${PROJECT_BINARY_DIR}/vgafxConfigVersion.cmake
  DESTINATION ${vgafx_config_dir})

# pkg-config finds the prefix from where the .pc file lies (${pcfiledir}), so it moves with it.
file(RELATIVE_PATH VGAFX_PC_PREFIX_FROM_PCFILEDIR /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" VGAFX_PC_PREFIX_FROM_PCFILEDIR "${VGAFX_PC_PREFIX_FROM_PCFILEDIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/vgafx.pc.in ${PROJECT_BINARY_DIR}/vgafx.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vgafx.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
