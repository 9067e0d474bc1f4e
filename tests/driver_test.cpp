// The script driver's language on a tiny scene: each command, and every error path with its
// message and exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <vector>

#include "driver/script_driver.h"
#include "game/nav.h"
#include "runtime/scene.h"

namespace rq {
namespace {

// The item starts at the clip's own origin, so w and h are also the clip's extent. The 100 by 50
// button at 10,10 in a panel at 100,100 is therefore printed with bounds 110,110,100,50.
art::Look box(float w, float h) {
    art::Item it;
    it.box = {0, 0, w, h};
    it.fill = art::Paint::solid({1, 1, 1, 1});
    return {{it}};
}

// Text items are all 30 high here, which fixes the sign's bounds: "lower" starts at y 40 and ends
// at 70, and is 200 wide, giving 900,600,200,70. The hidden "gone" at y 80 adds nothing.
art::Look words(std::string text, float w) {
    art::Item it;
    it.kind = art::Item::Kind::Text;
    it.box = {0, 0, w, 30};
    it.text = std::move(text);
    return {{it}};
}

// A counter clip stepped by a button, a draggable piece and a target, and a root that makes a
// few platform calls at start-up.
ClipDefPtr tiny_scene() {
    // The clip rests, so it stays on frame 1 until told to move, and it has no look, which is why
    // its bounds print as "-". Two button taps take it from frame 1 to 3, where the label is
    // "three".
    auto counter = ClipBuilder("counter", 5).rests().label(3, "three").build();
    auto button = ClipBuilder("button").look(box(100, 50)).build();
    auto piece = ClipBuilder("piece").look(box(20, 20)).build();
    auto target = ClipBuilder("target").look(box(40, 40)).build();
    auto panel = ClipBuilder("panel").child("button", button, 10, 10).build();
    // Cover and card come after the panel, so they lie above the button once shown. Each spans 120
    // to 180 by 100 to 160 and takes in the button's centre, 160,135, but leaves 115,115 free for
    // the tapat case.
    return ClipBuilder("root")
        .child("counter", counter)
        .child("panel", panel, 100, 100)
        .child("piece", piece, 500, 500)
        .child("target", target, 800, 300)
        .child("player", ClipBuilder("player", 10).build())
        // Texts drawn in another order than they read, one of them hidden.
        .child("sign",
               ClipBuilder("sign")
                   .child("lower", ClipBuilder("lower").look(words("under \"both\"", 200)).build(), 0, 40)
                   .child("right", ClipBuilder("right").look(words("right", 80)).build(), 100, 4)
                   .child("left", ClipBuilder("left").look(words("left", 80)).build(), 0, 0)
                   .child("gone", ClipBuilder("gone").look(words("gone", 80)).hidden().build(), 0, 80)
                   .build(),
               900, 600)
        // Over the button: a plain cover that takes no pointer, and a card that captures it.
        .child("cover", ClipBuilder("cover").look(box(60, 60)).hidden().build(), 120, 100)
        .child("card", ClipBuilder("card").look(box(60, 60)).hidden().build(), 120, 100)
        .on(1,
            [](Clip& root) {
                // These two calls are what the "calls" and "expect call" scripts find logged as
                // ads.init and device.keep-awake, in this order.
                services(root).ads->init();
                services(root).device->keep_awake();
                below(root, "panel.button").arm_tap([](Clip& c) { at(c, "counter").next_frame(); });
                // This handler is what sets the card apart from the cover: the report then says
                // "(captures)" and lists the card as a control of its own. The cover has no
                // handler and is named plainly.
                below(root, "card").arm_tap([](Clip& c) { c.hide(); });
                below(root, "piece").arm_press([](Clip& p) { p.stage().start_drag(p); });
                below(root, "piece").arm_release([](Clip& p) {
                    // The drop is judged where the drag ended. Off the target the piece goes home
                    // to 500,500, which makes "drag piece by 10 0" count as returned; on the
                    // target it stays where it was dropped.
                    p.stage().stop_drag();
                    if (!p.stage().overlaps(p, *at(p, "target"))) p.set_position(500, 500);
                });
            })
        .build();
}

// The status is 0 when the script passed, 1 when an expectation failed and 2 when the script
// itself could not be carried out. The two streams are kept apart so that a test can compare them
// exactly.
struct Outcome {
    int status;
    std::string out, err;
};

// Every call builds a new driver, and the scene is handed over as a function rather than a
// finished clip. The name "t.rqs" given to run() is the prefix the expected messages carry.
Outcome run(const std::string& script) {
    std::ostringstream out, err;
    DriverOptions options;
    options.scene = tiny_scene;
    ScriptDriver driver(options, out, err);
    std::istringstream in(script);
    int status = driver.run(in, "t.rqs");
    return {status, out.str(), err.str()};
}

// A script passes when it exits 0 and prints exactly the given text. Rows with empty output rely
// on their own "expect" lines, or just on the commands being accepted.
TEST(ScriptDriver, CommandsActOnTheScene) {
    struct Case {
        const char* script;
        const char* out;
    };
    // In printed lines x and y are relative to the parent, while bounds are on the stage. "drag
    // onto" lines up centres: the 40-wide target at 800,300 has its centre at 820,320, so the
    // 20-wide piece lands at 810,310. A matched "expect call" uses up the call, so "nocall ads"
    // holds after ads.init was expected.
    const Case cases[] = {
        {"print counter\n",
         "counter frame=1 label=- playing=0 visible=1 onscreen=1 x=0 y=0 bounds=- text=\"\"\n"},
        {"tap panel.button\ntap panel.button\nprint counter\n",
         "counter frame=3 label=three playing=0 visible=1 onscreen=1 x=0 y=0 bounds=- text=\"\"\n"},
        {"print panel.button\n",
         "panel.button frame=1 label=- playing=1 visible=1 onscreen=1 x=10 y=10 bounds=110,110,100,50 "
         "text=\"\"\n"},
        // Lines from the top, each from the left; only what is drawn now.
        {"print sign\n",
         "sign frame=1 label=- playing=1 visible=1 onscreen=1 x=900 y=600 bounds=900,600,200,70 "
         "text=\"left | right | under \\\"both\\\"\"\n"},
        {"expect sign text left | right | under \"both\"\nexpect sign shows right | under\nhide sign\n"
         "expect sign text -\nexpect sign.gone text -\n",
         ""},
        {"controls\nexpect uncovered\n",
         "panel.button bounds=110,110,100,50 reached\npiece bounds=500,500,20,20 reached\n"},
        {"show card\ncontrols\nexpect uncovered\n",
         "panel.button bounds=110,110,100,50 covered by card (captures)\npiece bounds=500,500,20,20 reached\n"
         "card bounds=120,100,60,60 reached\n"},
        {"tapat 115 115\nexpect counter frame 2\n", ""},
        {"press 115 115\nmove 400 400\nrelease\nexpect counter frame 1\n", ""},
        {"tick 3\nexpect player frame 4\nexpect player playing\nstop player\nexpect player stopped\n", ""},
        {"goto counter 4\nexpect counter frame 4\nhide counter\nexpect counter hidden\nexpect counter "
         "offscreen\n",
         ""},
        {"# a comment\n\nexpect nothing absent\nexpect panel.nothing absent\n", ""},
        {"drag piece onto target\nexpect piece at 810 310\n", ""},
        {"remember piece\ndrag piece by 10 0\nexpect piece returned\n", ""},
        {"calls\n", "ads.init\ndevice.keep-awake\n"},
        {"expect call ads.init\nexpect call device.keep-awake\nexpect nocall ads\n", ""},
        {"store rec prop v1\nstore rec prop\nexpect store rec prop v1\nexpect store rec other -\n", "v1\n"},
        {"store rec prop v1\nrelaunch\nexpect store rec prop v1\nexpect counter frame 1\n", ""},
        {"ads video ready\nads interstitial unready\nnet wifi:up eth0:down\nnet\nmedia ok\n", ""},
        {"media address https://127.0.0.1/p.png\nmedia address -\n", ""},
        {"key back\nbackground\nforeground\n", ""},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.script);
        EXPECT_EQ(r.status, 0) << c.script << r.err;
        EXPECT_EQ(r.out, c.out) << c.script;
    }
}

TEST(ScriptDriver, FailedExpectationsExitOneWithFileAndLine) {
    struct Case {
        const char* script;
        const char* err;
    };
    // "calls" empties the log as it prints, so the expectation after it sees no calls. "nocall
    // ads" fails on ads.init because the shorter name covers the calls beneath it.
    const Case cases[] = {
        {"expect counter frame 2\n", "t.rqs:1: expected counter frame 2, got frame 1\n"},
        {"tick 1\nexpect counter label three\n", "t.rqs:2: expected counter label three, got label -\n"},
        {"expect player stopped\n", "t.rqs:1: expected player stopped, got playing\n"},
        {"expect counter absent\n", "t.rqs:1: expected counter absent, got present\n"},
        {"expect piece at 1 2\n", "t.rqs:1: expected piece at 1 2, got at 500 500\n"},
        {"expect store r p v\n", "t.rqs:1: expected store r p v, got -\n"},
        {"calls\nexpect call ads.init\n", "t.rqs:2: expected call ads.init, got no calls\n"},
        {"expect nocall ads\n", "t.rqs:1: expected no call ads, got ads.init\n"},
        {"expect sign.left text right\n", "t.rqs:1: expected sign.left text \"right\", got text \"left\"\n"},
        {"expect sign shows gone\n",
         "t.rqs:1: expected sign shows \"gone\", got text \"left | right | under \"both\"\"\n"},
        {"show cover\nexpect uncovered\n",
         "t.rqs:2: expected every control uncovered, got panel.button covered by cover\n"},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.script);
        EXPECT_EQ(r.status, 1) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

TEST(ScriptDriver, BadScriptsExitTwoWithTheReason) {
    // The fields are std::string rather than const char* because the long-line script is put
    // together at run time, and a pointer into that temporary would dangle.
    struct Case {
        std::string script;
        std::string err;
    };
    // The large numbers are chosen so that wrapping would go unnoticed: 4294967300 would become 4,
    // a real counter frame, and -4294967295 would become 1, the frame the counter is on. In the
    // last row "#" and 1048576 letters make a line one byte too long, refused even though it is a
    // comment.
    const Case cases[] = {
        {"jump 3\n", "t.rqs:1: unknown command jump\n"},
        {"tick\n", "t.rqs:1: tick: expected 1 argument(s)\n"},
        {"tick many\n", "t.rqs:1: not a whole number: many\n"},
        {"tapat 1 x\n", "t.rqs:1: not a number: x\n"},
        {"print nowhere\n", "t.rqs:1: no node at path nowhere\n"},
        {"tap panel.missing\n", "t.rqs:1: no node at path panel.missing\n"},
        {"tap player\n", "t.rqs:1: player has no on-screen area\n"},
        {"net wifi\n", "t.rqs:1: net: expected NAME:up or NAME:down, got wifi\n"},
        {"ads banner ready\n", "t.rqs:1: ads: expected interstitial or video, got banner\n"},
        {"media maybe\n", "t.rqs:1: media: expected ok, fail or address URL, got maybe\n"},
        {"media address\n", "t.rqs:1: media: expected 2 argument(s)\n"},
        {"expect counter wobbly\n", "t.rqs:1: expect: unknown check wobbly\n"},
        {"expect counter returned\n", "t.rqs:1: expect returned: counter was not remembered\n"},
        {"key home\n", "t.rqs:1: key: expected back, tab, shift-tab or enter\n"},
        {"screenshot a.png 0 10\n", "t.rqs:1: screenshot: size out of range\n"},
        // Numbers that an int cannot hold are refused, not wrapped.
        {"goto counter 4294967300\n", "t.rqs:1: number out of range: 4294967300\n"},
        {"screenshot s.png 4294967297 4294967297\n", "t.rqs:1: number out of range: 4294967297\n"},
        {"tick 3000000000\n", "t.rqs:1: number out of range: 3000000000\n"},
        {"expect counter frame -4294967295\n", "t.rqs:1: number out of range: -4294967295\n"},
        {"tick 1\n#" + std::string(1 << 20, 'x') + "\ntick 1\n", "t.rqs:2: line longer than 1048576 bytes\n"},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

TEST(ScriptDriver, ALineOfOneMebibyteIsStillALine) {
    // "#" and 1048575 letters make exactly 1048576 bytes, the longest line accepted. The last line
    // has no newline, which must not be an error either.
    Outcome r = run("#" + std::string((1 << 20) - 1, 'x') + "\ngoto counter 2\nexpect counter frame 2");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(ScriptDriver, StopsAtTheFirstFailure) {
    // Had the driver gone on to "bogus", there would be a second message about an unknown command.
    Outcome r = run("expect counter frame 9\nbogus\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "t.rqs:1: expected counter frame 9, got frame 1\n");
}

}  // namespace
}  // namespace rq

namespace rq {
namespace {

namespace fs = std::filesystem;

// The driver program itself, for what happens before and around the script.
const std::string driver_program = RQ_BINARY_DIR "/redoxquest-script";

// The cases fill this struct by position, so a new field belongs at the end with a default, as
// copied_program has. An empty function means there is nothing to run at that point.
struct ProgramCase {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the case's scratch folder
    std::vector<std::string> env;   // NAME=VALUE; "@" as above
    std::string input;              // the script on standard input
    // Runs in the test process before the fork, with the scratch folder already made.
    std::function<void(const std::string& scratch)> prepare;
    std::function<void()> in_child;  // just before the program starts
    int status;
    std::string err;  // standard error, "@" as above; a trailing "*" matches any rest
    // Runs a copy of the program kept in the scratch folder: a case that drops to another user
    // must not depend on that user reaching the build folder (a checkout in a folder of mode 0700).
    bool copied_program = false;
};

// The search restarts from the beginning after each replacement and ends when no "@" is left, so
// the scratch path must not contain one itself.
std::string with_scratch(std::string text, const std::string& scratch) {
    for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, scratch);
    return text;
}

// Runs the program on `input` and returns its exit status (128 + signal when killed) and stderr.
std::pair<int, std::string> run_program(const ProgramCase& c, const std::string& scratch) {
    // The input is written in a block of its own, so the stream is flushed and closed before the
    // child opens the file. Both files sit in the scratch folder, which lets a case name "@/stdin"
    // as a TMPDIR that is a file.
    const std::string input = scratch + "/stdin", err = scratch + "/stderr";
    { std::ofstream(input) << c.input; }
    std::string program = driver_program;
    if (c.copied_program) {
        program = scratch + "/redoxquest-script";
        fs::copy_file(driver_program, program);
        fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    }
    pid_t pid = fork();
    if (pid == 0) {
        // putenv keeps the pointer it is given instead of copying the text, so the string is
        // duplicated to outlive the temporary.
        for (const std::string& e : c.env) putenv(strdup(with_scratch(e, scratch).c_str()));
        // An ignored signal stays ignored across exec. Resetting it makes the program start with
        // the default action, death by signal, whatever the test process inherited, so the
        // file-size case passes only if the program copes by itself.
        std::signal(SIGXFSZ, SIG_DFL);
        // The files are opened before in_child runs, because a child that has become another user
        // could not create the stderr file in a folder only its owner may write to.
        int in = open(input.c_str(), O_RDONLY), out = open("/dev/null", O_WRONLY),
            errfd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        dup2(in, 0), dup2(out, 1), dup2(errfd, 2);
        if (c.in_child) c.in_child();
        // All the strings are in place before pointers to them are taken; adding to args
        // afterwards could move them and leave argv pointing at freed memory.
        std::vector<std::string> args{program};
        for (const std::string& a : c.args) args.push_back(with_scratch(a, scratch));
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the test process, and no case expects 127, so the failure shows.
        _exit(127);
    }
    int status = 0;
    // The stderr file is read after the child has ended, when its text is complete.
    waitpid(pid, &status, 0);
    std::ifstream in(err);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A program killed by signal 9 gives 137, so a crash cannot pass for the expected 0 or 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text};
}

TEST(ScriptProgram, BadInputAroundTheScriptKeepsTheExitContract) {
    if (!fs::exists(driver_program)) GTEST_SKIP() << "no driver program in this build";
    // The value is larger than the 65536-byte file limit set in the last case, so it cannot be
    // saved there, and the "expect store" line must be answered from memory.
    const std::string big(200000, 'x');
    const std::string big_write = "store a b " + big + "\nexpect store a b " + big + "\n";
    const ProgramCase cases[] = {
        {"TMPDIR missing",
         {},
         {"TMPDIR=@/missing"},
         "tick 1\n",
         {},
         {},
         0,
         "redoxquest-script: TMPDIR (@/missing) is not a folder; using /tmp\n"},
        {"TMPDIR empty", {}, {"TMPDIR="}, "tick 1\n", {}, {}, 0, ""},
        {"TMPDIR a file",
         {},
         {"TMPDIR=@/stdin"},
         "tick 1\n",
         {},
         {},
         0,
         "redoxquest-script: TMPDIR (@/stdin) is not a folder; using /tmp\n"},
        {"a folder as the script", {"@"}, {}, "", {}, {}, 2, "@:0: a folder, not a script\n"},
        {"an unreadable script",
         {"@/secret.rqs"},
         {},
         "",
         [](const std::string& scratch) {
             // The script is real and valid, so the mode of 0 is what makes opening it fail.
             std::ofstream(scratch + "/secret.rqs") << "tick 1\n";
             chmod((scratch + "/secret.rqs").c_str(), 0);
         },
         [] {
             // Root reads any file: run as nobody.
             if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
         },
         2,
         "@/secret.rqs:0: cannot open the script: Permission denied\n",
         true},
        {"a store that cannot be saved",
         {"--store", "@/store"},
         {},
         "tick 1\n",
         [](const std::string& scratch) { fs::create_directories(scratch + "/store/progress.db-wal"); },
         {},
         0,
         "redoxquest-script: progress store: progress is not being saved (@/store/progress.db-wal is a "
         "folder, not a "
         "file); it is kept in memory for this run only\n"},
        {"a write past the file-size limit, kept in memory",
         {},
         {},
         big_write,
         {},
         [] {
             // Resource limits survive exec, so setting them in the child binds the program and
             // leaves the test process alone.
             rlimit limit{64 * 1024, 64 * 1024};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         0,
         "redoxquest-script: progress store: progress is not being saved (disk I/O error); the game keeps it "
         "in "
         "memory and saves it when the disk takes writes again\n"},
    };
    for (const ProgramCase& c : cases) {
#ifndef RQ_TEST_WITH_SQLITE
        // Without the SQLite store the driver keeps its store in memory: no folder, no writes.
        const std::string name = c.name;
        // Cases are picked by words in their names, so renaming one can change whether it runs
        // here. Without SQLite the two about the script file itself remain.
        if (name.starts_with("TMPDIR") || name.find("store") != std::string::npos ||
            name.find("write") != std::string::npos)
            continue;
#endif
        // mkdtemp replaces the X's in place, so from here on the pattern holds the path of the new
        // folder.
        std::string pattern = (fs::temp_directory_path() / "rq-driver-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // mkdtemp makes the folder with mode 0700. The case that runs as nobody has to enter it to
        // start the copied program and to be refused by the script's own mode, not the folder's.
        chmod(pattern.c_str(), 0755);
        if (c.prepare) c.prepare(pattern);
        auto [status, err] = run_program(c, pattern);
        EXPECT_EQ(status, c.status) << c.name << ": " << err;
        // The expected text goes through the same replacement as the arguments, since the folder's
        // name differs for each case.
        EXPECT_EQ(err, with_scratch(c.err, pattern)) << c.name;
        fs::remove_all(pattern);
    }
}

}  // namespace
}  // namespace rq
