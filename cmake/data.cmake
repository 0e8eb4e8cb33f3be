# The help text sits next to the binary, so a run from the build directory
# finds it in its current directory.
configure_file(${CMAKE_SOURCE_DIR}/data/fws.hlp ${CMAKE_BINARY_DIR}/fws.hlp COPYONLY)
