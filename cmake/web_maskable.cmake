# The project's icon as a maskable one (cmake -P): the program's blue to the
# edges, and the picture shrunk about its middle into the circle of 80 % of
# the side that every mask keeps.
#   -DICON=fletchwise.svg -DOUT=fletchwise-maskable.svg
foreach(required ICON OUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "web_maskable.cmake: ${required} is not set")
  endif()
endforeach()
file(READ ${ICON} svg)
# The rounded square behind the picture becomes the whole square.
string(REGEX REPLACE "<rect x=\"2\" y=\"2\" width=\"60\" height=\"60\" rx=\"6\" fill=\"(#[0-9a-fA-F]+)\"/>"
       "<rect width=\"64\" height=\"64\" fill=\"\\1\"/><g transform=\"translate(32 35) scale(0.68) translate(-32 -35)\">"
       svg "${svg}")
if(NOT svg MATCHES "scale\\(0.68\\)")
  message(FATAL_ERROR "web_maskable.cmake: ${ICON} has no background square to widen")
endif()
string(REPLACE "</svg>" "</g></svg>" svg "${svg}")
file(WRITE ${OUT} "${svg}")
