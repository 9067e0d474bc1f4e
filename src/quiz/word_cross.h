// The word-cross puzzle: the words of a crossword offered one per frame, each dragged with the
// drag step onto its own place in the grid.
//
// The grid is numbered as crosswords are (1, 2, 3 … in reading order, across and down), and a
// clue list beside it shows every clue with its number, the current word's clue marked: the word
// belongs to the place whose clue it answers. Frame k offers word k: its piece waits beside the
// grid, laid like its place (across or down), and is tested against its own place only; a drop
// on another place is a miss whose note names that place's clue. A hit plays the advance delay and
// the correct feedback, shows the word in the grid and steps the rating counter; the piece stays
// where it was released and cannot be dragged again. A miss puts the piece back at its start with
// the wrong-choice sound. The frame after the last word closes the puzzle, or is where it rests.
//
//   ClipDefPtr puzzle = kit::word_cross_puzzle({.activity = word_cross_activity(),
//       .bank = &content::word_cross_bank("level5_word_cross"), .piece = ..., .place = ...}).build();
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/content.h"
#include "quiz/activity.h"

namespace rq::kit {

struct WordCross {
    Activity activity{};  // its node's name, question number, rating counter and star record
    const content::WordCross* bank = nullptr;  // the words, in the order they are offered
    int level = 0;                             // accent colour
    std::string back_control{};                // on every frame, armed on frame 1
    std::function<std::string(int)> piece{};   // instance name of word k's piece (k from 1)
    std::function<std::string(int)> place{};   // instance name of word k's place
    bool end_closes = true;    // the frame after the last word closes the puzzle; else it rests there
    bool counts_words = true;  // the question number steps on entering words 2 and on
    std::array<int, 3> rating_star_frames{};  // of the activity's rating counter, stepped by each hit
    // On words 2 and on: the next word at once, unless a hit is already moving on; empty for none.
    std::string skip_control{};
    bool shows_word_number = false;  // "Word k of N" in the puzzle itself
    // The help of the hint line, the wrong press on the grid and "Show me": on word 1 only, or on
    // every word; named as `help_names` says. Off when help_clip is empty.
    std::string help_clip{};
    bool help_on_every_word = false;
    std::function<void(ClipBuilder&)> add_children{};        // the level's own children, under the words
    std::function<void(Clip& puzzle, int word)> on_enter{};  // after the shared steps of entering word k
    std::function<void(Clip& puzzle, int word)> on_hit{};    // after the shared steps of word k's hit
};

// Where the puzzle's screen puts things, in design px: the grid at the top left, the waiting word
// under it (a word across) or beside it (a word down), the clue list on a card to the right.
struct WordCrossLayout {
    float cell = 0;     // side of a grid square
    art::Rect grid;     // the grid's squares
    art::Rect across;   // where a word across waits
    art::Rect down;     // where a word down waits
    art::Rect card;     // the clue card
    art::Rect heading;  // its top row: the two pages' tabs
    art::Rect clues;    // the clue list
    art::Rect note;     // under the grid: a line of help, or the miss note
    art::Rect control;  // the top right of the card, for one control
    art::Rect footer;   // the foot of the card, for one line

    art::Rect place(const content::CrossWord& w) const;                // the word's squares
    std::pair<float, float> start(const content::CrossWord& w) const;  // its piece's origin
};

WordCrossLayout word_cross_layout(const content::WordCross& bank);

// Each word's number in the grid, in the bank's order: the squares where words begin are
// numbered 1, 2, 3 … in reading order, and an across and a down word may share one.
std::vector<int> word_numbers(const content::WordCross& bank);
// "4 Down", "1 Across".
std::string clue_name(const content::CrossWord& w, int number);

// The help of word `w`: a clip that rests with a line of help in `lay.note`; played from frame 2
// (a wrong press on the grid) it flashes the word red, and from `help_show_frame` ("Show me") a
// ghost of the word glides to its place and waits there.
inline constexpr int help_show_frame = 5;
ClipDefPtr word_help(const std::string& name, const content::CrossWord& w, const WordCrossLayout& lay,
                     int level);

// The word as letter tiles laid like its place, from its first tile at the origin.
art::Look word_tiles(const content::CrossWord& w, float cell, int level);

// The names of the shared children that show each word in the grid once it has hit.
std::string grid_word_name(int word);

// The puzzle node's builder with its frames, actions and shared children.
ClipBuilder word_cross_puzzle(const WordCross& w);

}  // namespace rq::kit
