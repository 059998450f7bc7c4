# The real-mode toolchain: the C++ compiler of the build with -m16 (386 code for real mode,
# freestanding) and binutils ld with a linker script for flat .COM programs.
#
#   vgafx_find_dos_toolchain()  sets VGAFX_DOS_TOOLCHAIN (cached) to whether it works here, and
#                               VGAFX_DOS_TOOLCHAIN_WHY to the reason when it does not.
#   vgafx_add_com(<target> OUTPUT <file.COM> SOURCES <src>... [INCLUDE_DIRECTORIES <dir>...]
#                 [COMPILE_OPTIONS <flag>...])
#                               builds a .COM from C++ (.cpp) and assembly (.S) sources; a
#                               program on the DOS PC lists ${VGAFX_DOS_RUNTIME_SOURCES} first
#                               and ${VGAFX_DOS_INCLUDE_DIR} among its include directories.
#                               COMPILE_OPTIONS come after the usual flags of C++ sources.
#                               Warnings are errors with VGAFX_WERROR, and the warning options
#                               of CMAKE_CXX_FLAGS (CXXFLAGS=-Werror) apply here too: they mean
#                               the same for real-mode code, the build's other flags do not.
#   vgafx_add_dos_program(...)  the same for a program on vgafx, with the runtime and the
#                               library brought in (below).

# Variables come first: they belong to the scope of each includer, the functions are global.
get_filename_component(VGAFX_DOS_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# Real-mode code without the system's library (the DOS PC's own headers and runtime, and GCC's
# idea of no C function's meaning: -fno-builtin), no exceptions or RTTI, no unwind tables,
# absolute addresses (no PIC), nothing a 386 lacks (no CET markers, no stack-protector canary in
# TLS). Not -ffreestanding: it makes main an ordinary function, and a main that ends without a
# return statement, as C++ allows, would then run on into the code after it instead of
# returning 0.
# No coprocessor either: with -mno-80387 floating point becomes calls to library routines that
# are not there, so a program that uses it fails to link instead of needing a 387.
# Small code: -Os, arguments passed in registers (every object of a program, the runtime's
# included, is built with these flags, and the start-up code calls only functions without
# arguments), no frame pointer, and without transformations that cost size here: copying a
# loop's test in front of it, inlining functions called once, rewriting loops, jump tables; data
# aligned only as its type needs (not long texts to 32 bytes). Together they take a few per cent
# off PIXSHOW.COM at no measurable cost in speed (bench/dos/emulated_speed.sh).
set(VGAFX_DOS_CXX_FLAGS
  -m16 -march=i386 -mno-80387 -Os -mregparm=3 -fomit-frame-pointer
  -fno-tree-ch -fno-inline-functions-called-once -fno-tree-loop-optimize -fno-jump-tables
  -malign-data=abi
  -std=c++20
  -fno-builtin -nostdinc -nostdinc++
  -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables
  -fno-threadsafe-statics -fno-pic -fno-pie -fcf-protection=none -fno-stack-protector
  -ffunction-sections -fdata-sections -mpreferred-stack-boundary=2
  -Wall -Wextra -Wpedantic)
set(VGAFX_DOS_ASM_FLAGS -m16)

# The DOS PC every program links: start-up code first, then the runtime; and the library.
set(VGAFX_DOS_INCLUDE_DIR ${VGAFX_DOS_DIR}/include)
get_filename_component(VGAFX_LIBRARY_INCLUDE_DIR ${VGAFX_DOS_DIR}/../../include ABSOLUTE)
set(VGAFX_DOS_RUNTIME_SOURCES "")
foreach(name crt0.S delay.cpp format.cpp getch.cpp int86.cpp interrupt.S
        key_script.cpp keyboard.cpp machine.cpp memory.cpp palette_dump.cpp port_io.cpp printf.cpp
        puts.cpp report.cpp screen_files.cpp settings.cpp standard_output.cpp stdlib.cpp
        strings.cpp video_mode.cpp)
  list(APPEND VGAFX_DOS_RUNTIME_SOURCES ${VGAFX_DOS_DIR}/src/${name})
endforeach()
# What every PC shares: the parser of whole-number settings and the words of their messages.
get_filename_component(VGAFX_PC_SHARED_DIR ${VGAFX_DOS_DIR}/../shared ABSOLUTE)
list(APPEND VGAFX_DOS_RUNTIME_SOURCES ${VGAFX_PC_SHARED_DIR}/settings/whole_number.cpp)

include_guard(GLOBAL)

include(CheckCXXSourceCompiles)
include(CMakePushCheckState)

function(vgafx_find_dos_toolchain)
  if(DEFINED CACHE{VGAFX_DOS_TOOLCHAIN})
    return()
  endif()
  set(why "")
  cmake_push_check_state(RESET)
  list(JOIN VGAFX_DOS_CXX_FLAGS " " flags)
  set(CMAKE_REQUIRED_FLAGS "${flags}")
  set(CMAKE_REQUIRED_QUIET ON)
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)  # compile only: there is no real-mode libc
  check_cxx_source_compiles([[
    void store(unsigned short offset, unsigned char value) {
        asm volatile("movb %b1, %%fs:(%0)" : : "r"((unsigned)offset), "q"(value));
    }
    int main() { return 0; }
  ]] VGAFX_DOS_COMPILER_WORKS)
  cmake_pop_check_state()
  if(NOT VGAFX_DOS_COMPILER_WORKS)
    set(why "${CMAKE_CXX_COMPILER} does not compile real-mode code with -m16")
  elseif(NOT CMAKE_LINKER OR NOT CMAKE_OBJCOPY)
    set(why "binutils ld and objcopy were not found")
  else()
    execute_process(COMMAND ${CMAKE_LINKER} -V OUTPUT_VARIABLE emulations ERROR_QUIET)
    if(NOT emulations MATCHES "elf_i386")
      set(why "${CMAKE_LINKER} cannot link 32-bit x86 objects (no elf_i386 emulation)")
    endif()
  endif()
  if(why STREQUAL "")
    set(VGAFX_DOS_TOOLCHAIN ON CACHE BOOL "The real-mode DOS toolchain works")
  else()
    set(VGAFX_DOS_TOOLCHAIN OFF CACHE BOOL "The real-mode DOS toolchain works")
  endif()
  set(VGAFX_DOS_TOOLCHAIN_WHY "${why}" CACHE INTERNAL "Why the DOS toolchain does not work")
