// The promotional item's site for the loader's tests and benchmark: an https server on 127.0.0.1
// with a certificate made for the run, serving good pictures and behaving in every hostile way the
// loader must survive, a plain http server, and a picture on disk to be redirected to.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "adapter_test_util.h"
#include "media_samples.h"
#include "platform/desktop/remote_media.h"
#include "support/loopback_https.h"

namespace rq::testing {

using namespace std::chrono_literals;

inline std::vector<unsigned char> solid_rgba(int w, int h, std::vector<unsigned char> px) {
    std::vector<unsigned char> out;
    for (int i = 0; i < w * h; ++i) out.insert(out.end(), px.begin(), px.end());
    return out;
}

// Every picture the site serves, made when first asked for.
inline std::string body(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::string> made;
    std::lock_guard lock(mutex);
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

// Makes every picture the site serves, so that none is made while a load is measured.
inline void make_every_body() {
    for (const char* name : {"good.png", "good.jpg", "good.gif", "bomb.png", "wide.gif", "frames.gif"})
        body(name);
}

// Keeps sending `chunk` until the client goes.
inline void stream(Connection& c, const std::string& chunk) {
    while (c.send(chunk)) {
    }
}

// One https site with every behaviour, a plain http site, and a file on disk to be redirected to.
struct Site {
    TempDir dir;
    Certificate certificate;
    std::string file_png = dir / "good.png";
    Server http{Server::Kind::Http, [](Connection& c) { c.send(response(body("good.png"))); }};
    Server https{Server::Kind::Https, [this](Connection& c) { answer(c); }, &certificate};

    Site() { spit(file_png, body("good.png")); }

    void answer(Connection& c) {
        const std::string& p = c.path();
        const std::string name = p.substr(1);
        if (name == "good.png" || name == "bomb.png") return void(c.send(response(body(name))));
        if (name == "good.jpg") return void(c.send(response(body(name), "image/jpeg")));
        if (name == "good.gif" || name == "wide.gif" || name == "frames.gif")
            return void(c.send(response(body(name), "image/gif")));
        if (name == "page.html")
            return void(c.send(response("<!doctype html><title>promo</title><img src=x>", "image/png")));
        if (name == "script.js") return void(c.send(response("alert(document.cookie)", "image/png")));
        if (name == "missing") return void(c.send(response(body("good.png"), "image/png", 404)));
        if (name == "to-http") return void(c.send(redirect(http.url("/good.png"))));
        if (name == "to-file") return void(c.send(redirect("file://" + file_png)));
        if (p.rfind("/hop/", 0) == 0) {
            int left = std::stoi(p.substr(5));
            return void(
                c.send(left ? redirect("/hop/" + std::to_string(left - 1)) : response(body("good.png"))));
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
        c.send(response("", "text/plain", 404));
    }

    // The loader's limits with this site's certificate, and time limits short enough that no test
    // waits long on one: a loopback load that works takes milliseconds.
    RemoteMedia::Limits limits() const {
        RemoteMedia::Limits l;
        l.ca_file = certificate.pem_file();
        l.connect = 1500ms;
        l.total = 2500ms;
        return l;
    }
};

// A load that must end with no item.
struct Case {
    const char* name;
    std::function<std::string(Site&)> url;
    const char* error;                     // a part of the reason the load ended without an item
    std::chrono::milliseconds bound = 5s;  // it ends within this
    const char* untouched = "";            // "http" or "https": a server that sees no connection
};

inline const Case hostile_cases[] = {
    {"SaysLessThanItSends", [](Site& s) { return s.https.url("/says-less"); },
     "PNG: ends before its end chunk"},
    {"SaysMoreThanItSends", [](Site& s) { return s.https.url("/says-more"); }, "Transferred a partial file"},
    {"ClaimsAHugeContentLength", [](Site& s) { return s.https.url("/huge-length"); },
     "Maximum file size exceeded"},
    {"StreamsForever", [](Site& s) { return s.https.url("/endless"); }, "a body past its cap"},
    {"SendsHeadersForever", [](Site& s) { return s.https.url("/endless-headers"); },
     "headers past their cap"},
    {"TricklesAByteASecond", [](Site& s) { return s.https.url("/trickle"); }, "Timeout was reached"},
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

}  // namespace rq::testing
