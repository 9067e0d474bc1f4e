# Content checks. content_gen must reject each broken fixture with a message naming the fixture,
# the item and the reason, must accept the real content, and must carry awkward strings into the
# generated C++ unchanged. The embedded data itself is tested in tests/content_test.cpp.

target_link_libraries(rq_tests PRIVATE nlohmann_json::nlohmann_json)

set(fixtures ${CMAKE_SOURCE_DIR}/tests/content_fixtures)
set(scratch ${CMAKE_BINARY_DIR}/content_checks)
file(MAKE_DIRECTORY ${scratch})
string(REPLACE ";" "|" content_args "${RQ_CONTENT_ARGS}")

string(REPLACE ";" "|" content_packs "${RQ_CONTENT_PACKS}")

function(rq_content_gen_test name)
  cmake_parse_arguments(arg "PACKS" "OPTION;FIXTURE;EXPECT" "" ${ARGN})
  set(defs -DGEN=${RQ_CONTENT_GEN} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${scratch}/${name}.cpp
           "-DCONTENT_ARGS=${content_args}")
  if(arg_PACKS)
    list(APPEND defs "-DPACKS=${content_packs}")
  endif()
  if(arg_OPTION)
    list(APPEND defs -DOPTION=${arg_OPTION} -DFIXTURE=tests/content_fixtures/${arg_FIXTURE}
                     "-DEXPECT=${arg_EXPECT}")
  endif()
  add_test(NAME content_gen.${name} COMMAND ${CMAKE_COMMAND} ${defs} -P ${fixtures}/run_content_gen.cmake)
endfunction()

rq_content_gen_test(accepts_real_content)
rq_content_gen_test(accepts_every_language PACKS)

