# The game's sounds, made at build time and embedded in rq_game:
# - effects and the music loop from our synthesiser (tools/synth),
# - spoken prompts from content/en/voice/<name>.txt (one sound per text file) in festival's natural
#   HTS voice, or through espeak-ng where festival or its voice is missing,
# - all encoded to Ogg Vorbis with oggenc, then turned into C++ sources by tools/embed.
# "music-low" serves the bytes of "music"; the mixer plays it quieter.
# The tools are built for the build machine; a cross build would have to build them natively.

set(RQ_SOUND_TOOLS_MISSING "")
foreach(tool espeak-ng:espeak-ng:RQ_ESPEAK oggenc:vorbis-tools:RQ_OGGENC sox:sox:RQ_SOX)
  string(REPLACE ":" ";" tool "${tool}")
  list(GET tool 0 program)
  list(GET tool 1 package)
  list(GET tool 2 var)
  find_program(${var} ${program})
  if(NOT ${var})
    list(APPEND RQ_SOUND_TOOLS_MISSING "${program} (Debian package ${package})")
    list(APPEND RQ_SOUND_PACKAGES_MISSING ${package})
  endif()
endforeach()
if(RQ_SOUND_TOOLS_MISSING)
  list(JOIN RQ_SOUND_TOOLS_MISSING ", " missing)
  list(JOIN RQ_SOUND_PACKAGES_MISSING " " packages)
  message(FATAL_ERROR "The sounds are made at build time and need: ${missing}.\n"
                      "Install with: sudo apt-get install ${packages}")
endif()

set(RQ_VOICE "en-us+f3" CACHE STRING "espeak-ng voice for the spoken prompts (the fallback)")
set(RQ_VOICE_SPEED 145 CACHE STRING "espeak-ng speaking rate, words a minute")
set(RQ_FESTIVAL_VOICE "cmu_us_slt_arctic_hts" CACHE STRING "festival voice for the spoken prompts")
option(RQ_NATURAL_VOICE "Speak the prompts with festival when it and its voice are installed" ON)

