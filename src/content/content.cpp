/*
 * Joins a sentence's static texts and its blanks by turns into a new string for each step.
 */
#include "content/content.h"

#include <algorithm>

namespace rq::content {

std::string Sentence::shown(std::size_t filled, std::string_view gap) const {
    filled = std::min(filled, blanks.size());
    std::string out;
    for (std::size_t i = 0; i < blanks.size(); ++i) {
        if (i < texts.size()) out += texts[i];
        out += i < filled ? blanks[i].right : gap;
    }
    // Adds the closing text, when there is one.
    if (blanks.size() < texts.size()) out += texts[blanks.size()];
    return out;
}

}  // namespace rq::content
