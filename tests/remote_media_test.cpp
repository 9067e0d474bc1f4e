// The promotional item's loader against servers on 127.0.0.1 started by the test, with a
// certificate made for the run as the only CA: good pictures arrive and the panel shows them;
// hostile, broken and plain servers end with no item, within their time bound and in bounded memory.
#include "platform/desktop/remote_media.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "adapter_test_util.h"
#include "media_samples.h"
#include "platform/desktop/render.h"
#include "platform/fakes.h"
#include "shell/game.h"
#include "support/loopback_https.h"
#include "ui/ui.h"

namespace rq {
namespace {

using namespace std::chrono_literals;
using testing::Connection;
using testing::Server;

std::vector<unsigned char> solid_rgba(int w, int h, std::vector<unsigned char> px) {
    std::vector<unsigned char> out;
    for (int i = 0; i < w * h; ++i) out.insert(out.end(), px.begin(), px.end());
    return out;
}

// Every picture the site serves, made when first asked for.
std::string body(const std::string& name) {
    static std::map<std::string, std::string> made;
    auto found = made.find(name);
    if (found != made.end()) return found->second;
    std::string b;
    if (name == "good.png") b = samples::png(30, 10, solid_rgba(30, 10, {240, 140, 20, 255}));
    if (name == "good.jpg") b = samples::jpeg(40, 20, 20, 160, 150);
    if (name == "good.gif") {
        std::vector<samples::GifFrame> frames = {{0, 0, 8, 4, std::vector<unsigned char>(32, 0), 10},
                                                 {0, 0, 8, 4, std::vector<unsigned char>(32, 1), 10}};
        b = samples::gif(8, 4, {0xE02020, 0x2040E0}, frames);
    }
    if (name == "bomb.png") b = samples::png(8000, 8000);
    if (name == "wide.gif") {
        samples::GifFrame f;
        f.w = f.h = 50000;
        f.coded = 16;
        b = samples::gif(50000, 50000, {}, {f});
    }
    if (name == "frames.gif") b = samples::gif(1, 1, {}, std::vector<samples::GifFrame>(10000));
    return made[name] = b;
}

// Keeps sending `chunk` until the client goes.
void stream(Connection& c, const std::string& chunk) {
    while (c.send(chunk)) {
    }
}

// One https site with every behaviour, a plain http site, and a file on disk to be redirected to.
struct Site {
    testing::TempDir dir;
    testing::Certificate certificate;
    std::string file_png = dir / "good.png";
    Server http{Server::Kind::Http, [](Connection& c) { c.send(testing::response(body("good.png"))); }};
    Server https{Server::Kind::Https, [this](Connection& c) { answer(c); }, &certificate};

    Site() { testing::spit(file_png, body("good.png")); }

    void answer(Connection& c) {
        const std::string& p = c.path();
        const std::string name = p.substr(1);
        if (name == "good.png" || name == "bomb.png") return void(c.send(testing::response(body(name))));
        if (name == "good.jpg") return void(c.send(testing::response(body(name), "image/jpeg")));
        if (name == "good.gif" || name == "wide.gif" || name == "frames.gif")
            return void(c.send(testing::response(body(name), "image/gif")));
        if (name == "page.html")
            return void(
                c.send(testing::response("<!doctype html><title>promo</title><img src=x>", "image/png")));
        if (name == "script.js")
            return void(c.send(testing::response("alert(document.cookie)", "image/png")));
        if (name == "missing") return void(c.send(testing::response(body("good.png"), "image/png", 404)));
        if (name == "to-http") return void(c.send(testing::redirect(http.url("/good.png"))));
        if (name == "to-file") return void(c.send(testing::redirect("file://" + file_png)));
        if (p.rfind("/hop/", 0) == 0) {
            int left = std::stoi(p.substr(5));
            return void(c.send(left ? testing::redirect("/hop/" + std::to_string(left - 1))
                                    : testing::response(body("good.png"))));
        }
        if (name == "says-less") {
            // Says 40 bytes, then sends a whole picture and goes on for ever.
            c.send("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 40\r\n\r\n" +
                   body("good.png"));
            return stream(c, std::string(1 << 16, 'x'));
        }
        if (name == "says-more") {
            // Says 100 KB, sends a picture's first half and hangs up.
            const std::string png = body("good.png");
            c.send("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000\r\n\r\n" +
                   png.substr(0, png.size() / 2));
            return;
        }
        if (name == "huge-length") {
            c.send("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 104857600\r\n\r\n");
            return stream(c, std::string(1 << 16, 'x'));
        }
        if (name == "endless") {
            c.send("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n" +
                   body("good.png"));
            return stream(c, std::string(1 << 16, '\0'));
        }
        if (name == "endless-headers") {
            c.send("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n");
            return stream(c, "X-Padding: " + std::string(1000, 'a') + "\r\n");
        }
        if (name == "trickle") {
            c.send("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 1000\r\n\r\n");
            for (char b : body("good.png")) {
                if (!c.send(std::string(1, b))) return;
                for (int i = 0; i < 20 && !c.stopping(); ++i) std::this_thread::sleep_for(50ms);
            }
            return;
        }
        c.send(testing::response("", "text/plain", 404));
    }

