#include "shell/store_notes.h"

namespace rq {

std::string_view store_note_label(StoreNotice notice) {
    switch (notice) {
        case StoreNotice::NotSaved: return "notsaved";
        case StoreNotice::NotSavedDiskFull: return "notsaveddiskfull";
        case StoreNotice::SavedAgain: return "savedagain";
        case StoreNotice::SomeUnread: return "someunread";
    }
    return "notsaved";
}

std::string_view store_note_text(StoreNotice notice) {
    switch (notice) {
        case StoreNotice::NotSaved: return "Progress is not being saved";
        case StoreNotice::NotSavedDiskFull: return "Disk full: progress is not being saved";
        case StoreNotice::SavedAgain: return "Progress is being saved again";
        case StoreNotice::SomeUnread: return "Some progress could not be read";
    }
    return "";
}

}  // namespace rq