endfunction()

function(vgafx_add_com target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT" "SOURCES;INCLUDE_DIRECTORIES;COMPILE_OPTIONS")
  set(objects "")
  set(library_objects "")
  set(includes "")
  foreach(dir IN LISTS arg_INCLUDE_DIRECTORIES)
    list(APPEND includes -I${dir})
  endforeach()
  set(objdir ${CMAKE_CURRENT_BINARY_DIR}/${target}.dir)
  separate_arguments(host_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
  list(FILTER host_flags INCLUDE REGEX "^-W")
  list(FILTER host_flags EXCLUDE REGEX "^-W[alp],")  # options for the assembler, linker, cpp
  set(warnings ${host_flags})
  if(VGAFX_WERROR)
    list(APPEND warnings -Werror)
  endif()
  foreach(source IN LISTS arg_SOURCES)
    get_filename_component(source ${source} ABSOLUTE)
    get_filename_component(name ${source} NAME)
    set(object ${objdir}/${name}.o)
    if(source MATCHES "\\.S$")
      set(flags ${VGAFX_DOS_ASM_FLAGS})
    else()
      set(flags ${VGAFX_DOS_CXX_FLAGS} ${warnings} ${arg_COMPILE_OPTIONS} ${includes}
                -I${VGAFX_PC_SHARED_DIR})
    endif()
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${objdir}
      COMMAND ${CMAKE_CXX_COMPILER} ${flags} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source}
      DEPFILE ${object}.d
      COMMENT "Compiling ${name} for real mode"
      VERBATIM)
    # The runtime past its start-up code is a library: the linker takes from it only the
    # objects the program needs, so the parts of a facility it never calls stay out even where
    # other parts reach them through weak symbols.
    if(source IN_LIST VGAFX_DOS_RUNTIME_SOURCES AND NOT name STREQUAL "crt0.S")
      list(APPEND library_objects ${object})
    else()
      list(APPEND objects ${object})
    endif()
  endforeach()
  set(library ${objdir}/runtime.a)
  if(library_objects)
    add_custom_command(
      OUTPUT ${library}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${library}
      COMMAND ${CMAKE_AR} qc ${library} ${library_objects}
      DEPENDS ${library_objects}
      COMMENT "Archiving the DOS runtime for ${target}"
      VERBATIM)
    list(APPEND objects ${library})
  endif()
  get_filename_component(stem ${arg_OUTPUT} NAME_WE)
  set(elf ${objdir}/${stem}.elf)
  set(script ${VGAFX_DOS_DIR}/com.ld)
  add_custom_command(
    OUTPUT ${arg_OUTPUT}
    COMMAND ${CMAKE_LINKER} -m elf_i386 -T ${script} --gc-sections --no-warn-rwx-segments
            -Map ${objdir}/${stem}.map -o ${elf} ${objects}
    COMMAND ${CMAKE_OBJCOPY} -O binary ${elf} ${arg_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DFILE=${arg_OUTPUT} -P ${VGAFX_DOS_DIR}/cmake/ReportSize.cmake
    DEPENDS ${objects} ${script}
    COMMENT "Linking ${stem}.COM"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${arg_OUTPUT})
endfunction()

# vgafx_add_dos_program(<target> SOURCES <src>... [OUTPUT <file.COM>])
#   builds a program on vgafx as a .COM for DOS: the program's own sources with the DOS PC's
#   runtime, of which only what the program uses is linked, and vgafx.h on the include path.
#   OUTPUT defaults to the target's name in capitals with .COM (DOS names have at most 8
#   characters before the dot), in the current binary folder. Nothing is built, with one line
#   saying why, where the compiler makes no real-mode code.
function(vgafx_add_dos_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT" "SOURCES")
  vgafx_find_dos_toolchain()
  if(NOT VGAFX_DOS_TOOLCHAIN)
    message(STATUS "${target}: no DOS .COM is built: ${VGAFX_DOS_TOOLCHAIN_WHY}")
    return()
  endif()
  if(NOT arg_OUTPUT)
    string(TOUPPER ${target} name)
    set(arg_OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.COM)
  endif()
  vgafx_add_com(${target}
    OUTPUT ${arg_OUTPUT}
    SOURCES ${VGAFX_DOS_RUNTIME_SOURCES} ${arg_SOURCES}
    INCLUDE_DIRECTORIES ${VGAFX_DOS_INCLUDE_DIR} ${VGAFX_LIBRARY_INCLUDE_DIR})
endfunction()
