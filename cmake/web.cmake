# The web build (Emscripten): the core and the web front end, put together as a static site.
#
#   RQ_WEB_TARGET=browser  build/web/: index.html, the game's .js and .wasm, the synthesiser's,
#                          the page's script, fonts, sounds, manifest and service worker
#   RQ_WEB_TARGET=node     redoxquest-script.js, the script driver for node (the driver's scripts
#                          run on it as tests, beside the native driver's results)
#
# scripts/web configures and builds both. The generators run on the build machine: content_gen
# and rq_embed come from RQ_HOST_BUILD, a native build of the same tree.

set(RQ_WEB_SITE ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the site is put together")
set(web ${CMAKE_SOURCE_DIR}/src/platform/web)

if(RQ_WEB_TARGET STREQUAL "node")
  add_executable(redoxquest-script src/tools/script_main.cpp)
  target_link_libraries(redoxquest-script PRIVATE rq_driver)
  # One file (no .wasm fetched by path, which node's fetch cannot do), the host's files as its own,
  # and main's status as the process's.
  target_link_options(redoxquest-script PRIVATE -O2 -fexceptions -sENVIRONMENT=node -sSINGLE_FILE=1
                      -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)

  enable_testing()
  find_program(RQ_NODE node REQUIRED)
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripts/*.rqs)
  foreach(script ${scripts})
    get_filename_component(stem ${script} NAME_WE)
    add_test(NAME wasm_script.${stem}
             COMMAND ${CMAKE_COMMAND} -DNODE=${RQ_NODE} -DWASM=$<TARGET_FILE:redoxquest-script>
                     -DNATIVE=${RQ_HOST_BUILD}/redoxquest-script -DSCRIPT=${script}
                     -DLOADED=${CMAKE_SOURCE_DIR}/tests/web/loaded.rqs
                     -P ${CMAKE_SOURCE_DIR}/cmake/web/same_results.cmake)
  endforeach()
  return()
endif()

# [SECTION] The game

set(RQ_WEB_EXPORTS rq_build rq_start rq_tick rq_tick_count rq_revision rq_frame rq_frame_length rq_string
    rq_pointer rq_keyboard rq_key rq_back_key rq_active rq_media_arrived rq_sound_names rq_reader
    rq_announcements rq_print rq_reduced_motion rq_controls rq_quiet malloc free)
list(APPEND RQ_WEB_EXPORTS rq_reader_tap)  # a screen reader's button, which holds the piece it taps
list(TRANSFORM RQ_WEB_EXPORTS PREPEND "_")
list(JOIN RQ_WEB_EXPORTS "," exports)
add_executable(redoxquest src/tools/web_main.cpp ${web}/page.cpp)
target_link_libraries(redoxquest PRIVATE rq_web rq_driver)
target_link_options(redoxquest PRIVATE -Oz --no-entry -sMALLOC=emmalloc -sENVIRONMENT=web -sMODULARIZE=1
                    -sEXPORT_NAME=createRedoxQuest -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0
                    -sEXPORTED_FUNCTIONS=${exports} -sEXPORTED_RUNTIME_METHODS=UTF8ToString)

# The synthesiser, run by the page in a worker to make the music and the effects.
add_executable(rq_synth_web tools/synth/synth.cpp)
target_compile_options(rq_synth_web PRIVATE -O2)
target_link_options(rq_synth_web PRIVATE -O2 -sMALLOC=emmalloc -sENVIRONMENT=worker -sMODULARIZE=1
                    -sEXPORT_NAME=createSynth -sALLOW_MEMORY_GROWTH=1 -sINVOKE_RUN=0
                    -sEXPORTED_FUNCTIONS=_rq_synth_render,_rq_synth_rate,_malloc,_free)
set_target_properties(rq_synth_web PROPERTIES OUTPUT_NAME synth)

# [SECTION] Fonts: the faces the core's text widths describe, cut to the game's characters

find_program(RQ_WEB_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_file(RQ_FONT_REGULAR NotoSans-Regular.ttf PATHS /usr/share/fonts/truetype/noto NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(RQ_FONT_BOLD NotoSans-Bold.ttf PATHS /usr/share/fonts/truetype/noto NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(RQ_FALLBACK_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(RQ_FALLBACK_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(fonts ${CMAKE_BINARY_DIR}/fonts)
set(characters ${CMAKE_SOURCE_DIR}/assets/fonts/characters.txt)
add_custom_command(
  OUTPUT ${fonts}/fonts.json
  COMMAND ${RQ_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web_fonts/subset_fonts.py ${characters} ${fonts}
          400:${RQ_FONT_REGULAR}:${RQ_FALLBACK_REGULAR} 700:${RQ_FONT_BOLD}:${RQ_FALLBACK_BOLD}
  DEPENDS ${characters} ${CMAKE_SOURCE_DIR}/tools/web_fonts/subset_fonts.py
  COMMENT "Cutting the fonts to the game's characters"
  VERBATIM)

# [SECTION] The site

file(GLOB site_sources CONFIGURE_DEPENDS ${web}/site/*)
string(REPLACE ";" "|" voices "${RQ_WEB_VOICE_FILES}")
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${RQ_WEB_SITE} -DSOURCES=${web}/site -DBUILD=${CMAKE_BINARY_DIR}
          -DFONTS=${fonts} "-DVOICES=${voices}" -DTEXTS=${CMAKE_SOURCE_DIR}/content/web/page.texts.json
          -P ${CMAKE_SOURCE_DIR}/cmake/web/site.cmake
  DEPENDS redoxquest rq_synth_web ${fonts}/fonts.json ${site_sources} ${RQ_WEB_VOICE_FILES}
          ${CMAKE_SOURCE_DIR}/content/web/page.texts.json
          ${CMAKE_SOURCE_DIR}/cmake/web/site.cmake
  COMMENT "Putting the site together in ${RQ_WEB_SITE}"
  VERBATIM)

# [SECTION] Tests in a browser (Debian's chromium through playwright-core)

enable_testing()
find_program(RQ_NODE node REQUIRED)
add_test(NAME web.browser
         COMMAND ${RQ_NODE} --test --test-concurrency=1 ${CMAKE_SOURCE_DIR}/tests/web/
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(web.browser PROPERTIES ENVIRONMENT "RQ_WEB_SITE=${RQ_WEB_SITE};RQ_WEB_SCRATCH=${CMAKE_BINARY_DIR}/bt"
                     TIMEOUT 600)
