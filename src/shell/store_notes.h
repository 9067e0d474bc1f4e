// The passing notes that tell the player what the progress store said (StoreNotice): shown over
// the title as the other notes are, and announced for screen readers.
#pragma once

#include <string_view>

#include "game/services.h"

namespace rq {

// The note's message on banartext.toast, and its words.
std::string_view store_note_label(StoreNotice notice);
std::string_view store_note_text(StoreNotice notice);

}  // namespace rq
