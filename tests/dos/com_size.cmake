# cmake -DFILE=<program> -DMOST=<bytes> -P com_size.cmake: fails when the program has grown past
# MOST bytes.
file(SIZE ${FILE} bytes)
get_filename_component(name ${FILE} NAME)
if(bytes GREATER MOST)
  message(FATAL_ERROR "${name} is ${bytes} bytes, more than ${MOST}")
endif()
message(STATUS "${name}: ${bytes} of at most ${MOST} bytes")
