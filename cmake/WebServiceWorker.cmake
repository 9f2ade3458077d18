# Writes the page's service worker with a name for this build: the hash of what it caches.
file(SHA256 "${DIR}/gritline.wasm" wasm)
file(SHA256 "${DIR}/gritline.data" data)
file(SHA256 "${DIR}/gritline.js" js)
string(SHA256 build "${wasm}${data}${js}")
string(SUBSTRING "${build}" 0 16 GRITLINE_BUILD)
configure_file("${SRC}/web/sw.js.in" "${DIR}/sw.js" @ONLY)
