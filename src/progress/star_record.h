// Star records: a clip of 4 frames (frame k = k - 1 stars) bound to one stored property.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "runtime/scene.h"

namespace rq {

struct StarRecord {
    std::string record;                 // the store record's name
    std::string property;               // its one property
    std::array<std::string, 4> values;  // the value of frames 1..4
    std::string level_button;           // path of the level button stepped at 3 stars
};

// The ten star records, by the star record node's instance name.
const StarRecord& star_record(std::string_view node_name);

// Every star record, in the order of their node names.
std::vector<const StarRecord*> star_records();

// The star record a live clip shows, or null when the clip is not a star record.
const StarRecord* star_record_shown_by(const Clip& clip);

// Frame 1 restores the stored rating, storing value 1 only when none of the four is stored; frames
// 2 to 4 store their value; frame 4 also steps the level button. Drawn as three stars on a badge centred on
// (cx, cy).
ClipDefPtr star_record_clip(const StarRecord& record, float cx = 0, float cy = 0, float star_radius = 14);

}  // namespace rq
