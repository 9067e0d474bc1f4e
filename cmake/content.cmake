# Content: tools/content_gen checks the question banks, intro texts, house ads and every screen's
# texts of every language pack under content/ and turns them into C++ data for
# src/content/content.h. Bad content fails the build with a message naming the file and the item;
# editing a content file regenerates the data. A bank by name holds as many items as its activity
# plays. The options below name the English pack's files; every other pack has the same files
# under its own folder (a partial pack only some, taking English for the rest).

find_package(nlohmann_json 3.10 REQUIRED)

set(RQ_CONTENT_FILES
  --multiple-choice content/en/level1/multiple_choice.json
  --true-false content/en/level1/true_false.json
  --fill-blank content/en/level1/fill_blank.json
  --intro content/en/intro/physical_chemistry.json
  --narration content/en/voice/narration-physical.txt
  --two-answer level2_multiple_choice content/en/level2/multiple_choice.json
  --house-ads content/en/ads/house_ads.json
  --two-answer level3_time_mode content/en/level3/time_mode.json
  --timed-true-false level4_timed content/en/level4/timed_true_false.json
  --hydrogen-electrode content/en/level4/hydrogen_electrode.json
  --word-cross level3_word_cross content/en/level3/word_cross.json
  --word-cross level5_word_cross content/en/level5/word_cross.json)
# The texts of each screen and activity, reached as content::texts::NAME().
list(APPEND RQ_CONTENT_FILES
  --texts page content/en/web/page.texts.json
  --texts daniell_cell content/en/level3/daniell_cell.texts.json
  --texts review content/en/quiz/review.texts.json
  --texts volta content/en/level2/volta.texts.json
  --texts electro_intro content/en/intro/electrochemistry.texts.json
  --texts physical_intro content/en/intro/physical_chemistry.texts.json
  --texts options content/en/shell/options.texts.json
  --texts physical_menu content/en/shell/physical_menu.texts.json
  --texts main_menu content/en/shell/main_menu.texts.json
  --texts rate_us content/en/shell/rate_us.texts.json
  --texts banner content/en/shell/banner.texts.json
  --texts levels_menu content/en/shell/levels_menu.texts.json
  --texts level5_menu content/en/level5/menu.texts.json
  --texts level4_menu content/en/level4/menu.texts.json
  --texts level3_menu content/en/level3/menu.texts.json
  --texts level2_menu content/en/level2/menu.texts.json
  --texts level1_menu content/en/level1/menu.texts.json
  --texts timed_true_false content/en/level4/timed_true_false.texts.json
  --texts hydrogen_labels content/en/level4/hydrogen_electrode.texts.json
  --texts time_mode content/en/level3/time_mode.texts.json
  --texts true_false content/en/level1/true_false.texts.json
  --texts fill_blank content/en/level1/fill_blank.texts.json
  --texts question_card content/en/levels/question_card.texts.json
  --texts activity_cards content/en/levels/activity_cards.texts.json
  --texts promo_panel content/en/ads/promo_panel.texts.json
  --texts connectivity content/en/ads/connectivity.texts.json
  --texts house_ads content/en/ads/house_ads.texts.json
  --texts out_of_lives content/en/progress/out_of_lives.texts.json
  --texts lives content/en/progress/lives.texts.json
  --texts word_cross content/en/quiz/word_cross.texts.json
  --texts results content/en/quiz/results.texts.json
  --texts countdown content/en/quiz/countdown.texts.json
  --texts congratulations content/en/quiz/congratulations.texts.json
  --texts counters content/en/quiz/counters.texts.json
  --texts question_number content/en/quiz/question_number.texts.json
  --texts star_display content/en/quiz/star_display.texts.json
  --texts answer_feedback content/en/quiz/answer_feedback.texts.json
  --texts apparatus content/en/ui/apparatus.texts.json
  --texts controls content/en/ui/controls.texts.json)
# The English files alone, as the content checker's fixtures use them.
set(RQ_CONTENT_ARGS ${RQ_CONTENT_FILES} --characters assets/fonts/characters.txt)
# The packs, English first: each one's code (as the option `language` stores it), its folder and
# the characters of the fonts its texts are drawn in.
set(RQ_CONTENT_PACKS
  --pack en content/en assets/fonts/characters.txt
  --pack es content/es assets/fonts/characters.txt
  --pack ar content/ar assets/fonts/characters-ar.txt)
set(RQ_LANGUAGES en es ar)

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

# Generates OUTPUT, and HEADER (content/texts.h) from the files named in the generator options
# that follow (paths relative to the source folder, so that messages read "content/level1/…: …").
# An option takes a file, or for a bank or texts by name its NAME first.
function(rq_generate_content output header)
  set(inputs "")
  set(skip 0)  # arguments still to pass before the option's file
  set(is_file FALSE)
  set(has_packs FALSE)
  foreach(arg IN LISTS ARGN)
    if(skip GREATER 0)
      math(EXPR skip "${skip} - 1")
    elseif(is_file)
      list(APPEND inputs ${CMAKE_SOURCE_DIR}/${arg})
      set(is_file FALSE)
    else()
      set(is_file TRUE)
      if(arg MATCHES "^--(two-answer|timed-true-false|word-cross|texts)$")
        set(skip 1)
      elseif(arg STREQUAL "--pack")
        set(skip 2)  # its code and folder, then its characters file
        set(has_packs TRUE)
      endif()
    endif()
  endforeach()
  if(has_packs)
    # Every file of every pack; a file added to a pack configures anew.
    file(GLOB_RECURSE pack_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.json
         ${CMAKE_SOURCE_DIR}/content/*.txt)
    list(APPEND inputs ${pack_files})
  endif()
  get_filename_component(dir ${output} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  get_filename_component(dir ${header} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(RELATIVE_PATH shown ${CMAKE_BINARY_DIR} ${output})
  # The header is rewritten only when the texts' shape changes, so a text's edit rebuilds its data alone.
  add_custom_command(
    OUTPUT ${output}
    BYPRODUCTS ${header}
    COMMAND ${RQ_CONTENT_GEN} ${ARGN} --header ${header} --output ${output}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DEPENDS ${RQ_CONTENT_GEN_DEPENDS} ${inputs}
    COMMENT "Checking content and generating ${shown}"
    VERBATIM)
endfunction()

set(RQ_CONTENT_OUT ${CMAKE_BINARY_DIR}/generated/content/content_data.cpp)
set(RQ_CONTENT_INCLUDE ${CMAKE_BINARY_DIR}/generated/content_include)  # content/texts.h
rq_generate_content(${RQ_CONTENT_OUT} ${RQ_CONTENT_INCLUDE}/content/texts.h ${RQ_CONTENT_FILES}
                    ${RQ_CONTENT_PACKS})
list(APPEND RQ_CONTENT_GENERATED ${RQ_CONTENT_OUT})
