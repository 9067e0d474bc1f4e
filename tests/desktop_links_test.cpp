// Outgoing links: hostile addresses reach the opener as one unchanged argument or not at all, and
// nothing in them ever runs.
#include "platform/desktop/desktop_links.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "adapter_test_util.h"

namespace rq {
namespace {

using testing::slurp;
using testing::spit;
using testing::TempDir;
namespace fs = std::filesystem;

// An opener that records each call in a file of its own: the argument count, then one argument
// a line. The file appears whole (written aside, then renamed).
std::string make_recording_opener(const TempDir& dir) {
    // Calls get a folder of their own, so counting its entries does not pick up the script or
    // other files of the test.
    fs::create_directory(dir / "calls");
    const std::string script = dir / "record-opener";
    // The single quotes end before $$, so the shell puts its process id there and concurrent
    // openers write to different files. "$@" and "$a" stay quoted so that the script itself
    // neither splits nor expands an argument before recording it.
    spit(script,
         "#!/bin/sh\n"
         "out='" +
             (dir / "calls") +
             "/call.'$$\n"
             "{ printf 'argc %s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > "
             "\"$out.part\"\n"
             "mv \"$out.part\" \"$out\"\n");
    // The opener is started as a program, so it needs the execute bit.
    chmod(script.c_str(), 0755);
    return script;
}

// An argument holding a line break would be read back as two lines, so argc is what tells one
// argument from several. It stays -1 when the first line is not the expected header, which fails
// the caller's check for 1.
struct Call {
    int argc = -1;
    std::vector<std::string> args;
};

// Waits until `count` calls are recorded (the opener runs detached), then reads them all.
std::vector<Call> recorded_calls(const TempDir& dir, size_t count) {
    // Unfinished files end in .part and do not count. A finished one such as call.1234 has the
    // extension .1234.
    auto done = [&] {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(dir / "calls")) n += e.path().extension() != ".part";
        return n >= count;
    };
    // Polls every 5 ms for up to ten seconds. On a timeout the calls found so far are returned, so
    // the caller's comparison fails instead of the test hanging.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !done() && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Directory order is unspecified and the openers run side by side, so the result has no useful
    // order; callers sort or only count.
    std::vector<Call> calls;
    for (const auto& e : fs::directory_iterator(dir / "calls")) {
        if (e.path().extension() == ".part") continue;
        std::ifstream in(e.path());
        Call call;
        std::string line;
        // "argc " is five characters long, so substr(5) leaves just the number.
        if (std::getline(in, line) && line.rfind("argc ", 0) == 0) call.argc = std::stoi(line.substr(5));
        while (std::getline(in, line)) call.args.push_back(line);
        calls.push_back(call);
    }
    return calls;
}

// Results are checked at both ends: last_result() says what DesktopLinks decided, and the recorded
// files say what the opener really received. The refused addresses come first, so an opener
// started for one of them could add a call to those compared at the end.
TEST(DesktopLinks, AddressesReachTheOpenerAsOneUnchangedArgumentAndNothingInThemRuns) {
    TempDir dir;
    const std::string opener = make_recording_opener(dir);
    const std::string mark = dir / "mark";  // every injection below would create mark<N>
    DesktopLinks links({"https", "FB", "whatsapp", "file"}, opener);

    // Grouped by reason: a leading dash that an opener could take for an option, a scheme that is
    // not allowed or not well formed, blanks and control characters, bytes outside ASCII,
    // characters not legal in an address, broken percent escapes and too great a length. The
    // explicit length in the std::string entry keeps its NUL byte, which a plain literal would end
    // at.
    const std::vector<std::string> refused = {
        "",
        "-https://example.com",
        "--help",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "data:text/html,hi",
        "ftp://example.com/",
        "HTTPS://example.com/",
        "https//example.com",
        "://example.com",
        "1https://example.com",
        " https://example.com",
        "https://example.com/a b",
        "https://example.com/a\nb",
        "https://example.com/\n--new-window",
        "https://example.com/a\rb",
        "https://example.com/a\tb",
        std::string("https://example.com/a\0b", 22),
        "https://example.com/\x7f",
        "https://ex\xc3\xa9mple.com/",
        "https://example.com/\"" + mark + "1",
        "https://example.com/`touch$IFS" + mark + "2`",
        "https://example.com/$(touch " + mark + "3)",
        "https://example.com/${IFS}",
        "https://example.com/a\\b",
        "https://example.com/<b>",
        "https://example.com/a|b",
        "https://example.com/a^b",
        "https://example.com/%zz",
        "https://example.com/%4",
        "https://example.com/%",
        "https://example.com/" + std::string(9000, 'a'),
    };
    // Both entry points must refuse each address. last_result() holds just the latest call's
    // outcome, so it is read after each one.
    for (const std::string& url : refused) {
        links.open_deep_link(url);
        EXPECT_EQ(links.last_result(), DesktopLinks::Result::Refused) << url;
        links.open_browser(url);
        EXPECT_EQ(links.last_result(), DesktopLinks::Result::Refused) << url;
    }
    // Deep links of the allowed apps, refused as browser addresses.
    links.open_browser("fb://profile/1234");
    EXPECT_EQ(links.last_result(), DesktopLinks::Result::Refused);

    // Legal, and each one a command injection should any shell see it.
    const std::vector<std::string> deep = {
        "https://example.com/a';touch$IFS'" + mark + "4';'",
        "https://example.com/$(touch$IFS" + mark + "5)",
        "https://example.com/;touch$IFS" + mark + "6",
        "https://example.com/?a=1&touch$IFS" + mark + "7&b=2",
        "fb://profile/1234",
        "whatsapp://send?text=Try%20Redox%20Quest%3A%20https%3A%2F%2Fexample.com%2Fapp",
    };
    // Legal punctuation, a port, a user part and escapes must all pass. A dash inside the path is
    // fine, since the argument as a whole still begins with https.
    const std::vector<std::string> browser = {
        "https://user:pw@example.com:8443/p(a)t;h/*!~[x]@,=+?q=a+b&c=%2F%20#frag",
        "https://example.com/-dash",
    };
    for (const std::string& url : deep) {
        links.open_deep_link(url);
        EXPECT_EQ(links.last_result(), DesktopLinks::Result::Started) << url;
    }
    for (const std::string& url : browser) {
        links.open_browser(url);
        EXPECT_EQ(links.last_result(), DesktopLinks::Result::Started) << url;
    }

    // Six deep links and two browser addresses make eight calls to wait for.
    std::vector<std::string> expected = deep;
    expected.insert(expected.end(), browser.begin(), browser.end());
    std::vector<Call> calls = recorded_calls(dir, expected.size());
    std::vector<std::string> got;
    for (const Call& call : calls) {
        // A shell splitting an address would show up as a larger count here, and an unreadable
        // record as -1.
        EXPECT_EQ(call.argc, 1);
        ASSERT_EQ(call.args.size(), 1u);
        got.push_back(call.args[0]);
    }
    // Calls come back in no fixed order, so both sides are sorted and compared as whole lists. A
    // missing, changed or extra address makes them differ.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    // Marks 1 to 3 belong to refused addresses and 4 to 7 to accepted ones, so both groups are
    // covered.
    for (int n = 1; n <= 7; ++n) EXPECT_FALSE(fs::exists(mark + std::to_string(n))) << "injected command ran";
}

TEST(DesktopLinks, OpenersAreNeverLeftAsChildrenEvenWhenTheyCannotStart) {
    TempDir dir;
    const std::string opener = make_recording_opener(dir);
    DesktopLinks recording({"https"}, opener);
    // Nothing exists at this path, so starting the program fails after the link has been accepted.
    DesktopLinks missing({"https"}, dir / "no-such-opener");
    for (int i = 0; i < 5; ++i) {
        recording.open_browser("https://example.com/" + std::to_string(i));
        missing.open_browser("https://example.com/" + std::to_string(i));
        // Started means that the address was accepted and handed on. It does not promise that the
        // opener ran.
        EXPECT_EQ(missing.last_result(), DesktopLinks::Result::Started);
    }
    // Waiting for the five recorded calls lets the working openers finish before the children are
    // counted.
    EXPECT_EQ(recorded_calls(dir, 5).size(), 5u);
    // The openers were handed on (double fork): nothing is left for this process to reap.
    errno = 0;
    // With WNOHANG, 0 would mean a child still running and a positive number one that had ended
    // unreaped. Only -1 with ECHILD means that there are no children at all, which is why errno is
    // cleared first and checked next.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(DesktopLinks, OnlyWellFormedSchemesCanBeAllowed) {
    // Malformed entries are dropped without spoiling the good ones beside them, and file and
    // javascript stay barred even when listed. The opener "true" is not started, as only allowed()
    // is called.
    DesktopLinks links({"https", "Whatsapp", "bad scheme", "-x", "file", "JavaScript", ""}, "true");
    EXPECT_TRUE(links.allowed("whatsapp://send?text=hi"));
    EXPECT_TRUE(links.allowed("https://example.com"));
    // A capital in the list is accepted, but an address must have its scheme in lower case.
    EXPECT_FALSE(links.allowed("Whatsapp://send"));
    EXPECT_FALSE(links.allowed("file:///etc/passwd"));
    EXPECT_FALSE(links.allowed("javascript:alert(1)"));
    EXPECT_FALSE(links.allowed("-x:y"));
    EXPECT_FALSE(links.allowed(":y"));
    EXPECT_FALSE(links.allowed("fb://profile"));
}

}  // namespace
}  // namespace rq
