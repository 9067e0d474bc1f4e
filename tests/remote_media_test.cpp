// The promotional item's loader against servers on 127.0.0.1 started by the test, with a
// certificate made for the run as the only CA: good pictures arrive and the panel shows them;
// hostile, broken and plain servers end with no item, within their time bound and in bounded memory.
#include "platform/desktop/remote_media.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/fakes.h"
#include "platform/desktop/render.h"
#include "shell/game.h"
#include "support/promo_site.h"
#include "ui/ui.h"

namespace rq {
namespace testing {
// GoogleTest looks this up through the namespace of its argument, so it has to stand in
// rq::testing beside Case. With it, a failing parameter is printed by name and not as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}
}  // namespace testing

namespace {

using namespace std::chrono_literals;
using testing::body;
using testing::Case;
using testing::Connection;
using testing::Server;
using testing::Site;

// The leading :: matters: inside rq, plain testing means rq::testing, the support code, and not
// GoogleTest.
class Refused : public ::testing::TestWithParam<Case> {};

// Each case supplies the address to load, the time bound, a piece of the expected error and, where
// it matters, the server that must see no connection.
TEST_P(Refused, EndsWithNoItemInItsTimeAndBoundedMemory) {
    const Case& c = GetParam();
    Site site;
    const std::string url = c.url(site);
    // The bodies are built before `peak` starts, so that making them is not counted as growth
    // during the load.
    testing::make_every_body();
    testing::PeakMemory peak;
    bool arrived = false;
    {
        // The loader lives in an inner block, so it is already destroyed when `arrived` and the
        // memory are checked; a callback made while closing would be caught too.
        RemoteMedia media(site.limits());
        media.load(url, [&](MediaItem) { arrived = true; });
        ASSERT_TRUE(media.wait(c.bound)) << "still loading after " << c.bound.count() << " ms";
        media.deliver();
        RemoteMedia::Report r = media.report();
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_LE(r.body_bytes, site.limits().body_bytes);
    }
    EXPECT_FALSE(arrived);
    // The bound is 64 * 2^20 = 67,108,864 bytes; the message divides by 1024 to show KB.
    EXPECT_LT(peak.grown(), 64l << 20) << "peak grew by " << peak.grown() / 1024 << " KB";
    // The std::string on the right makes this a comparison of text even where the left side is a
    // plain char pointer.
    if (c.untouched == std::string("http")) {
        EXPECT_EQ(site.http.connections(), 0);
    } else if (c.untouched == std::string("https")) {
        EXPECT_EQ(site.https.connections(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Loader, Refused, ::testing::ValuesIn(testing::hostile_cases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(Loader, RefusesAnUntrustedCertificateAndOneForAnotherName) {
    testing::Certificate trusted, stranger, other_name("127.0.0.1", "promo.invalid");
    auto serve = [](Connection& c) { c.send(testing::response(body("good.png"))); };
    Server untrusted(Server::Kind::Https, serve, &stranger);
    Server misnamed(Server::Kind::Https, serve, &other_name);
    // The reference member lets a const Try call the server without copying it.
    struct Try {
        Server& server;
        std::string ca;
        const char* error;
    };
    // The misnamed server's certificate is trusted; only its name is wrong.
    for (const Try& t :
         {Try{untrusted, trusted.pem_file(), "SSL peer certificate or SSH remote key was not OK"},
          Try{misnamed, other_name.pem_file(), "SSL peer certificate or SSH remote key was not OK"}}) {
        // A fresh loader for each try, so that the error read below belongs to this server and
        // this CA alone.
        RemoteMedia::Limits limits;
        limits.ca_file = t.ca;
        RemoteMedia media(limits);
        bool arrived = false;
        media.load(t.server.url("/good.png"), [&](MediaItem) { arrived = true; });
        // A failed handshake also ends the load, so wait() has to succeed here; the refusal shows
        // in the report.
        ASSERT_TRUE(media.wait(5s));
        media.deliver();
        EXPECT_FALSE(arrived);
        EXPECT_NE(media.report().error.find(t.error), std::string::npos) << media.report().error;
    }
}

TEST(Loader, AServerThatNeverShakesHandsIsLeftAfterTheConnectTimeOut) {
    Server silent(Server::Kind::NoHandshake, nullptr);
    RemoteMedia::Limits limits;
    limits.connect = 1s;  // the default's 5 s, shortened so that the test does not wait them out
    RemoteMedia media(limits);
    media.load(silent.url("/good.png"), [](MediaItem) { ADD_FAILURE() << "an item from a silent server"; });
    EXPECT_FALSE(media.report().finished) << "load() does not wait for the network";
    ASSERT_TRUE(media.wait(4s));
    RemoteMedia::Report r = media.report();
    EXPECT_NE(r.error.find("Timeout was reached"), std::string::npos) << r.error;
    // Together with the 4 s wait above this brackets the end: not before the time-out of 1 s, less
    // 100 ms of slack, and not long after it.
    EXPECT_GE(r.took, 900ms);
}

TEST(Loader, ClosingDuringAFetchEndsItAtOnceAndCallsNothingBack) {
    Site site;
    // Held by pointer so that the destructor can be run, and timed, at a chosen moment.
    auto media = std::make_unique<RemoteMedia>(site.limits());
    media->load(site.https.url("/trickle"), [](MediaItem) { ADD_FAILURE() << "called back after closing"; });
    // Gives the worker time to be in the middle of the slow body before the loader is closed.
    std::this_thread::sleep_for(300ms);
    const auto before = std::chrono::steady_clock::now();
    media.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s) << "the worker was woken, not waited for";
}

// [SECTION] Good pictures, shown by the panel

struct Shown {
    const char* path;
    int width, height, frames;
    // The length of this list sets how many animation frames the test looks at.
    std::vector<std::array<int, 3>> colours;  // at the panel's centre, one a frame
};

void PrintTo(const Shown& s, std::ostream* os) {
    *os << s.path;
}

class Arrives : public ::testing::TestWithParam<Shown> {};

// At 1280x720 one design unit is one pixel, so the centre of the layout's rectangle serves
// directly as a pixel index.
std::array<int, 3> centre_of_panel(Stage& stage) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 720);
    cairo_t* cr = cairo_create(s);
    Renderer().draw(stage, cr, 1280, 720);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const art::Rect p = ui::layout::promo;
    // The stride is in bytes, so the row is found on the byte pointer before the cast to 32-bit
    // pixels.
    const auto* row = cairo_image_surface_get_data(s) + int(p.cy()) * cairo_image_surface_get_stride(s);
    uint32_t px = reinterpret_cast<const uint32_t*>(row)[int(p.cx())];
    cairo_surface_destroy(s);
    return {int(px >> 16 & 0xff), int(px >> 8 & 0xff), int(px & 0xff)};
}

// The test doesn't call load() itself: the game gets the loader and the address through its
// services and has to ask for the item on its own.
TEST_P(Arrives, AndThePanelShowsIt) {
    const Shown& want = GetParam();
    Site site;
    // Declared before the game, hence destroyed after it, so the pointer in the services stays
    // valid for the game's whole life.
    RemoteMedia media(site.limits());
    FakePlatform fakes;
    Services services = fakes.services();
    services.media = &media;
    services.promo_content_url = site.https.url(want.path);
    Game game(services);
    game.launch();
    for (int i = 0; i < 19; ++i) game.tick();
    ASSERT_TRUE(media.wait(5s));
    ASSERT_EQ(media.report().error, "");
    for (int i = 0; i < 10; ++i) game.tick();  // the panel rests before the item is handed over
    media.deliver();
    Clip* item = game.stage().find("adsn.promoitem");
    ASSERT_NE(item, nullptr);
    for (size_t f = 0; f < want.colours.size(); ++f) {
        std::array<int, 3> got = centre_of_panel(game.stage());
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[size_t(k)], want.colours[f][size_t(k)], 8) << "frame " << f << " channel " << k;
        for (int t = 0; t < 3; ++t) game.tick();  // 100 ms a frame is 2 ticks; 3 land in the next
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loader, Arrives,
    ::testing::Values(Shown{"/good.png", 30, 10, 1, {{240, 140, 20}}},
                      Shown{"/good.jpg", 40, 20, 1, {{20, 160, 150}}},
                      Shown{"/good.gif", 8, 4, 2, {{0xE0, 0x20, 0x20}, {0x20, 0x40, 0xE0}}},
                      Shown{"/hop/3", 30, 10, 1, {{240, 140, 20}}}),
    [](const ::testing::TestParamInfo<Shown>& i) {
        // Test names may hold only letters, digits and underscores: "/good.png" loses its slash
        // and becomes "good_png", and "/hop/3" becomes "hop_3". The cast to unsigned char is
        // needed because isalnum is undefined for negative values.
        std::string n = i.param.path + 1;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
}  // namespace rq
