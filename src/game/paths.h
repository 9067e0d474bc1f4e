// Paths of the shared nodes that many scenes reach, named once. A level's own nodes are named in
// its own folder.
#pragma once

namespace rq::paths {

// Shared quiz display.
inline constexpr const char* feedback = "answerRorW";
// Played when a fill-in-the-blank sentence is completed. The part before the dot repeats feedback,
// so renaming that node means changing all three constants.
inline constexpr const char* correct_feedback = "answerRorW.correctanswer";
inline constexpr const char* wrong_feedback = "answerRorW.wronganswer";
inline constexpr const char* star_display = "quiznumstar.quizstar";
inline constexpr const char* question_number_10 = "quiznumstar.quizNum10";
// The fifteen-sentence quiz sets this counter to frame 1 at sentence 1 and steps it once for each
// later sentence, so by sentence 8 it has moved seven frames.
inline constexpr const char* question_number_15 = "quiznumstar.quizNum15";
inline constexpr const char* question_number_20 = "quiznumstar.quizNum20";
// back_to_levels_menu spells this path out as a literal, so a change here has to be made there
// too.
inline constexpr const char* question_number_30 = "quiznumstar.quizNum30";
// A right word in the fill-in-the-blank quiz moves this clip on one frame; a wrong word moves
// wrong_units instead.
inline constexpr const char* correct_units = "answerNum.answerNumCorrect.answerNumCorrect1";
inline constexpr const char* correct_tens = "answerNum.answerNumCorrect.answerNumCorrect2";
inline constexpr const char* wrong_units = "answerNum.answerNumWrong.answerNumWrong1";
inline constexpr const char* wrong_tens = "answerNum.answerNumWrong.answerNumWrong2";

// Menus.
inline constexpr const char* levels_menu = "LevelsElectrochemistry";

// Music tracks.
inline constexpr const char* music_normal = "soundbackground.soundup";
inline constexpr const char* music_lowered = "soundbackground.soundown";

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