# Option, fixture, expected messages (several are separated by |).
set(rejects
  "--fill-blank|fill_blank_wrong_count.json|sentence 7: has 13 blanks, expected 14|has 7 sentences, expected 15"
  "--fill-blank|fill_blank_missing_choice.json|sentence 2, blank 3: missing field \"wrong\""
  "--fill-blank|fill_blank_same_words.json|sentence 1, blank 2: right and wrong are the same word \"anode\""
  "--fill-blank|fill_blank_bad_part.json|sentence 1, part 2: must be a text or a blank"
  "--fill-blank|fill_blank_too_long.json|sentence 1: is 465 characters long when filled, at most 330"
  "--multiple-choice|multiple_choice_malformed.json|malformed JSON at line 4, column 3"
  "--multiple-choice|multiple_choice_correct_out_of_range.json|question 2: correct is 3, expected 0 to 2|question 3: correct is -1, expected 0 to 2"
  "--multiple-choice|multiple_choice_two_answers.json|question 1: has 2 answers, expected 3"
  "--multiple-choice|multiple_choice_missing_correct.json|question 4: missing field \"correct\""
  "--multiple-choice|multiple_choice_wrong_count.json|has 9 questions, expected 10"
  "--multiple-choice|multiple_choice_bad_fields.json|question 1: unknown field \"corect\"|question 2: field \"correct\" must be a whole number|question 3: answer 2 is empty|question 4: answers 1 and 3 are the same|question 5: field \"text\" must be a string|question 6: field \"answers\" must be an array"
  "--multiple-choice|multiple_choice_duplicate_key.json|question 1: field \"text\" appears twice"
  "--multiple-choice|multiple_choice_cycle.json|the right answers repeat a pattern every 3 questions, place them irregularly"
  "--multiple-choice|multiple_choice_hyphen_minus.json|question 10: answer 3 writes a negative number with a hyphen or a dash, use the minus sign −"
  "--true-false|true_false_alternating.json|the right answers repeat a pattern every 2 statements, place them irregularly"
  "--true-false|true_false_empty_text.json|statement 5: field \"text\" is empty"
  "--true-false|true_false_missing_text.json|statement 8: missing field \"text\""
  "--true-false|true_false_wrong_type.json|statement 3: field \"true\" must be true or false"
  "--true-false|true_false_unbalanced.json|has 15 true statements, expected 8 to 12"
  "--true-false|true_false_not_object.json|top level: must be an object"
  "--true-false|no_such_file.json|cannot be read"
  "--fill-blank|fill_blank_outside_fonts.json|sentence 3, part 1: the text uses U+2603, which is not among the characters the fonts carry (assets/fonts/characters.txt)"
  "--true-false|true_false_outside_fonts.json|statement 5: field \"text\" uses U+2603, which is not among the characters the fonts carry (assets/fonts/characters.txt)"
  "--intro|intro_missing_caption.json|scene 2: missing field \"caption\""
  "--intro|intro_too_long.json|scenes last 30 seconds, expected 24 to 26"
  "--narration|narration_empty.txt|is empty"
  "--narration|narration_too_long.txt|has 90 words, expected 30 to 50"
  "--two-answer+|two_answer_three_answers.json|question 2: has 3 answers, expected 2|question 1: correct is 2, expected 0 to 1"
  "--two-answer+|two_answer_empty.json|has no questions"
  "--timed-true-false+|timed_true_false_bad_ticks.json|top level: missing field \"countdown_ticks\"|top level: field \"wind_back_ticks\" must be a whole number of ticks, 1 to 86400|top level: unknown field \"timer\""
  "--word-cross+|word_cross_disagree.json|word 3: \"ION\" puts N at row 1, column 2 where another word has X"
  "--word-cross+|word_cross_off_grid.json|word 2: \"CATHODE\" runs off the 5x6 grid"
  "--word-cross+|word_cross_lonely.json|word 3: \"SALT\" crosses no other word"
  "--word-cross+|word_cross_bad_word.json|word 1: word \"Anode\" must be capital letters A to Z only|word 2: field \"across\" must be true or false"
  "--texts+|texts_bad_key.json|top level: key \"Start\" must be lower-case letters, digits and _, from a letter|steps 2: key \"next-step\" must be lower-case letters, digits and _, from a letter"
  "--texts+|texts_cpp_word.json|top level: key \"true\" is a word of C++, name it otherwise"
  "--texts+|texts_not_a_text.json|top level: field \"count\" must be a text, a group of texts or a list of them|top level: field \"shown\" must be a text, a group of texts or a list of them"
  "--texts+|texts_bad_texts.json|top level: field \"title\" is empty|start: field \"body\" writes a negative number with a hyphen or a dash, use the minus sign −|top level: field \"story\" is 301 characters long, at most 300|pieces 2: field \"hint\" uses U+2603, which is not among the characters the fonts carry (assets/fonts/characters.txt)"
  "--texts+|texts_placeholder.json|top level: field \"step\" has a placeholder that is not a lower-case name in braces, such as {count}|top level: field \"left\" has a } that closes no placeholder"
  "--texts+|texts_uneven_list.json|pieces 3: is not of the shape of pieces 1 (the same fields, lists of the same length)|top level: field \"steps\" is an empty list|hints 2: is a list in a list, make it a group"
  "--texts+|texts_long_reason.json|pieces 1: field \"why\" is 128 characters long, at most 120"
  "--texts+|texts_type_clash.json|top level: field \"stages\" would make a second type named Stage (as \"stage\" does), name it otherwise|result: field \"result\" would make a second type named Result, name it otherwise"
  "--hydrogen-electrode|hydrogen_electrode_values.json|metal 2: reads \"−0.45 V\", its potential is \"−0.44 V\"|metal 3: symbol \"Zn\" is measured twice|metal 3: shares its potential with another metal: each needs a rung of its own|metal 4: field \"title\" does not give the reading +0.80 V"
  "--hydrogen-electrode|hydrogen_electrode_notation.json|built: field \"text\" writes a plain space between a value and its unit, use a no-break space|metal 1: field \"half_equation\" writes a plain space beside \"+\" in an equation, use no-break spaces|question 2: \"The two furthest apart: +0.80 V − (−0.76 V) = 1.56 V.\" gives a potential without its sign"
  "--hydrogen-electrode|hydrogen_electrode_ladder.json|tick 3: reads \"−1.5 V\", its potential is \"−1.0 V\"|ladder: its ticks do not reach Silver's +0.80 V"
  "--multiple-choice|multiple_choice_teaching.json|question 1: missing field \"explanation\"|question 2: missing field \"misconceptions\"|question 3: has 1 misconception, expected 2, one for each wrong answer|question 4: misconception 1 is 144 characters long, at most 120|question 5: misconception 2 repeats the explanation|question 6: misconception 1 repeats the explanation"
  "--multiple-choice|multiple_choice_round.json|questions 2 to 7: the right answers go round in a cycle of three, place them irregularly"
  "--true-false|true_false_teaching.json|statement 2: missing field \"misconception\"|statement 3: the misconception repeats the explanation|statement 4: field \"explanation\" is 145 characters long, at most 120"
  "--true-false|true_false_opening.json|statements 1 to 7: the right answers alternate, place them irregularly"
  "--fill-blank|fill_blank_teaching.json|sentence 1, blank 1: missing field \"explanation\"|sentence 1, blank 2: field \"side\" must be \"left\" or \"right\"|sentence 1, blank 3: missing field \"side\"|sentence 1, blank 4: the misconception repeats the explanation"
  "--fill-blank|fill_blank_sides_pattern.json|sentence 1, blank 1 to sentence 1, blank 7: the right answers alternate, place them irregularly"
  "--two-answer+|two_answer_same_place.json|questions 3 to 6: the right answer is the same each time, place them irregularly"
  "--word-cross+|word_cross_fits_two.json|word 1: \"ACID\" also fits the empty place of word 3 (\"LEAD\") when it is offered"
  "--word-cross+|word_cross_same_clue.json|word 2: has the clue of word 1"
  "--word-cross+|word_cross_touching.json|word 2: \"CELL\" lies alongside a letter at row 1, column 2 that crosses it nowhere|word 3: \"IN\" lies alongside a letter at row 1, column 1"
  "--word-cross+|word_cross_runs_into.json|word 1: \"ACID\" runs into a letter at row 0, column 4|word 3: \"TIN\" runs into a letter at row 0, column 3"
  # Each language: a pack folder beside content/en, as Spanish (or with the Arabic fonts).
  "--pack+|packs/missing_file|level1/multiple_choice.json: missing: the es pack (tests/content_fixtures/packs/missing_file/pack.json) is complete, so it translates every file of the reference, content/en/level1/multiple_choice.json among them|shell/options.texts.json: missing"
  "--pack+|packs/texts_shape|shell/main_menu.texts.json: branches: lacks \"organic\", which content/en/shell/main_menu.texts.json has|shell/main_menu.texts.json: options: is a list where content/en/shell/main_menu.texts.json has a text|shell/main_menu.texts.json: top level: has \"salir_ya\", which content/en/shell/main_menu.texts.json lacks"
  "--pack+|packs/bank_shape|level2/multiple_choice.json: top level: has 9 questions, content/en/level2/multiple_choice.json has 10|ads/house_ads.json: fact 9: lacks field \"cell\", which content/en/ads/house_ads.json has"
  "--pack+|packs/blank_counts|level1/fill_blank.json: sentence 2: has 8 blanks, expected 9"
  "--pack+|packs/es_outside_fonts|shell/rate_us.texts.json: top level: field \"ask\" uses U+0639, which is not among the characters the fonts carry (assets/fonts/characters.txt)"
  "--pack+assets/fonts/characters-ar.txt|packs/ar_outside_fonts|shell/rate_us.texts.json: top level: field \"close\" uses U+05E9, which is not among the characters the fonts carry (assets/fonts/characters-ar.txt)"
  "--pack+|packs/bad_manifest|pack.json: top level: missing field \"name\"|pack.json: top level: field \"direction\" must be \"ltr\" or \"rtl\"|pack.json: top level: field \"complete\" must be true or false"
  "--house-ads|house_ads_no_cell_fact.json|has no fact marked \"cell\": true, for the video card about the Daniell cell"
  "--house-ads|house_ads_bad_texts.json|fact 1: field \"text\" writes a negative number with a hyphen or a dash, use the minus sign −|fact 2: field \"cell\" must be true or false|tip 2: field \"text\" is 43 characters long, at most 21")
