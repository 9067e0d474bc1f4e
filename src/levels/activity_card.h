// The look of a level's stage menu: a heading over a row of activity cards, each card a control
// with a picture of its activity, its name, a line about it and its star record.
#pragma once

#include <string>
#include <vector>

#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq::levels {

enum class Picture {
    MultipleChoice,
    TrueFalse,
    FillBlank,
    VoltaCell,
    DaniellCell,
    Stopwatch,
    WordCross,
    TimedTrueFalse,
    HydrogenElectrode,
    DryCell
};

struct ActivityCard {
    ui::Rect face;
    std::string title;
    std::string blurb;
    Picture picture;
    int level = 0;             // accent colour
    bool coming_soon = false;  // no activity behind it yet
};

// The faces of `count` cards (1..3) side by side on a stage menu.
ui::Rect card_face(int index, int count);

// The stage menu's own look: the level's background, its heading and a line under it.
art::Look stage_menu_look(int level, std::string heading, std::string subtitle);

// An activity button: the card with its hit area on the face, holding the star record
// `star_name` of the record bound to that node name (none when empty).
ClipDefPtr activity_button(std::string kind, const ActivityCard& card, const std::string& star_name);

// Where a card's star record stands, for layouts that place it themselves.
float star_row_y(const ui::Rect& face);

struct Activity {
    std::string button;  // instance name of the activity button
    std::string star;    // instance name of its star record
    std::string title;
    std::string blurb;
    Picture picture;
    bool coming_soon = false;
};

// A stage menu `name` of one frame: its look and one card per activity, side by side. The
// level's logic adds its back control and frame action to the builder.
// A level node `name`: a screen over the menus beneath it (which stay visible), on the level's
// background, with its stage menu as the first child. The level adds its activities.
ClipBuilder level_node(std::string name, int level, std::string stage_name, ClipDefPtr stage);

ClipBuilder stage_menu(std::string name, int level, std::string heading, std::string subtitle,
                       const std::vector<Activity>& activities);

// The stage menu's back control `back_name` at the shared back position; its frame 1 action arms
// it: show the levels menu, hide `level_node`, click, banner "Electrochemistry", connectivity
// check (and clear quizNum30 on level 3).
void back_to_levels_menu(ClipBuilder& menu, const std::string& back_name, const std::string& level_node,
                         bool clears_quiz_num30 = false);

}  // namespace rq::levels
