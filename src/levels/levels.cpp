/*
 * Finds a level's entry by its number, with compile-time checks that stop the build when the
 * shared list breaks the order the lookup counts on.
 */
#include "levels/levels.h"

#include <cassert>
#include <iterator>
#include <string_view>

#include "ui/ui.h"

namespace rq::levels {

namespace {

constexpr bool numbered_in_order() {
    for (size_t i = 0; i < std::size(list); ++i)
        if (list[i].number != static_cast<int>(i) + 1) return false;
    return true;
}

constexpr bool stage_inside_node() {
    for (const Level& l : list) {
        const std::string_view node = l.node, stage = l.stage;
        // The length test comes first, so the index stays in range and something must follow the
        // dot: for node "a", "a.b" passes while "a." and "ab.c" fail.
        if (stage.size() <= node.size() + 1 || !stage.starts_with(node) || stage[node.size()] != '.')
            return false;
    }
    return true;
}

static_assert(numbered_in_order(), "levels are numbered 1, 2, ... in the order of the list");
static_assert(stage_inside_node(), "a level's stage menu stands inside its node");
static_assert(std::size(list) == ui::accent_levels, "every level has its accent colour in ui::accent");

}  // namespace

const Level& level(int number) {
    assert(number >= 1 && number <= static_cast<int>(std::size(list)) && "no such level");
    // Level 1 is at index 0, which holds only because numbered_in_order() passed.
    return list[static_cast<size_t>(number - 1)];
}

}  // namespace rq::levels
