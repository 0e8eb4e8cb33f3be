# Writes the site's service worker (cmake -P): TEMPLATE with the build's
# version and the files it keeps, with their SHA-256. The version is the project's with a hash
# of those files, so any change to the site is a new version that replaces
# what browsers keep.
#   -DSITE=folder -DTEMPLATE=sw.js -DVERSION=x.y.z -DFILES=name,name,...
foreach(required SITE TEMPLATE VERSION FILES)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "web_offline.cmake: ${required} is not set")
  endif()
endforeach()
string(REPLACE "," ";" names "${FILES}")
set(hashes "")
set(quoted "")
set(pairs "")
foreach(name ${names})
  if(NOT EXISTS ${SITE}/${name})
    message(FATAL_ERROR "web_offline.cmake: ${SITE}/${name} is missing")
  endif()
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  list(APPEND quoted "'${name}'")
  list(APPEND pairs "'${name}': '${hash}'")
endforeach()
string(SHA256 all "${hashes}")
string(SUBSTRING "${all}" 0 16 short)
set(FLETCHWISE_SITE_VERSION "${VERSION}-${short}")
list(JOIN quoted ", " FLETCHWISE_SITE_FILES)
list(JOIN pairs ", " FLETCHWISE_SITE_HASHES)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
