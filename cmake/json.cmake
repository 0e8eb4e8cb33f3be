# JSON through Debian's nlohmann-json3-dev (header-only). Its folder is shown
# through a folder of the build's own holding only it, so the web build
# takes the same header without the host's other headers.
find_path(FLETCHWISE_NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT FLETCHWISE_NLOHMANN_JSON_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp is missing (Debian package nlohmann-json3-dev; ./scripts/setup.sh)")
endif()
set(FLETCHWISE_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${FLETCHWISE_JSON_INCLUDE})
if(NOT EXISTS ${FLETCHWISE_JSON_INCLUDE}/nlohmann)
  file(CREATE_LINK ${FLETCHWISE_NLOHMANN_JSON_DIR}/nlohmann ${FLETCHWISE_JSON_INCLUDE}/nlohmann SYMBOLIC)
endif()
