# Cups::Cups from cups-config (Debian 12 ships no cups.pc), and the version
# the package names (the port loads libcups, so dpkg-shlibdeps cannot).
find_program(CUPS_CONFIG cups-config REQUIRED)
execute_process(COMMAND ${CUPS_CONFIG} --cflags OUTPUT_VARIABLE CUPS_CFLAGS OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CUPS_CONFIG} --libs OUTPUT_VARIABLE CUPS_LIBS OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(CUPS_CFLAGS UNIX_COMMAND "${CUPS_CFLAGS}")
separate_arguments(CUPS_LIBS UNIX_COMMAND "${CUPS_LIBS}")
add_library(Cups::Cups INTERFACE IMPORTED)
target_compile_options(Cups::Cups INTERFACE ${CUPS_CFLAGS})
target_link_libraries(Cups::Cups INTERFACE ${CUPS_LIBS})
execute_process(COMMAND ${CUPS_CONFIG} --version OUTPUT_VARIABLE CUPS_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
