# Speaks one voice text into an Ogg Vorbis file (run with cmake -P by cmake/sounds.cmake):
# festival's text2wave (ENGINE festival, VOICE a festival voice such as cmu_us_slt_arctic_hts) or
# espeak-ng (ENGINE espeak-ng, VOICE an espeak-ng voice, SPEED words a minute) speaks it, sox trims
# the silence around it, fades its ends, sets its peak level and resamples it to 44.1 kHz, oggenc
# encodes it. Any fault stops the build naming the text file.
if(NOT DEFINED ENGINE)
  set(ENGINE espeak-ng)
endif()
if(ENGINE STREQUAL "festival")
  set(engine_vars TEXT2WAVE VOICE)
elseif(ENGINE STREQUAL "espeak-ng")
  set(engine_vars ESPEAK VOICE SPEED)
else()
  message(FATAL_ERROR "voice.cmake: ENGINE is '${ENGINE}'; use festival or espeak-ng")
endif()
foreach(var TEXT WAV OGG SOX OGGENC ${engine_vars})
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "voice.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE ${OGG} ${WAV})
if(NOT EXISTS ${TEXT})
  message(FATAL_ERROR "${TEXT}: no such voice text")
endif()
file(READ ${TEXT} words)
string(STRIP "${words}" words)
if(words STREQUAL "")
  message(FATAL_ERROR "${TEXT}: the voice text is empty; write the words to be spoken in it")
endif()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE ${OGG} ${WAV})
    message(FATAL_ERROR "${TEXT}: ${what} failed (${rc}): ${err}${out}")
  endif()
  set(run_output "${err}${out}" PARENT_SCOPE)
endfunction()

# A 16-bit mono wave file of `min_bytes` or less holds no speech.
function(require_sound file what min_bytes)
  file(SIZE ${file} size)
  if(NOT size GREATER min_bytes)
    file(REMOVE ${OGG} ${WAV})
    message(FATAL_ERROR "${TEXT}: ${what} produced no sound (is the text only punctuation?)")
  endif()
endfunction()

set(spoken ${WAV}.spoken.wav)
if(ENGINE STREQUAL "festival")
  # text2wave exits 0 even when the voice is unknown; it says so and writes nothing.
  run("festival" ${TEXT2WAVE} -eval "(voice_${VOICE})" ${TEXT} -o ${spoken})
  if(run_output MATCHES "SIOD ERROR" OR NOT EXISTS ${spoken})
    file(REMOVE ${OGG} ${WAV} ${spoken})
    message(FATAL_ERROR "${TEXT}: festival failed: the voice ${VOICE} does not exist or did not speak")
  endif()
  require_sound(${spoken} "festival" 6444)  # 0.1 s at 32 kHz
  set(quality 2)  # its 32 kHz speech needs no more; it keeps the voices' bytes under espeak-ng's at 3
else()
  run("espeak-ng" ${ESPEAK} -v ${VOICE} -s ${SPEED} -w ${spoken} -f ${TEXT})
  require_sound(${spoken} "espeak-ng" 4454)  # 0.1 s at 22.05 kHz
  set(quality 3)
endif()
# Trim both ends (the second trim runs on the reversed sound), fade 30 ms out and 10 ms in,
# peak at -4 dBFS, then a little room before and after. -R: the same dither every build.
run("sox" ${SOX} -R ${spoken} -r 44100 -b 16 -c 1 ${WAV}
    silence 1 0.01 -55d reverse silence 1 0.01 -55d fade h 0.03 reverse fade h 0.01 gain -n -4 pad 0.03 0.1)
file(REMOVE ${spoken})
require_sound(${WAV} "sox" 20330)  # the padding and 0.1 s at 44.1 kHz
run("oggenc" ${OGGENC} -Q -q ${quality} -s 1 -o ${OGG} ${WAV})  # a fixed serial: the same bytes every build
