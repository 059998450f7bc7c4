# The portable core's sources, by room, for the PCs to compile into their vgafx_pc: every PC takes
# VGAFX_CORE_SOURCES, and the rooms it has use for. What each PC adds of its own is its side of
# platform.h.
set(VGAFX_CORE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(core ${VGAFX_CORE_DIR})

# The machine, its settings, and the choice among the PC's displays.
set(VGAFX_CORE_SOURCES
  ${core}/display/display_choice.cpp
  ${core}/display/display_none.cpp
  ${core}/machine/bios.cpp
  ${core}/machine/bios_key.cpp
  ${core}/machine/dac.cpp
  ${core}/machine/delay.cpp
  ${core}/machine/key_script.cpp
  ${core}/machine/key_sources.cpp
  ${core}/machine/keyboard.cpp
  ${core}/machine/machine.cpp
  ${core}/machine/machine_board.cpp
  ${core}/machine/machine_setup.cpp
  ${core}/machine/palette.cpp
  ${core}/machine/port_io.cpp
  ${core}/machine/ports.cpp
  ${core}/machine/retrace.cpp
  ${core}/machine/screen_changes.cpp
  ${core}/machine/video_mode.cpp
  ${core}/machine/video_segment.cpp
  ${core}/settings/report.cpp
  ${core}/settings/settings.cpp
  ${core}/settings/whole_number.cpp)

# startedName() and environmentNames() from the C library's globals (glibc, the web page's C
# library); a PC whose C library lacks them implements the two itself.
set(VGAFX_CORE_ENVIRONMENT_SOURCES ${core}/settings/environment.cpp)

# The screen files (PNG, raw dumps, the GIF recording), written with zlib; a PC that writes none
# takes VGAFX_CORE_NO_FILES_SOURCES instead.
set(VGAFX_CORE_FILES_SOURCES
  ${core}/files/gif_writer.cpp
  ${core}/files/mode_files.cpp
  ${core}/files/png_writer.cpp
  ${core}/files/recorder_gif.cpp
  ${core}/files/screen_file_writes.cpp
  ${core}/files/screenshot_series.cpp)
set(VGAFX_CORE_NO_FILES_SOURCES ${core}/files/no_files.cpp)

# The exit status 1 of a program whose screen file failed, for a PC whose programs end as
# processes with a status (not the web page).
set(VGAFX_CORE_EXIT_STATUS_SOURCES ${core}/files/exit_status.cpp)

# What a terminal display and a window display compute, apart from the terminal and the window.
set(VGAFX_CORE_TERMINAL_SOURCES
  ${core}/display/terminal/display_terminal_cells.cpp
  ${core}/display/terminal/terminal_choice.cpp
  ${core}/display/terminal/terminal_keys.cpp
  ${core}/display/terminal/terminal_kitty.cpp
  ${core}/display/terminal/terminal_pixels_image.cpp
  ${core}/display/terminal/terminal_pixels_layout.cpp
  ${core}/display/terminal/terminal_query.cpp
  ${core}/display/terminal/terminal_sixel.cpp)
set(VGAFX_CORE_WINDOW_SOURCES ${core}/display/window/display_window_layout.cpp)
unset(core)
