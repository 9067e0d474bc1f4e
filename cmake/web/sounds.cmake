# The web build's sounds. The wasm carries only their names and lengths (the stage times its
# sound nodes by them); the page makes the synthesised ones itself with the synthesiser compiled
# to wasm, and fetches the spoken ones as Ogg files. Both come from the host build
# (RQ_HOST_BUILD, a native build of this tree), which must be built first.

set(RQ_HOST_BUILD "" CACHE PATH "A native build of this tree: its rq_embed, content_gen and sounds")
if(NOT RQ_HOST_BUILD OR NOT EXISTS ${RQ_HOST_BUILD}/rq_embed)
  message(FATAL_ERROR "The web build needs RQ_HOST_BUILD, a native build of this tree with its sounds "
                      "made (scripts/web builds one in build/core)")
endif()

file(GLOB RQ_HOST_SOUNDS CONFIGURE_DEPENDS ${RQ_HOST_BUILD}/sounds/*.ogg)
# Each language's own versions, "es/volta-1".
file(GLOB RQ_HOST_LANGUAGE_SOUNDS CONFIGURE_DEPENDS RELATIVE ${RQ_HOST_BUILD}/sounds ${RQ_HOST_BUILD}/sounds/*/*.ogg)
set(entries "")
foreach(own ${RQ_HOST_LANGUAGE_SOUNDS})
  string(REGEX REPLACE "\\.ogg$" "" name ${own})
  list(APPEND entries ${name}=${RQ_HOST_BUILD}/sounds/${own})
  list(APPEND RQ_HOST_SOUNDS ${RQ_HOST_BUILD}/sounds/${own})
endforeach()
foreach(ogg ${RQ_HOST_SOUNDS})
  if(ogg MATCHES "/sounds/[a-z]+/")
    continue()
  endif()
  get_filename_component(name ${ogg} NAME_WE)
  list(APPEND entries ${name}=${ogg})
  if(name STREQUAL "music")
    list(APPEND entries music-low=${ogg})
  endif()
endforeach()

# The spoken sounds, one for each voice text; the others are synthesised.
file(GLOB voice_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/en/voice/*.txt)
set(RQ_WEB_VOICE_FILES "")
foreach(text ${voice_texts})
  get_filename_component(name ${text} NAME_WLE)
  list(APPEND RQ_WEB_VOICE_FILES ${RQ_HOST_BUILD}/sounds/${name}.ogg)
endforeach()
# The other languages' go into sounds/<language>/ of the site, fetched only for their language.
foreach(own ${RQ_HOST_LANGUAGE_SOUNDS})
  list(APPEND RQ_WEB_VOICE_FILES ${RQ_HOST_BUILD}/sounds/${own})
endforeach()

set(out ${CMAKE_BINARY_DIR}/generated/sounds/sound_lengths.cpp)
add_custom_command(
  OUTPUT ${out}
  COMMAND ${RQ_HOST_BUILD}/rq_embed lengths ${out} ${entries}
  DEPENDS ${RQ_HOST_SOUNDS}
  COMMENT "Indexing the sounds' lengths"
  VERBATIM)
list(APPEND RQ_SOUND_GENERATED ${out})
