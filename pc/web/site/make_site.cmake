# Assembles the web site in SITE from the pages built in WEB: run as
#   cmake -DWEB=folder -DSITE=folder -DSOURCE=tree -DPROGRAMS=site_programs.cmake -P make_site.cmake
# PROGRAMS lists "name|passes|description|host program" entries (pc/web/site/CMakeLists.txt).
# The folder is made afresh and holds only what a visitor fetches.
foreach(variable WEB SITE SOURCE PROGRAMS)
  if(NOT ${variable})
    message(FATAL_ERROR "make_site.cmake: ${variable} is not set")
  endif()
endforeach()
include(${PROGRAMS})

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/docs)
file(COPY ${WEB}/player.css ${WEB}/noscript.css ${WEB}/player.js ${WEB}/player_keys.js
          ${WEB}/player_screen.js ${WEB}/screen_png.js ${WEB}/favicon.svg
          ${WEB}/pako_deflate.min.js ${SOURCE}/pc/web/site/site.css DESTINATION ${SITE})

# Settings that would change a poster are left out of the programs' environment.
set(unset)
foreach(name VGAFX_SPEED VGAFX_ASPECT VGAFX_NAME VGAFX_DUMP VGAFX_RECORD VGAFX_RECORD_POLLS
             VGAFX_RECORD_MB VGAFX_TERMINAL VGAFX_KEYS VGAFX_PALETTE_DUMP VGAFX_SCREENSHOT)
  list(APPEND unset --unset=${name})
endforeach()

set(CARDS "")
foreach(entry IN LISTS site_programs)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 passes)
  list(GET fields 2 description)
  list(GET fields 3 host)
  file(COPY ${WEB}/${name}.html ${WEB}/${name}.js ${WEB}/${name}.wasm DESTINATION ${SITE})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${unset} VGAFX_DISPLAY=none
                          VGAFX_KEY_AFTER=${passes} VGAFX_SCREENSHOT=${SITE}/${name}-poster.png
                          ${host}
                  INPUT_FILE /dev/null OUTPUT_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT EXISTS ${SITE}/${name}-poster.png)
    message(FATAL_ERROR "make_site.cmake: ${host} took no poster (status ${status})")
  endif()
  string(TOUPPER ${name} title)
  string(APPEND CARDS "  <li><a href=\"${name}.html\"><img src=\"${name}-poster.png\" alt=\"\" "
         "width=\"320\" height=\"240\"><strong>${title}</strong><span>${description}</span>"
         "</a></li>\n")
endforeach()

# The docs' pictures, each with the name it has there.
file(GLOB pictures ${SOURCE}/docs/*.png ${SOURCE}/docs/*.gif)
list(SORT pictures)
set(PICTURES "")
foreach(picture IN LISTS pictures)
  get_filename_component(file ${picture} NAME)
  file(COPY ${picture} DESTINATION ${SITE}/docs)
  string(APPEND PICTURES "  <li><a href=\"docs/${file}\"><img src=\"docs/${file}\" alt=\"${file}\" "
         "loading=\"lazy\"></a></li>\n")
endforeach()

configure_file(${SOURCE}/pc/web/site/index.html ${SITE}/index.html @ONLY)
list(LENGTH site_programs count)
message(STATUS "The site is in ${SITE}: ${count} programs; copy the folder to any static host")
