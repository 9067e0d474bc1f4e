/*
 * Maps a store notice to a fixed label and to its words in the content's banner texts; a new
 * notice needs a case in both switches.
 */
#include "shell/store_notes.h"

#include "content/content.h"

namespace rq {

std::string_view store_note_label(StoreNotice notice) {
    switch (notice) {
        case StoreNotice::NotSaved: return "notsaved";
        case StoreNotice::NotSavedDiskFull: return "notsaveddiskfull";
        case StoreNotice::SavedAgain: return "savedagain";
        case StoreNotice::SomeUnread: return "someunread";
    }
    // A value outside the four cases is labelled like NotSaved.
    return "notsaved";
}

std::string_view store_note_text(StoreNotice notice) {
    const auto& says = content::texts::banner().notes;
    switch (notice) {
        case StoreNotice::NotSaved: return says.not_saved;
        case StoreNotice::NotSavedDiskFull: return says.not_saved_disk_full;
        case StoreNotice::SavedAgain: return says.saved_again;
        case StoreNotice::SomeUnread: return says.some_unread;
    }
    // Unlike the label, the words fall back to empty text.
    return "";
}

}  // namespace rq
