/*
 * Builds display strings from stored text: one routine swaps named placeholders for values, the
 * other joins a sentence's pieces with right words or gaps.
 */
#include "content/content.h"

#include <algorithm>
#include <cassert>

namespace rq::content {

std::string fill(std::string_view text, std::initializer_list<Value> values) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t end = text[i] == '{' ? text.find('}', i) : std::string_view::npos;
        // Ordinary characters land here, and so does an opening brace that is never closed, which
        // is copied as it stands.
        if (end == std::string_view::npos) {
            out += text[i];
            continue;
        }
        const std::string_view name = text.substr(i + 1, end - i - 1);
        const Value* v =
            std::find_if(values.begin(), values.end(), [&](const Value& x) { return x.name == name; });
        assert(v != values.end() && "a placeholder of the text was not given");
        if (v != values.end()) out += v->value;
        // Resumes after the closing brace. Inserted values are not scanned again, so braces inside
        // one stay literal.
        i = end;
    }
    return out;
}

std::string Sentence::shown(std::size_t filled, std::string_view gap) const {
    filled = std::min(filled, blanks.size());
    std::string out;
    // With two blanks and filled 1 this gives texts[0], the first right word, texts[1], the gap,
    // then texts[2] below.
    for (std::size_t i = 0; i < blanks.size(); ++i) {
        if (i < texts.size()) out += texts[i];
        out += i < filled ? blanks[i].right : gap;
    }
    if (blanks.size() < texts.size()) out += texts[blanks.size()];
    return out;
}

}  // namespace rq::content
