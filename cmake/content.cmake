# Content: tools/content_gen checks the question banks, intro texts and house ads under content/ and turns
# them into C++ data for src/content/content.h. Bad content fails the build with a message naming
# the file and the item; editing a content file regenerates the data.

find_package(nlohmann_json 3.10 REQUIRED)

set(RQ_CONTENT_ARGS
  --multiple-choice content/level1/multiple_choice.json
  --true-false content/level1/true_false.json
  --fill-blank content/level1/fill_blank.json
  --intro content/intro/physical_chemistry.json
  --narration content/voice/narration-physical.txt
  --two-answer level2_multiple_choice 10 content/level2/multiple_choice.json
  --house-ads content/ads/house_ads.json
  --two-answer level3_time_mode 30 content/level3/time_mode.json
  --timed-true-false level4_timed 20 content/level4/timed_true_false.json
  --hydrogen-electrode content/level4/hydrogen_electrode.json
  --word-cross level3_word_cross 10 content/level3/word_cross.json
  --word-cross level5_word_cross 12 content/level5/word_cross.json
  --characters assets/fonts/characters.txt)

# The generator runs on the build machine. A cross build (the web build) points
# RQ_CONTENT_GEN_EXECUTABLE at a content_gen built for the host.
set(RQ_CONTENT_GEN_EXECUTABLE "" CACHE FILEPATH "A host-built content_gen to use instead of building one")
if(RQ_CONTENT_GEN_EXECUTABLE)
  set(RQ_CONTENT_GEN ${RQ_CONTENT_GEN_EXECUTABLE})
  set(RQ_CONTENT_GEN_DEPENDS ${RQ_CONTENT_GEN_EXECUTABLE})
else()
  add_executable(content_gen ${CMAKE_SOURCE_DIR}/tools/content_gen/content_gen.cpp)
  target_link_libraries(content_gen PRIVATE nlohmann_json::nlohmann_json)
  target_include_directories(content_gen PRIVATE ${CMAKE_BINARY_DIR}/layers/rq_runtime)  # runtime/units.h
  set(RQ_CONTENT_GEN $<TARGET_FILE:content_gen>)
  set(RQ_CONTENT_GEN_DEPENDS content_gen)
endif()

# Generates OUTPUT from the files named in the generator options that follow (paths relative to
# the source folder, so that messages read "content/level1/…: …"). An option takes a file, or for
# a bank by name its NAME and COUNT first.
function(rq_generate_content output)
  set(inputs "")
  set(skip 0)  # arguments still to pass before the option's file
  set(is_file FALSE)
  foreach(arg IN LISTS ARGN)
    if(skip GREATER 0)
      math(EXPR skip "${skip} - 1")
    elseif(is_file)
      list(APPEND inputs ${CMAKE_SOURCE_DIR}/${arg})
      set(is_file FALSE)
    else()
      set(is_file TRUE)
      if(arg MATCHES "^--(two-answer|timed-true-false|word-cross)$")
        set(skip 2)
      endif()
    endif()
  endforeach()
  get_filename_component(dir ${output} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(RELATIVE_PATH shown ${CMAKE_BINARY_DIR} ${output})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${RQ_CONTENT_GEN} ${ARGN} --output ${output}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DEPENDS ${RQ_CONTENT_GEN_DEPENDS} ${inputs}
    COMMENT "Checking content and generating ${shown}"
    VERBATIM)
endfunction()

set(RQ_CONTENT_OUT ${CMAKE_BINARY_DIR}/generated/content/content_data.cpp)
rq_generate_content(${RQ_CONTENT_OUT} ${RQ_CONTENT_ARGS})
list(APPEND RQ_CONTENT_GENERATED ${RQ_CONTENT_OUT})