    RemoteMedia::Limits limits() const {
        RemoteMedia::Limits l;
        l.ca_file = certificate.pem_file();
        return l;
    }
};

// [SECTION] Hostile, broken and refused

struct Case {
    const char* name;
    std::function<std::string(Site&)> url;
    const char* error;                     // a part of the reason the load ended without an item
    std::chrono::milliseconds bound = 5s;  // it ends within this
    const char* untouched = "";            // "http" or "https": a server that sees no connection
};

const Case cases[] = {
    {"SaysLessThanItSends", [](Site& s) { return s.https.url("/says-less"); }, "decoder: "},
    {"SaysMoreThanItSends", [](Site& s) { return s.https.url("/says-more"); }, "Transferred a partial file"},
    {"ClaimsAHugeContentLength", [](Site& s) { return s.https.url("/huge-length"); },
     "Maximum file size exceeded"},
    {"StreamsForever", [](Site& s) { return s.https.url("/endless"); }, "a body past its cap"},
    {"SendsHeadersForever", [](Site& s) { return s.https.url("/endless-headers"); },
     "headers past their cap"},
    {"TricklesAByteASecond", [](Site& s) { return s.https.url("/trickle"); }, "Timeout was reached", 17s},
    {"RedirectsToHttp", [](Site& s) { return s.https.url("/to-http"); }, "not supported", 5s, "http"},
    {"RedirectsToAFile", [](Site& s) { return s.https.url("/to-file"); }, "not supported"},
    {"RedirectsFourTimes", [](Site& s) { return s.https.url("/hop/4"); }, "Number of redirects hit maximum"},
    {"ServesADecompressionBomb", [](Site& s) { return s.https.url("/bomb.png"); }, "too large: 8000x8000"},
    {"Serves50000By50000", [](Site& s) { return s.https.url("/wide.gif"); }, "too large: 50000x50000"},
    {"Serves10000GifFrames", [](Site& s) { return s.https.url("/frames.gif"); }, "too many frames: 10000"},
    {"ServesHtml", [](Site& s) { return s.https.url("/page.html"); }, "not a PNG, JPEG or GIF"},
    {"ServesAScript", [](Site& s) { return s.https.url("/script.js"); }, "not a PNG, JPEG or GIF"},
    {"AnswersWithAnError", [](Site& s) { return s.https.url("/missing"); }, "HTTP response code said error"},
    {"PlainHttp", [](Site& s) { return s.http.url("/good.png"); }, "not supported", 5s, "http"},
    {"AddressWithCredentials",
     [](Site& s) { return "https://user:secret@127.0.0.1:" + std::to_string(s.https.port()) + "/good.png"; },
     "an address holding credentials", 5s, "https"},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Refused : public ::testing::TestWithParam<Case> {};

TEST_P(Refused, EndsWithNoItemInItsTimeAndBoundedMemory) {
    const Case& c = GetParam();
    Site site;
    const std::string url = c.url(site);
    body("good.png");  // made before the peak is taken, like any picture the site serves
    testing::PeakMemory peak;
    bool arrived = false;
    {
        RemoteMedia media(site.limits());
        media.load(url, [&](MediaItem) { arrived = true; });
        ASSERT_TRUE(media.wait(c.bound)) << "still loading after " << c.bound.count() << " ms";
        media.deliver();
        RemoteMedia::Report r = media.report();
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_LE(r.body_bytes, site.limits().body_bytes);
    }
    EXPECT_FALSE(arrived);
    EXPECT_LT(peak.grown(), 64l << 20) << "peak grew by " << peak.grown() / 1024 << " KB";
    if (c.untouched == std::string("http")) {
        EXPECT_EQ(site.http.connections(), 0);
    } else if (c.untouched == std::string("https")) {
        EXPECT_EQ(site.https.connections(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Loader, Refused, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(Loader, RefusesAnUntrustedCertificateAndOneForAnotherName) {
    testing::Certificate trusted, stranger, other_name("127.0.0.1", "promo.invalid");
    auto serve = [](Connection& c) { c.send(testing::response(body("good.png"))); };
    Server untrusted(Server::Kind::Https, serve, &stranger);
    Server misnamed(Server::Kind::Https, serve, &other_name);
    struct Try {
        Server& server;
        std::string ca;
        const char* error;
    };
    // The misnamed server's certificate is trusted; only its name is wrong.
    for (const Try& t :
         {Try{untrusted, trusted.pem_file(), "SSL peer certificate or SSH remote key was not OK"},
          Try{misnamed, other_name.pem_file(), "SSL peer certificate or SSH remote key was not OK"}}) {
        RemoteMedia::Limits limits;
        limits.ca_file = t.ca;
        RemoteMedia media(limits);
        bool arrived = false;
        media.load(t.server.url("/good.png"), [&](MediaItem) { arrived = true; });
        ASSERT_TRUE(media.wait(5s));
        media.deliver();
        EXPECT_FALSE(arrived);
        EXPECT_NE(media.report().error.find(t.error), std::string::npos) << media.report().error;
    }
}

TEST(Loader, AServerThatNeverShakesHandsIsLeftAfterTheConnectTimeOut) {
    Server silent(Server::Kind::NoHandshake, nullptr);
    RemoteMedia media;
    media.load(silent.url("/good.png"), [](MediaItem) { ADD_FAILURE() << "an item from a silent server"; });
    EXPECT_FALSE(media.report().finished) << "load() does not wait for the network";
    ASSERT_TRUE(media.wait(8s));
    RemoteMedia::Report r = media.report();
    EXPECT_NE(r.error.find("Timeout was reached"), std::string::npos) << r.error;
    EXPECT_GE(r.took, 4900ms);
}

TEST(Loader, ClosingDuringAFetchEndsItAtOnceAndCallsNothingBack) {
    Site site;
    auto media = std::make_unique<RemoteMedia>(site.limits());
    media->load(site.https.url("/trickle"), [](MediaItem) { ADD_FAILURE() << "called back after closing"; });
    std::this_thread::sleep_for(300ms);
    const auto before = std::chrono::steady_clock::now();
    media.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s) << "the worker was woken, not waited for";
}

// [SECTION] Good pictures, shown by the panel

struct Shown {
    const char* path;
    int width, height, frames;
    std::vector<std::array<int, 3>> colours;  // at the panel's centre, one a frame
};

void PrintTo(const Shown& s, std::ostream* os) {
    *os << s.path;
}

class Arrives : public ::testing::TestWithParam<Shown> {};

std::array<int, 3> centre_of_panel(Stage& stage) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 720);
    cairo_t* cr = cairo_create(s);
    Renderer().draw(stage, cr, 1280, 720);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const art::Rect p = ui::layout::promo;
    const auto* row = cairo_image_surface_get_data(s) + int(p.cy()) * cairo_image_surface_get_stride(s);
    uint32_t px = reinterpret_cast<const uint32_t*>(row)[int(p.cx())];
    cairo_surface_destroy(s);
    return {int(px >> 16 & 0xff), int(px >> 8 & 0xff), int(px & 0xff)};
}

TEST_P(Arrives, AndThePanelShowsIt) {
    const Shown& want = GetParam();
    Site site;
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
        std::string n = i.param.path + 1;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
}  // namespace rq
