// A level's stage menu: a heading over a row of activity cards, each card a control with a
// picture of its activity, its name, a line about it and its star record.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "levels/levels.h"
#include "quiz/activity.h"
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

// An activity's node: what builds it (it is built when first opened), or the node built.
struct NodeMaker {
    NodeMaker() = default;
    NodeMaker(ClipDefPtr (*make)()) : make(make) {}
    NodeMaker(ClipDefPtr built) : make([built] { return built; }) {}
    std::function<ClipDefPtr()> make;
};

// A card on a stage menu: the activity it opens, shown by its picture, name and a line about it,
// with the activity's star record. A card with no activity yet says "Coming soon" and names its
// button (and any star record it carries) itself.
struct Card {
    const kit::Activity* activity = nullptr;  // what a tap opens; null for none yet
    NodeMaker node{};                         // the activity's node; with `activity` only
    std::string title;
    std::string blurb;
    Picture picture = Picture::MultipleChoice;
    std::string button{};  // with no activity: the card's instance name
    std::string star{};    // with no activity: its star record's instance name; empty for none
};

// A level's stage menu: a heading over a row of one to three cards, and its back control to the
// levels menu. Its frame 1 arms each card and the back control.
struct StageMenu {
    std::string heading;
    std::string subtitle;
    std::string back_control;  // instance name
    std::vector<Card> cards;
    // A question number that leaving for the levels menu also sends to frame 1; empty for none.
    std::string leaving_clears{};
};

// The level's node: a screen over the menus beneath it (which stay visible), on the level's
// background; its stage menu comes first, then each card's activity node, hidden, and made when
// first reached (a path to it, as its card's tap opens it). The stage menu gets the
// time-up notice when one of its activities has a countdown. The menu's back control shows the
// levels menu, hides the level node, clicks, sends the banner to "Electrochemistry" and requests a
// connectivity check. The results card learns from it where its controls lead (the menu's cards in
// their order).
ClipDefPtr level_node(const Level& level, const StageMenu& menu);

}  // namespace rq::levels
