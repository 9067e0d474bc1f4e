// Paths of the shared nodes that many scenes reach, named once: every root node and the shared
// nodes inside them. A level's own nodes are named in its own folder, as `constexpr const char*`.
#pragma once

#include <array>

namespace rq::paths {

// Screens and panels.
inline constexpr const char* main_menu = "Chemistrybarnch";
inline constexpr const char* physical_menu = "Chemistrybarnch.Physicalchemistryb";
inline constexpr const char* physical_intro = "PhysicalChemistryintro";
inline constexpr const char* electro_intro_copy = "ElectroChemistryintro";
inline constexpr const char* levels_menu = "LevelsElectrochemistry";
inline constexpr const char* rate_panel = "RateUs";
inline constexpr const char* out_of_lives = "videoads";
inline constexpr const char* promo_panel = "adsn";
inline constexpr const char* connectivity = "internetconnction";

// The title banner, and what shows in its place.
inline constexpr const char* banner = "banartext";
inline constexpr const char* results_card = "banartext.results";
inline constexpr const char* toast = "banartext.toast";

// Shared quiz display.
inline constexpr const char* quiz_num_star = "quiznumstar";
inline constexpr const char* counters = "answerNum";
inline constexpr const char* feedback = "answerRorW";
inline constexpr const char* correct_feedback = "answerRorW.correctanswer";
inline constexpr const char* wrong_feedback = "answerRorW.wronganswer";
inline constexpr const char* correct_run = "congratulationsb";  // the run of correct answers
inline constexpr const char* star_display = "quiznumstar.quizstar";
inline constexpr const char* question_number_10 = "quiznumstar.quizNum10";
inline constexpr const char* question_number_15 = "quiznumstar.quizNum15";
inline constexpr const char* question_number_20 = "quiznumstar.quizNum20";
inline constexpr const char* question_number_30 = "quiznumstar.quizNum30";
inline constexpr std::array<const char*, 4> question_numbers{question_number_10, question_number_15,
                                                             question_number_20, question_number_30};
// A right word in the fill-in-the-blank quiz moves this clip on one frame; a wrong word moves
// wrong_units instead.
inline constexpr const char* correct_units = "answerNum.answerNumCorrect.answerNumCorrect1";
inline constexpr const char* correct_tens = "answerNum.answerNumCorrect.answerNumCorrect2";
inline constexpr const char* wrong_units = "answerNum.answerNumWrong.answerNumWrong1";
inline constexpr const char* wrong_tens = "answerNum.answerNumWrong.answerNumWrong2";

// Lives.
inline constexpr const char* lives_meter = "health";

// Music and sounds.
inline constexpr const char* music = "soundbackground";
inline constexpr const char* music_normal = "soundbackground.soundup";
inline constexpr const char* music_lowered = "soundbackground.soundown";
inline constexpr const char* music_muter = "soundbackground.soundstop";
inline constexpr const char* sounds = "soundquiz";

// Level nodes and their stage menus.
inline constexpr const char* level1 = "levelsdataelectrochemistry";
// Also a prefix: the fill-in-the-blank quiz appends button and star names to it to reach its star
// record.
inline constexpr const char* level1_stage = "levelsdataelectrochemistry.levelstage";
inline constexpr const char* level2 = "level2dataelectrochemistry";
inline constexpr const char* level2_stage = "level2dataelectrochemistry.elcl2stage";
inline constexpr const char* level3 = "level3dataelectrochemistry";
inline constexpr const char* level3_stage = "level3dataelectrochemistry.elcl3stage";
inline constexpr const char* level4 = "level4dataelectrochemistry";
inline constexpr const char* level4_stage = "level4dataelectrochemistry.elcl4stage";
inline constexpr const char* level5 = "level5dataelectrochemistry";
inline constexpr const char* level5_stage = "level5dataelectrochemistry.elcl5stage";

}  // namespace rq::paths
