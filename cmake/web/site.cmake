# Puts the web build's site together in SITE, from the page's own files (SOURCES), the build's
# outputs (BUILD), the cut fonts (FONTS) and the spoken sounds (VOICES, joined by |).
# The version is a hash of every file, so a new build brings a new service-worker cache; the page
# learns each file's size to show the bytes fetched while it loads.
#   cmake -DSITE=… -DSOURCES=… -DBUILD=… -DFONTS=… -DVOICES=a|b -P site.cmake

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/fonts ${SITE}/sounds)

file(GLOB sources ${SOURCES}/*)
list(FILTER sources EXCLUDE REGEX "/(index\\.html|sw\\.js)$")
file(COPY ${sources} DESTINATION ${SITE})
file(COPY ${BUILD}/redoxquest.js ${BUILD}/redoxquest.wasm ${BUILD}/synth.js ${BUILD}/synth.wasm DESTINATION ${SITE})
file(GLOB fonts ${FONTS}/*.woff2 ${FONTS}/fonts.json)
file(COPY ${fonts} DESTINATION ${SITE}/fonts)
string(REPLACE "|" ";" voices "${VOICES}")
if(voices)
  file(COPY ${voices} DESTINATION ${SITE}/sounds)
endif()

# Every file but the two written below, by its path in the site, with its size and hash.
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(SORT files)
set(hashes "")
set(sizes "")
set(listed "")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} h)
  file(SIZE ${SITE}/${f} n)
  string(APPEND hashes "${f}:${h}\n")
  string(APPEND sizes "\"${f}\":${n},")
  string(APPEND listed "  \"./${f}\",\n")
endforeach()
string(REGEX REPLACE ",$" "" sizes "${sizes}")
file(READ ${SOURCES}/index.html page)
file(READ ${SOURCES}/sw.js worker)
string(SHA256 version "${hashes}${page}${worker}")
string(SUBSTRING ${version} 0 12 RQ_VERSION)
set(RQ_FILE_SIZES "{${sizes}}")
# What the page fetches as it starts, asked for while the page itself is still read.
set(RQ_PRELOADS "<link rel=\"preload\" href=\"redoxquest.wasm\" as=\"fetch\" crossorigin>\n")
string(APPEND RQ_PRELOADS "<link rel=\"preload\" href=\"redoxquest.js\" as=\"script\">\n")
string(APPEND RQ_PRELOADS "<link rel=\"preload\" href=\"fonts/fonts.json\" as=\"fetch\" crossorigin>")
foreach(f ${files})
  if(f MATCHES "^fonts/.*\\.woff2$")
    string(APPEND RQ_PRELOADS "\n<link rel=\"preload\" href=\"${f}\" as=\"fetch\" crossorigin>")
  endif()
endforeach()
set(RQ_FILES "  \"./\",\n  \"./index.html\",\n${listed}")
configure_file(${SOURCES}/index.html ${SITE}/index.html @ONLY)
configure_file(${SOURCES}/sw.js ${SITE}/sw.js @ONLY)
message(STATUS "site ${RQ_VERSION}")
