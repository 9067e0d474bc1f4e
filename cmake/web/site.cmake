# Puts the web build's site together in SITE, from the page's own files (SOURCES), the build's
# outputs (BUILD), the cut fonts (FONTS) and the spoken sounds (VOICES, joined by |).
# The version is a hash of every file, so a new build brings a new service-worker cache; the page
# learns each file's size to show the bytes fetched while it loads.
# The page's own texts come from TEXTS (content/web/page.texts.json, checked by content_gen like
# every screen's texts): the text KEY, or KEY of the group GROUP, fills @RQ_TEXT_KEY@ or
# @RQ_TEXT_GROUP_KEY@ in the page and its manifest.
#   cmake -DSITE=… -DSOURCES=… -DBUILD=… -DFONTS=… -DVOICES=a|b -DTEXTS=… -P site.cmake

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/fonts ${SITE}/sounds)

file(GLOB sources ${SOURCES}/*)
list(FILTER sources EXCLUDE REGEX "/(index\\.html|sw\\.js|manifest\\.webmanifest)$")
file(COPY ${sources} DESTINATION ${SITE})
file(COPY ${BUILD}/redoxquest.js ${BUILD}/redoxquest.wasm ${BUILD}/synth.js ${BUILD}/synth.wasm DESTINATION ${SITE})
file(GLOB fonts ${FONTS}/*.woff2 ${FONTS}/fonts.json)
file(COPY ${fonts} DESTINATION ${SITE}/fonts)
# The page's texts, escaped for HTML; the manifest takes the same values (a title with & < > or "
# would read escaped there).
file(READ ${TEXTS} texts)
macro(rq_page_text name value)
  string(REPLACE "&" "&amp;" text "${value}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  string(TOUPPER "RQ_TEXT_${name}" var)
  set(${var} "${text}")
endmacro()
string(JSON count LENGTH "${texts}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON key MEMBER "${texts}" ${i})
  string(JSON type TYPE "${texts}" ${key})
  if(type STREQUAL "OBJECT")
    string(JSON group GET "${texts}" ${key})
    string(JSON inner LENGTH "${group}")
    math(EXPR inner_last "${inner} - 1")
    foreach(j RANGE ${inner_last})
      string(JSON inner_key MEMBER "${group}" ${j})
      string(JSON value GET "${group}" ${inner_key})
      rq_page_text("${key}_${inner_key}" "${value}")
    endforeach()
  else()
    string(JSON value GET "${texts}" ${key})
    rq_page_text("${key}" "${value}")
  endif()
endforeach()
configure_file(${SOURCES}/manifest.webmanifest ${SITE}/manifest.webmanifest @ONLY)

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
set(RQ_FILES "  \"./\",\n  \"./index.html\",\n${listed}")
configure_file(${SOURCES}/index.html ${SITE}/index.html @ONLY)
configure_file(${SOURCES}/sw.js ${SITE}/sw.js @ONLY)
message(STATUS "site ${RQ_VERSION}")
