#include "game/nav.h"

#include <string>

namespace rq {

void banner(Clip& from, std::string_view label) {
    at(from, "banartext").go_to_and_stop(label);
}

void play_sound(Clip& from, std::string_view sound_node) {
    at(from, std::string("soundquiz.") + std::string(sound_node)).play();
}

void show_toast(Clip& from, std::string_view message) {
    at(from, "banartext.toast").go_to_and_play(message);
    click(from);
}

void request_connectivity_check(Clip& from) {
    at(from, "internetconnction").play();
}

}  // namespace rq
