// Sounds asked for before the audio device opens: those still on reach it when it does, in the
// order they were started, once each; those stopped meanwhile never do.
#include "platform/desktop/deferred_audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rq {
namespace {

struct Recorder : Audio {
    std::vector<std::string> calls;
    void sound_start(const std::string& name, bool loops) override {
        calls.push_back("start " + name + (loops ? " loop" : ""));
    }
    void sound_stop(const std::string& name) override { calls.push_back("stop " + name); }
};

TEST(DeferredAudio, HandsOverWhatIsStillOnThenPassesEverythingThrough) {
    DeferredAudio audio;
    Recorder device;
    audio.sound_start("music", true);
    audio.sound_start("click", false);
    audio.sound_start("narration", false);
    audio.sound_stop("click");
    audio.sound_start("music-low", true);
    audio.sound_stop("music");
    audio.sound_start("music", true);  // on again: now after music-low
    EXPECT_TRUE(device.calls.empty());
    EXPECT_FALSE(audio.attached());

    audio.attach(device);
    EXPECT_TRUE(audio.attached());
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"start narration", "start music-low loop", "start music loop"}));

    audio.sound_stop("music");
    audio.sound_start("click", false);
    EXPECT_EQ(device.calls.back(), "start click");
    EXPECT_EQ(device.calls.size(), 5u);
}

}  // namespace
}  // namespace rq
