# Bad sound inputs stop the build with the file and the reason (run with cmake -P by ctest).
# Needs: SOURCE_DIR, WORK, EMBED, ESPEAK, SOX, OGGENC, VOICE; TEXT2WAVE and FESTIVAL_VOICE when the
# build speaks with festival (its cases are skipped otherwise).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(failures "")

# expect_failure(<what> <pattern>... COMMAND <command>...): the command fails and its output
# matches every pattern.
function(expect_failure what)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PATTERNS;COMMAND")
  execute_process(COMMAND ${arg_COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "${out}${err}")
  string(REGEX REPLACE "[ \n]+" " " flat "${text}")  # cmake wraps long messages
  if(rc EQUAL 0)
    set(failures "${failures}\n${what}: succeeded, expected a failure" PARENT_SCOPE)
    return()
  endif()
  foreach(pattern ${arg_PATTERNS})
    if(NOT flat MATCHES "${pattern}")
      set(failures "${failures}\n${what}: output lacks '${pattern}':\n${text}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(STATUS "ok: ${what}")
endfunction()

set(voice_args -DESPEAK=${ESPEAK} -DSOX=${SOX} -DOGGENC=${OGGENC} -DSPEED=145)
set(voice_script ${SOURCE_DIR}/cmake/sounds/voice.cmake)

file(WRITE ${WORK}/blank-prompt.txt " \n\t\n")
expect_failure("an empty voice text"
  PATTERNS "blank-prompt.txt: the voice text is empty"
  COMMAND ${CMAKE_COMMAND} -DTEXT=${WORK}/blank-prompt.txt -DWAV=${WORK}/blank.wav -DOGG=${WORK}/blank.ogg
          ${voice_args} -DVOICE=${VOICE} -P ${voice_script})

file(WRITE ${WORK}/dots.txt "... ... ...\n")
expect_failure("a voice text with nothing to say"
  PATTERNS "dots.txt: .* produced no sound"
  COMMAND ${CMAKE_COMMAND} -DTEXT=${WORK}/dots.txt -DWAV=${WORK}/dots.wav -DOGG=${WORK}/dots.ogg
          ${voice_args} -DVOICE=${VOICE} -P ${voice_script})

file(WRITE ${WORK}/hello.txt "Hello\n")
expect_failure("espeak-ng failing"
  PATTERNS "hello.txt: espeak-ng failed" "voice does not exist"
  COMMAND ${CMAKE_COMMAND} -DTEXT=${WORK}/hello.txt -DWAV=${WORK}/hello.wav -DOGG=${WORK}/hello.ogg
          ${voice_args} -DVOICE=zz9 -P ${voice_script})
if(EXISTS ${WORK}/hello.ogg)
  set(failures "${failures}\nespeak-ng failing: left an Ogg file behind")
endif()

expect_failure("a missing voice text"
  PATTERNS "gone.txt: no such voice text"
  COMMAND ${CMAKE_COMMAND} -DTEXT=${WORK}/gone.txt -DWAV=${WORK}/gone.wav -DOGG=${WORK}/gone.ogg
          ${voice_args} -DVOICE=${VOICE} -P ${voice_script})

# A good text speaks, and its Ogg file embeds; cut short, the same file is refused.
execute_process(COMMAND ${CMAKE_COMMAND} -DTEXT=${WORK}/hello.txt -DWAV=${WORK}/hello.wav -DOGG=${WORK}/hello.ogg
                        ${voice_args} -DVOICE=${VOICE} -P ${voice_script} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/hello.ogg)
  set(failures "${failures}\na good voice text did not speak: ${err}")
else()
  execute_process(COMMAND ${EMBED} sound hello ${WORK}/hello.ogg ${WORK}/hello.cpp RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    set(failures "${failures}\nthe good voice did not embed: ${err}")
  endif()
endif()

if(TEXT2WAVE)
  set(festival_args -DENGINE=festival -DTEXT2WAVE=${TEXT2WAVE} -DSOX=${SOX} -DOGGENC=${OGGENC})
  expect_failure("festival with a voice it does not have"
    PATTERNS "hello.txt: festival failed: the voice zz9 does not exist"
    COMMAND ${CMAKE_COMMAND} -DTEXT=${WORK}/hello.txt -DWAV=${WORK}/fhello.wav -DOGG=${WORK}/fhello.ogg
            ${festival_args} -DVOICE=zz9 -P ${voice_script})
  expect_failure("festival with nothing to say"
    PATTERNS "dots.txt: festival produced no sound"
    COMMAND ${CMAKE_COMMAND} -DTEXT=${WORK}/dots.txt -DWAV=${WORK}/fdots.wav -DOGG=${WORK}/fdots.ogg
            ${festival_args} -DVOICE=${FESTIVAL_VOICE} -P ${voice_script})
  if(EXISTS ${WORK}/fhello.ogg OR EXISTS ${WORK}/fdots.ogg)
    set(failures "${failures}
festival failing: left an Ogg file behind")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DTEXT=${WORK}/hello.txt -DWAV=${WORK}/fgood.wav -DOGG=${WORK}/fgood.ogg
                          ${festival_args} -DVOICE=${FESTIVAL_VOICE} -P ${voice_script}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/fgood.ogg)
    set(failures "${failures}
festival did not speak a good text: ${err}")
  endif()
endif()

# CMake cannot cut a binary file; coreutils can.
execute_process(COMMAND head -c 2000 ${WORK}/hello.ogg OUTPUT_FILE ${WORK}/cut.ogg)
expect_failure("a truncated Ogg file"
  PATTERNS "cut.ogg: (truncated|the stream has no end)"
  COMMAND ${EMBED} sound cut ${WORK}/cut.ogg ${WORK}/cut.cpp)
expect_failure("a file that is not Ogg"
  PATTERNS "hello.txt: not an Ogg file"
  COMMAND ${EMBED} sound hello ${WORK}/hello.txt ${WORK}/text.cpp)
expect_failure("a sound name with capitals"
  PATTERNS "sound name 'Hello'"
  COMMAND ${EMBED} sound Hello ${WORK}/hello.ogg ${WORK}/hello2.cpp)
if(EXISTS ${WORK}/cut.cpp OR EXISTS ${WORK}/text.cpp)
  set(failures "${failures}\na refused file left a source behind")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
