// The word-cross puzzle: the words of a crossword offered one per frame, each dragged with the
// drag step onto its own place in the grid.
//
// Frame k offers word k: its piece waits beside the grid under its clue, laid like its place
// (across or down), and is tested against its own place only. A hit plays the advance delay and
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
    std::function<void(ClipBuilder&)> add_children{};        // the level's own children, under the words
    std::function<void(Clip& puzzle, int word)> on_enter{};  // after the shared steps of entering word k
    std::function<void(Clip& puzzle, int word)> on_hit{};    // after the shared steps of word k's hit
};

// Where the puzzle's screen puts things, in design px: the grid on the left, the clue and the
// waiting word on a card to its right.
struct WordCrossLayout {
    float cell = 0;     // side of a grid square
    art::Rect grid;     // the grid's squares
    art::Rect card;     // the clue card
    art::Rect clue;     // the clue's text
    art::Rect tray;     // where the word waits
    art::Rect note;     // the bottom left of the tray, below a word across, for a line of help
    art::Rect control;  // the bottom right of the tray, for one control

    art::Rect place(const content::CrossWord& w) const;                // the word's squares
    std::pair<float, float> start(const content::CrossWord& w) const;  // its piece's origin
};

WordCrossLayout word_cross_layout(const content::WordCross& bank);

// The word as letter tiles laid like its place, from its first tile at the origin.
art::Look word_tiles(const content::CrossWord& w, float cell, int level);

// The names of the shared children that show each word in the grid once it has hit.
std::string grid_word_name(int word);

// The puzzle node's builder with its frames, actions and shared children.
ClipBuilder word_cross_puzzle(const WordCross& w);

}  // namespace rq::kit
