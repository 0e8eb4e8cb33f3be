# The page's input bits for its script, from the web backend's header, the
# one place they are defined: each "inline constexpr int WEB_INPUT_NAME =
# VALUE;" line becomes NAME: VALUE of the script's WEB_INPUT.
function(fletchwise_web_input_bits header output)
  file(STRINGS ${header} lines REGEX "^inline constexpr int WEB_INPUT_[A-Z_]+ = [0-9]+;")
  set(members)
  foreach(line ${lines})
    string(REGEX REPLACE "^inline constexpr int WEB_INPUT_([A-Z_]+) = ([0-9]+);.*$" "\\1: \\2" member "${line}")
    list(APPEND members "${member}")
  endforeach()
  list(LENGTH members count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${header} defines no WEB_INPUT_ bits")
  endif()
  list(JOIN members ", " body)
  file(CONFIGURE OUTPUT ${output} CONTENT "// Written by the build from web_input.h: what nextInput's bits mean.
var WEB_INPUT = {${body}};
")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
endfunction()
