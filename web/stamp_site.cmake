# Writes the site's service worker: the list of the site's files and a
# version made from their contents, so that every build that changes a file
# is a new worker. Run as cmake -DSITE=DIR -DTEMPLATE=sw.js.in -P this file.
set(files index.html touch.js manifest.webmanifest pomute.js pomute.wasm pomute.data
    icons/pomute-48.png icons/pomute-64.png icons/pomute-128.png icons/pomute-256.png)
set(digests "")
set(quoted "'./'")
foreach(file ${files})
  if(NOT EXISTS ${SITE}/${file})
    message(FATAL_ERROR "the site has no ${file}")
  endif()
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 POMUTE_SITE_VERSION)
set(POMUTE_SITE_FILES "${quoted}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
