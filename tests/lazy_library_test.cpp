// The libraries the desktop program opens on first use: each opens by the soname the build found,
// and one that is missing says why and finds nothing, so the adapters take their failure paths.
#include "platform/desktop/lazy_library.h"

#include <gtest/gtest.h>

#include <string>

namespace rq::lazy {
namespace {

TEST(LazyLibrary, EachOpensBySonameAndFindsItsFunctions) {
    struct Case {
        Library& library;
        const char* function;
    };
    for (const Case& c : {Case{curl(), "curl_multi_poll"}, Case{image(), "IMG_LoadGIF_RW"},
                          Case{mixer(), "Mix_OpenAudioDevice"}, Case{vorbisfile(), "ov_open_callbacks"}}) {
        SCOPED_TRACE(c.library.soname());
        ASSERT_TRUE(c.library.open()) << c.library.error();
        EXPECT_EQ(c.library.error(), "");
        void (*stand_in)() = nullptr;
        EXPECT_NE(c.library.find(stand_in, c.function), nullptr);
        EXPECT_EQ(c.library.find(stand_in, "rq_no_such_function"), nullptr);
    }
}

TEST(LazyLibrary, OneThatIsMissingSaysWhyAndFindsNothing) {
    Library missing("librq-no-such-library.so.0");
    EXPECT_FALSE(missing.open());
    EXPECT_NE(missing.error().find("librq-no-such-library.so.0"), std::string::npos) << missing.error();
    void (*stand_in)() = nullptr;
    EXPECT_EQ(missing.find(stand_in, "anything"), nullptr);
}

}  // namespace
}  // namespace rq::lazy