# festival speaks when text2wave and its voice answer a one-word try; otherwise espeak-ng does.
set(RQ_VOICE_ENGINE espeak-ng)
if(RQ_NATURAL_VOICE)
  find_program(RQ_TEXT2WAVE text2wave)
  if(RQ_TEXT2WAVE)
    set(try_dir ${CMAKE_BINARY_DIR}/voice-try)
    file(MAKE_DIRECTORY ${try_dir})
    file(WRITE ${try_dir}/try.txt "Hello.\n")
    file(REMOVE ${try_dir}/try.wav)
    execute_process(COMMAND ${RQ_TEXT2WAVE} -eval "(voice_${RQ_FESTIVAL_VOICE})" ${try_dir}/try.txt
                            -o ${try_dir}/try.wav
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(rc EQUAL 0 AND EXISTS ${try_dir}/try.wav AND NOT "${out}${err}" MATCHES "SIOD ERROR")
      set(RQ_VOICE_ENGINE festival)
    endif()
  endif()
endif()
if(RQ_VOICE_ENGINE STREQUAL "festival")
  set(RQ_VOICE_ARGS -DENGINE=festival -DTEXT2WAVE=${RQ_TEXT2WAVE} -DVOICE=${RQ_FESTIVAL_VOICE})
  message(STATUS "Spoken prompts: festival, voice ${RQ_FESTIVAL_VOICE}")
else()
  set(RQ_VOICE_ARGS -DENGINE=espeak-ng -DESPEAK=${RQ_ESPEAK} -DVOICE=${RQ_VOICE} -DSPEED=${RQ_VOICE_SPEED})
  message(STATUS "Spoken prompts: espeak-ng, voice ${RQ_VOICE} (festival with ${RQ_FESTIVAL_VOICE} not found: "
                 "sudo apt-get install festival festvox-us-slt-hts)")
endif()

add_executable(rq_synth tools/synth/synth.cpp)
add_executable(rq_embed tools/embed/embed.cpp)
target_include_directories(rq_embed PRIVATE ${CMAKE_BINARY_DIR}/layers/rq_runtime)  # runtime/units.h
# The synthesiser renders a minute of music; keep it quick in debug builds too.
target_compile_options(rq_synth PRIVATE -O2)

set(RQ_SOUND_DIR ${CMAKE_BINARY_DIR}/sounds)
set(RQ_SOUND_SRC_DIR ${CMAKE_BINARY_DIR}/generated/sounds)
file(MAKE_DIRECTORY ${RQ_SOUND_DIR} ${RQ_SOUND_SRC_DIR})

set(RQ_SYNTH_SOUNDS click correct wrong congratulations music)
set(RQ_SOUND_NAMES "")

foreach(name ${RQ_SYNTH_SOUNDS})
  set(quality 5)
  if(name STREQUAL "music")
    set(quality 4)
  endif()
  add_custom_command(
    OUTPUT ${RQ_SOUND_DIR}/${name}.ogg
    COMMAND rq_synth ${name} ${RQ_SOUND_DIR}/${name}.wav
    COMMAND ${RQ_OGGENC} -Q -q ${quality} -s 1 -o ${RQ_SOUND_DIR}/${name}.ogg ${RQ_SOUND_DIR}/${name}.wav
    DEPENDS rq_synth
    BYPRODUCTS ${RQ_SOUND_DIR}/${name}.wav
    COMMENT "Synthesising sound ${name}"
    VERBATIM)
  list(APPEND RQ_SOUND_NAMES ${name})
endforeach()

file(GLOB RQ_VOICE_TEXTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/en/voice/*.txt)
foreach(text ${RQ_VOICE_TEXTS})
  get_filename_component(name ${text} NAME_WLE)
  file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${text})
  if(NOT name MATCHES "^[a-z0-9]+(-[a-z0-9]+)*$")
    message(FATAL_ERROR "${shown}: a voice text's file name is its sound's name; "
                        "use lower-case letters, digits and '-' (like voice-choose.txt)")
  endif()
  if(name IN_LIST RQ_SOUND_NAMES OR name STREQUAL "music-low")
    message(FATAL_ERROR "${shown}: the sound name '${name}' is taken by a synthesised sound")
  endif()
  add_custom_command(
    OUTPUT ${RQ_SOUND_DIR}/${name}.ogg
    COMMAND ${CMAKE_COMMAND} -DTEXT=${text} -DWAV=${RQ_SOUND_DIR}/${name}.wav -DOGG=${RQ_SOUND_DIR}/${name}.ogg
            -DSOX=${RQ_SOX} -DOGGENC=${RQ_OGGENC} ${RQ_VOICE_ARGS}
            -P ${CMAKE_SOURCE_DIR}/cmake/sounds/voice.cmake
    DEPENDS ${text} ${CMAKE_SOURCE_DIR}/cmake/sounds/voice.cmake
    BYPRODUCTS ${RQ_SOUND_DIR}/${name}.wav
    COMMENT "Speaking ${shown}"
    VERBATIM)
  list(APPEND RQ_SOUND_NAMES ${name})
endforeach()

# The other packs speak their own voice texts under the same names ("es/volta-1" stands for
# "volta-1" while Spanish is chosen), in espeak-ng's voice for the language at RQ_VOICE_SPEED; a
# complete pack has every English line, a partial one speaks English where it has none. A
# language without a voice here (Arabic: espeak-ng has only an mbrola voice for it) speaks English.
set(RQ_VOICE_es "es" CACHE STRING "espeak-ng voice for the Spanish prompts")
foreach(lang ${RQ_LANGUAGES})
  if(lang STREQUAL "en" OR NOT RQ_VOICE_${lang})
    continue()
  endif()
  file(READ ${CMAKE_SOURCE_DIR}/content/${lang}/pack.json manifest)
  string(JSON complete ERROR_VARIABLE no_field GET "${manifest}" complete)
  file(MAKE_DIRECTORY ${RQ_SOUND_DIR}/${lang})
  foreach(english ${RQ_VOICE_TEXTS})
    get_filename_component(name ${english} NAME_WLE)
    set(text ${CMAKE_SOURCE_DIR}/content/${lang}/voice/${name}.txt)
    if(NOT EXISTS ${text})
      if(complete STREQUAL "ON" OR complete STREQUAL "true" OR no_field)
        message(FATAL_ERROR "content/${lang}/voice/${name}.txt: missing: the ${lang} pack is complete, so it "
                            "speaks every line of content/en/voice")
      endif()
      continue()
    endif()
    add_custom_command(
      OUTPUT ${RQ_SOUND_DIR}/${lang}/${name}.ogg
      COMMAND ${CMAKE_COMMAND} -DTEXT=${text} -DWAV=${RQ_SOUND_DIR}/${lang}/${name}.wav
              -DOGG=${RQ_SOUND_DIR}/${lang}/${name}.ogg -DSOX=${RQ_SOX} -DOGGENC=${RQ_OGGENC} -DENGINE=espeak-ng
              -DESPEAK=${RQ_ESPEAK} -DVOICE=${RQ_VOICE_${lang}} -DSPEED=${RQ_VOICE_SPEED}
              -P ${CMAKE_SOURCE_DIR}/cmake/sounds/voice.cmake
      DEPENDS ${text} ${CMAKE_SOURCE_DIR}/cmake/sounds/voice.cmake
      BYPRODUCTS ${RQ_SOUND_DIR}/${lang}/${name}.wav
      COMMENT "Speaking content/${lang}/voice/${name}.txt"
      VERBATIM)
    list(APPEND RQ_SOUND_NAMES ${lang}/${name})
  endforeach()
  message(STATUS "Spoken prompts in ${lang}: espeak-ng, voice ${RQ_VOICE_${lang}}")
endforeach()

set(RQ_SOUND_INDEX_ENTRIES "")
foreach(name ${RQ_SOUND_NAMES})
  string(REPLACE "-" "_" id ${name})
  string(REPLACE "/" "__" id ${id})
  set(src ${RQ_SOUND_SRC_DIR}/sound_${id}.cpp)
  add_custom_command(
    OUTPUT ${src}
    COMMAND rq_embed sound ${name} ${RQ_SOUND_DIR}/${name}.ogg ${src}
    DEPENDS rq_embed ${RQ_SOUND_DIR}/${name}.ogg
    COMMENT "Embedding sound ${name}"
    VERBATIM)
  list(APPEND RQ_SOUND_GENERATED ${src})
  list(APPEND RQ_SOUND_INDEX_ENTRIES ${name})
  if(name STREQUAL "music")
    list(APPEND RQ_SOUND_INDEX_ENTRIES music-low=music)
  endif()
endforeach()

add_custom_command(
  OUTPUT ${RQ_SOUND_SRC_DIR}/sound_index.cpp
  COMMAND rq_embed index ${RQ_SOUND_SRC_DIR}/sound_index.cpp ${RQ_SOUND_INDEX_ENTRIES}
  DEPENDS rq_embed
  COMMENT "Indexing the embedded sounds"
  VERBATIM)
list(APPEND RQ_SOUND_GENERATED ${RQ_SOUND_SRC_DIR}/sound_index.cpp)
