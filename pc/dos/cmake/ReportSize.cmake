# cmake -DFILE=<file> -P ReportSize.cmake: prints the size of a built program.
file(SIZE ${FILE} bytes)
get_filename_component(name ${FILE} NAME)
message(STATUS "${name}: ${bytes} bytes")
