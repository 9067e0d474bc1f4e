/*
 * Moves shared nodes of the root scene, found by path from whichever clip asks, so a caller needs
 * no pointer to the banner, sounds, music or notes. Where a path finds nothing, the Ref is empty
 * and the move does nothing.
 */
#include "game/nav.h"

#include <string>

#include "content/content.h"
#include "game/paths.h"

namespace rq {

void banner(Clip& from, std::string_view label) {
    at(from, paths::banner).go_to_and_stop(label);
}

void play_sound(Clip& from, std::string_view sound_node) {
    at(from, std::string(paths::sounds) + "." + std::string(sound_node)).play();
}

void announce_answer(Clip& from, bool correct) {
    const auto& says = content::texts::answer_feedback();
    announce(services(from), std::string(correct ? says.correct : says.wrong));
}

void show_toast(Clip& from, std::string_view message) {
    show_note(from, message);
    click(from);
}

void show_note(Clip& from, std::string_view message) {
    at(from, paths::results_card).go_to_and_stop(1);  // a note replaces the results card in its place
    // The message picks a label in the toast clip; it is not the wording shown.
    at(from, paths::toast).go_to_and_play(message);
}

void request_connectivity_check(Clip& from) {
    at(from, paths::connectivity).play();
}

void music_normal(Clip& from) {
    at(from, paths::music_normal).play();
    at(from, paths::music_lowered).stop();
}

void music_lowered(Clip& from) {
    at(from, paths::music_normal).stop();
    at(from, paths::music_lowered).play();
}

}  // namespace rq
