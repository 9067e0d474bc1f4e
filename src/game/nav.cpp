#include "game/nav.h"

#include <string>

namespace rq {

void banner(Clip& from, std::string_view label) {
    at(from, "banartext").go_to_and_stop(label);
}

void play_sound(Clip& from, std::string_view sound_node) {
    at(from, std::string("soundquiz.") + std::string(sound_node)).play();
}

void announce_answer(Clip& from, bool correct) {
    announce(services(from), correct ? "Correct" : "Wrong");
}

void show_toast(Clip& from, std::string_view message) {
    show_note(from, message);
    click(from);
}

void show_note(Clip& from, std::string_view message) {
    at(from, "banartext.results").go_to_and_stop(1);  // a note replaces the results card in its place
    at(from, "banartext.toast").go_to_and_play(message);
}

void request_connectivity_check(Clip& from) {
    at(from, "internetconnction").play();
}

namespace {
constexpr std::string_view normal_track = "soundbackground.soundup";
constexpr std::string_view lowered_track = "soundbackground.soundown";
}  // namespace

void music_normal(Clip& from) {
    at(from, normal_track).play();
    at(from, lowered_track).stop();
}

void music_lowered(Clip& from) {
    at(from, normal_track).stop();
    at(from, lowered_track).play();
}

}  // namespace rq