foreach(case IN LISTS rejects)
  string(FIND "${case}" "|" bar)
  string(SUBSTRING "${case}" 0 ${bar} option)
  math(EXPR rest "${bar} + 1")
  string(SUBSTRING "${case}" ${rest} -1 case)
  string(FIND "${case}" "|" bar)
  string(SUBSTRING "${case}" 0 ${bar} fixture)
  math(EXPR rest "${bar} + 1")
  string(SUBSTRING "${case}" ${rest} -1 expect)
  get_filename_component(stem ${fixture} NAME_WE)
  rq_content_gen_test(rejects.${stem} OPTION ${option} FIXTURE ${fixture} EXPECT "${expect}")
endforeach()

# Awkward strings (quotes, backslashes, control bytes, NUL, '??', UTF-8) through the generated C++.
set(escape_fixture tests/content_fixtures/escape/true_false.json)
set(escape_args ${RQ_CONTENT_ARGS})
list(FIND escape_args --true-false at)
math(EXPR at "${at} + 1")
list(REMOVE_AT escape_args ${at})
list(INSERT escape_args ${at} ${escape_fixture})
# Control bytes are no characters of the fonts: this fixture tests the C++ strings alone.
list(FIND escape_args --characters at)
if(NOT at EQUAL -1)
  math(EXPR file_at "${at} + 1")
  list(REMOVE_AT escape_args ${at} ${file_at})
endif()
set(escape_out ${CMAKE_BINARY_DIR}/generated/content_escape/content_data.cpp)
set(escape_include ${CMAKE_BINARY_DIR}/generated/content_escape_include)
rq_generate_content(${escape_out} ${escape_include}/content/texts.h ${escape_args})
add_executable(content_escape_check ${fixtures}/escape_check.cpp ${escape_out}
                                    ${CMAKE_SOURCE_DIR}/src/content/content.cpp)
target_include_directories(content_escape_check PRIVATE ${CMAKE_SOURCE_DIR}/src ${escape_include})
target_link_libraries(content_escape_check PRIVATE nlohmann_json::nlohmann_json)
target_compile_definitions(content_escape_check PRIVATE
  RQ_ESCAPE_FIXTURE="${CMAKE_SOURCE_DIR}/${escape_fixture}")
add_test(NAME content_gen.escapes_strings COMMAND content_escape_check)
