// The game's sound synthesiser: renders the sound effects and the music loop from code and
// writes them as 16-bit PCM WAV files at 44.1 kHz. Runs at build time.
//
//   rq_synth NAME OUT.wav     NAME: click, correct, wrong, congratulations, music
//
// Everything is deterministic (seeded noise), so a build always writes the same sounds.
// Every sound starts and ends at silence; the music is rendered on a circular timeline, so note
// and reverb tails that run past its end sound at its start and the loop has no seam.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int rate = 44100;
constexpr double pi = 3.14159265358979323846;
constexpr double two_pi = 2 * pi;

double midi_hz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// xorshift32: the same noise on every build.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1) {}
    float next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t m_state;
};

struct OnePole {
    double a = 1, z = 0;
    OnePole() = default;
    explicit OnePole(double cutoff_hz) : a(1 - std::exp(-two_pi * cutoff_hz / rate)) {}
    double low(double x) { return z += a * (x - z); }
    double high(double x) { return x - low(x); }
};

// Chamberlin state-variable filter, band-pass output.
struct BandPass {
    double f, q, low = 0, band = 0;
    BandPass(double centre_hz, double resonance) : f(2 * std::sin(pi * centre_hz / rate)), q(1 / resonance) {}
    double operator()(double x) {
        low += f * band;
        double high = x - low - q * band;
        band += f * high;
        return band;
    }
};

// A stereo timeline. When it wraps, a write past the end lands at the start (the music loop);
// otherwise it is dropped.
class Track {
public:
    Track(double seconds, bool wraps)
        : m_l(static_cast<std::size_t>(std::llround(seconds * rate))), m_r(m_l.size()), m_wraps(wraps) {}

    std::int64_t size() const { return static_cast<std::int64_t>(m_l.size()); }
    std::vector<float>& left() { return m_l; }
    std::vector<float>& right() { return m_r; }

    void add(std::int64_t i, double l, double r) {
        if (m_wraps) {
            i %= size();
            if (i < 0) i += size();
        } else if (i < 0 || i >= size()) {
            return;
        }
        m_l[static_cast<std::size_t>(i)] += static_cast<float>(l);
        m_r[static_cast<std::size_t>(i)] += static_cast<float>(r);
    }

    void mix(Track& other, double gain) {
        for (std::int64_t i = 0; i < size() && i < other.size(); ++i) {
            auto k = static_cast<std::size_t>(i);
            m_l[k] += static_cast<float>(other.m_l[k] * gain);
            m_r[k] += static_cast<float>(other.m_r[k] * gain);
        }
    }

    // Raised-cosine fades at both ends, so a one-shot never starts or stops on a step.
    void fade_ends(double in_seconds, double out_seconds) {
        auto n = size();
        auto in = static_cast<std::int64_t>(in_seconds * rate),
             out = static_cast<std::int64_t>(out_seconds * rate);
        for (std::int64_t i = 0; i < n; ++i) {
            double g = 1;
            if (i < in) g *= 0.5 - 0.5 * std::cos(pi * double(i) / double(in));
            if (i >= n - out) g *= 0.5 - 0.5 * std::cos(pi * double(n - 1 - i) / double(out));
            m_l[static_cast<std::size_t>(i)] *= static_cast<float>(g);
            m_r[static_cast<std::size_t>(i)] *= static_cast<float>(g);
        }
    }

private:
    std::vector<float> m_l, m_r;
    bool m_wraps;
};

// Equal-power pan: -1 left, 0 centre, 1 right.
std::pair<double, double> pan_gains(double pan) {
    double angle = (pan + 1) * pi / 4;
    return {std::cos(angle), std::sin(angle)};
}

struct Note {
    double start;     // seconds
    double length;    // seconds until the key is let go; the release follows
    double pitch;     // MIDI note number
    double velocity;  // 0..1
    double pan = 0;
};

// Renders `seconds` of a mono voice into the track (and a reverb send) at the note's pan.
void render(Track& dry, Track* send, double send_level, const Note& n, double seconds,
            const std::function<double(double t, int i)>& voice) {
    auto [gl, gr] = pan_gains(n.pan);
    auto start = static_cast<std::int64_t>(std::llround(n.start * rate));
    auto count = static_cast<int>(seconds * rate);
    for (int i = 0; i < count; ++i) {
        double v = voice(double(i) / rate, i) * n.velocity;
        dry.add(start + i, v * gl, v * gr);
        if (send) send->add(start + i, v * gl * send_level, v * gr * send_level);
    }
}

// Linear attack, then 1 until the key is let go at `off`, then a raised-cosine release.
double key_envelope(double t, double attack, double off, double release) {
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    if (t <= off) return a;
    double r = (t - off) / release;
    return r >= 1 ? 0 : a * (0.5 + 0.5 * std::cos(pi * r));
}

struct Partial {
    double ratio, amp, decay;  // decay: time constant in seconds
};

// Struck bars and bells: decaying sine partials. Partials above 16 kHz are left out.
void struck(Track& dry, Track* send, double send_level, const Note& n, const std::vector<Partial>& partials,
            double release) {
    double f = midi_hz(n.pitch);
    std::vector<Partial> ps;
    double norm = 0;
    for (auto p : partials)
        if (p.ratio * f < 16000) ps.push_back(p), norm += p.amp;
    double longest = 0;
    for (auto& p : ps) longest = std::max(longest, p.decay);
    double seconds = std::min(n.length + release, longest * 7);
    render(dry, send, send_level, n, seconds, [&](double t, int) {
        double v = 0;
        for (auto& p : ps) v += p.amp * std::exp(-t / p.decay) * std::sin(two_pi * f * p.ratio * t);
        return v / norm * key_envelope(t, 0.0015, n.length, release);
    });
}

// Marimba-like mallet: the bar's 1:4:10 modes.
void mallet(Track& dry, Track* send, double send_level, const Note& n) {
    struck(dry, send, send_level, n, {{1, 1.0, 0.55}, {4, 0.16, 0.07}, {9.9, 0.035, 0.02}}, 0.18);
}

// A small bell: near-harmonic partials, the upper ones slightly stretched for shimmer.
void bell(Track& dry, Track* send, double send_level, const Note& n, double decay) {
    struck(dry, send, send_level, n,
           {{1, 1.0, decay},
            {2, 0.35, decay * 0.5},
            {3, 0.12, decay * 0.3},
            {4.18, 0.07, decay * 0.16},
            {5.43, 0.04, decay * 0.1}},
           0.25);
}

// Electric piano: 1:1 FM whose brightness falls after the strike, plus a faint tine.
void epiano(Track& dry, Track* send, double send_level, const Note& n) {
    double f = midi_hz(n.pitch);
    render(dry, send, send_level, n, n.length + 0.12, [&](double t, int) {
        double index = 0.25 + 1.1 * std::exp(-t / 0.22);
        double p = two_pi * f * t;
        double v = std::sin(p + index * std::sin(p)) * (0.35 + 0.65 * std::exp(-t / 0.9));
        v += 0.06 * std::exp(-t / 0.025) * std::sin(14 * p);
        return v * key_envelope(t, 0.002, n.length, 0.12);
    });
}

// Round bass: sine with a little second and third harmonic, a short pluck on top.
void bass(Track& dry, const Note& n) {
    double f = midi_hz(n.pitch);
    render(dry, nullptr, 0, n, n.length + 0.06, [&](double t, int) {
        double p = two_pi * f * t;
        double pluck = std::exp(-t / 0.08);
        double v = std::sin(p) + (0.22 + 0.2 * pluck) * std::sin(2 * p) + 0.07 * pluck * std::sin(3 * p);
        return v * (0.75 + 0.25 * pluck) * key_envelope(t, 0.004, n.length, 0.06);
    });
}

// Soft pad: three detuned band-limited saws through a gentle low-pass slope.
void pad(Track& dry, Track* send, double send_level, const Note& n) {
    double f = midi_hz(n.pitch);
    struct Harm {
        double hz, amp;
    };
    std::vector<Harm> harms;
    for (double cents : {-7.0, 0.0, 7.0}) {
        double fd = f * std::pow(2.0, cents / 1200);
        for (int k = 1; k <= 12 && k * fd < 12000; ++k) {
            double x = k * fd / 1100;
            harms.push_back({k * fd, 1.0 / k / (1 + x * x) / 3});
        }
    }
    render(dry, send, send_level, n, n.length + 0.6, [&](double t, int) {
        double v = 0;
        for (auto& h : harms) v += h.amp * std::sin(two_pi * h.hz * t);
        double a = std::min(1.0, t / 0.3);
        return v * (0.5 - 0.5 * std::cos(pi * a)) * key_envelope(t, 0, n.length, 0.6);
    });
}

// Soft flute-like lead with a vibrato that grows in.
void lead(Track& dry, Track* send, double send_level, const Note& n) {
    double f = midi_hz(n.pitch);
    double phase = 0;
    OnePole breath_filter(2500);
    Noise noise(static_cast<std::uint32_t>(n.pitch * 7919 + n.start * 1000));
    render(dry, send, send_level, n, n.length + 0.1, [&](double t, int) {
        double vib = 1 + 0.0045 * std::sin(two_pi * 5.2 * t) * std::min(1.0, t / 0.35);
        phase += two_pi * f * vib / rate;
        double v = std::sin(phase) + 0.14 * std::sin(2 * phase) + 0.05 * std::sin(3 * phase);
        v += 0.05 * breath_filter.low(noise.next()) * std::exp(-t / 0.08);
        return v * key_envelope(t, 0.035, n.length, 0.1);
    });
}

// Brass: harmonics whose brightness swells at the attack and settles.
void brass(Track& dry, Track* send, double send_level, const Note& n) {
    double f = midi_hz(n.pitch);
    double phase = 0;
    render(dry, send, send_level, n, n.length + 0.15, [&](double t, int) {
        double vib = 1 + 0.004 * std::sin(two_pi * 5.5 * t) * std::clamp((t - 0.25) / 0.3, 0.0, 1.0);
        phase += two_pi * f * vib / rate;
        double dark = 0.55 - 0.3 * std::exp(-t / 0.05) * std::min(1.0, t / 0.015);
        double v = 0, norm = 0;
        for (int k = 1; k <= 10 && k * f < 14000; ++k) {
            double a = std::exp(-(k - 1) * dark) / k;
            v += a * std::sin(k * phase);
            norm += a;
        }
        return v / norm * 1.6 * key_envelope(t, 0.02, n.length, 0.15);
    });
}

// --- Percussion -------------------------------------------------------------------------------

void kick(Track& dry, double at, double velocity) {
    double phase = 0;
    render(dry, nullptr, 0, {at, 0, 0, velocity}, 0.32, [&](double t, int) {
        phase += two_pi * (48 + 80 * std::exp(-t / 0.028)) / rate;
        double env = std::exp(-t / 0.13) * std::min(1.0, t / 0.001);
        return std::sin(phase) * env * key_envelope(t, 0, 0.25, 0.07);
    });
}

void hat(Track& dry, double at, double velocity, double pan, double decay, std::uint32_t seed) {
    Noise noise(seed);
    OnePole hp(6500), lp(12000);
    render(dry, nullptr, 0, {at, 0, 0, velocity, pan}, decay * 6, [&](double t, int) {
        return lp.low(hp.high(noise.next())) * std::exp(-t / decay) * std::min(1.0, t / 0.0008);
    });
}

void shaker(Track& dry, double at, double velocity, double pan, std::uint32_t seed) {
    Noise noise(seed);
    OnePole hp(4500);
    render(dry, nullptr, 0, {at, 0, 0, velocity, pan}, 0.12, [&](double t, int) {
        double env = std::min(1.0, t / 0.012) * std::exp(-std::max(0.0, t - 0.012) / 0.025);
        return hp.high(noise.next()) * env;
    });
}

void clap(Track& dry, Track* send, double at, double velocity, std::uint32_t seed) {
    Noise noise(seed);
    BandPass bp(1300, 1.4);
    render(dry, send, 0.35, {at, 0, 0, velocity, 0.05}, 0.3, [&](double t, int) {
        // Three quick bursts, then the tail.
        double env = 0;
        for (double burst : {0.0, 0.011, 0.022})
            if (t >= burst) env = std::max(env, std::exp(-(t - burst) / 0.005));
        if (t >= 0.022) env = std::max(env, 0.55 * std::exp(-(t - 0.022) / 0.07));
        return bp(noise.next()) * env * 2.2;
    });
}

void tom(Track& dry, double at, double pitch_hz, double velocity, double pan) {
    double phase = 0;
    render(dry, nullptr, 0, {at, 0, 0, velocity, pan}, 0.45, [&](double t, int) {
        phase += two_pi * pitch_hz * (1 + 0.4 * std::exp(-t / 0.04)) / rate;
        return std::sin(phase) * std::exp(-t / 0.16) * std::min(1.0, t / 0.002);
    });
}

// A soft cymbal swell marking a new section.
void sizzle(Track& dry, Track* send, double at, double velocity, std::uint32_t seed) {
    Noise noise(seed);
    OnePole hp(5000), lp(11000);
    render(dry, send, 0.5, {at, 0, 0, velocity, -0.2}, 2.2, [&](double t, int) {
        double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.55);
        return lp.low(hp.high(noise.next())) * env * key_envelope(t, 0, 1.9, 0.3);
    });
}

// --- Reverb -----------------------------------------------------------------------------------

// A small Schroeder-Moorer hall: eight damped combs and four all-passes per side.
class Reverb {
public:
    Reverb(double room, double damping) {
        static constexpr int comb_lengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr int allpass_lengths[4] = {556, 441, 341, 225};
        for (int side = 0; side < 2; ++side) {
            int spread = side * 23;
            for (int c = 0; c < 8; ++c) m_combs[side][c] = Comb(comb_lengths[c] + spread, room, damping);
            for (int a = 0; a < 4; ++a) m_allpasses[side][a] = Allpass(allpass_lengths[a] + spread);
        }
    }

    std::pair<double, double> process(double l, double r) {
        double in = (l + r) * 0.5 * 0.1;
        double out[2];
        for (int side = 0; side < 2; ++side) {
            double v = 0;
            for (auto& c : m_combs[side]) v += c.process(in);
            for (auto& a : m_allpasses[side]) v = a.process(v);
            out[side] = v;
        }
        return {out[0], out[1]};
    }

    // Processes the send into `out`. A looping send is run twice round, so the tail of the end
    // is in the reverb when the start is heard.
    void apply(Track& send, Track& out, bool loop) {
        auto n = send.size();
        for (std::int64_t pass = loop ? 0 : 1; pass < 2; ++pass)
            for (std::int64_t i = 0; i < n; ++i) {
                auto k = static_cast<std::size_t>(i);
                auto [l, r] = process(send.left()[k], send.right()[k]);
                if (pass == 1) out.add(i, l, r);
            }
    }

private:
    struct Comb {
        std::vector<double> buf;
        std::size_t i = 0;
        double feedback = 0, damp = 0, store = 0;
        Comb() = default;
        Comb(int length, double room, double damping)
            : buf(static_cast<std::size_t>(length)), feedback(0.7 + 0.28 * room), damp(damping * 0.4) {}
        double process(double x) {
            double y = buf[i];
            store = y * (1 - damp) + store * damp;
            buf[i] = x + store * feedback;
            if (++i == buf.size()) i = 0;
            return y;
        }
    };
    struct Allpass {
        std::vector<double> buf;
        std::size_t i = 0;
        Allpass() = default;
        explicit Allpass(int length) : buf(static_cast<std::size_t>(length)) {}
        double process(double x) {
            double b = buf[i];
            buf[i] = x + b * 0.5;
            if (++i == buf.size()) i = 0;
            return b - x;
        }
    };
    std::array<std::array<Comb, 8>, 2> m_combs;
    std::array<std::array<Allpass, 4>, 2> m_allpasses;
};

// --- The effects ------------------------------------------------------------------------------

// Silence before a sharp onset: the encoder smears an attack a few milliseconds earlier, and it
// must not reach the first sample.
constexpr double lead_in = 0.008;

struct Sound {
    Track track;
    bool stereo;
    double peak;  // the written file's peak, of full scale
};

// A soft wooden tick, about 70 ms.
Sound click() {
    Track t(lead_in + 0.07, false);
    Noise noise(17);
    OnePole hp(3000);
    double phase = 0;
    render(t, nullptr, 0, {lead_in, 0, 0, 1}, 0.07, [&](double s, int) {
        phase += two_pi * (1150 + 650 * std::exp(-s / 0.004)) / rate;
        double v = std::sin(phase) * std::exp(-s / 0.007);
        v += 0.45 * std::sin(two_pi * 620 * s) * std::exp(-s / 0.014);
        v += 0.25 * hp.high(noise.next()) * std::exp(-s / 0.0015);
        return v * std::min(1.0, s / 0.0006);
    });
    t.fade_ends(0, 0.02);
    return {std::move(t), false, 0.30};
}

// Three rising bell notes of a major chord, the last ringing on.
Sound correct() {
    Track t(0.72, false), send(0.72, false);
    const double notes[] = {79, 84, 88};  // G5 C6 E6
    for (int i = 0; i < 3; ++i) {
        double decay = i == 2 ? 0.32 : 0.16;
        bell(t, &send, 0.4,
             {lead_in + i * 0.07, i == 2 ? 0.5 : 0.2, notes[i], i == 2 ? 1.0 : 0.8, (i - 1) * 0.25}, decay);
    }
    // A low octave under the last note for body.
    bell(t, &send, 0.3, {lead_in + 0.14, 0.45, 76, 0.25, 0}, 0.3);
    Reverb(0.45, 0.5).apply(send, t, false);
    t.fade_ends(0.001, 0.12);
    return {std::move(t), true, 0.50};
}

// A gentle descending "uh-oh": two soft round notes, the second sagging a little.
Sound wrong() {
    Track t(0.66, false);
    struct Part {
        double start, length, pitch, velocity, bend;  // bend: semitones over the note
    };
    for (Part p : {Part{0.0, 0.16, 67, 0.9, 0}, Part{0.2, 0.3, 63, 1.0, -0.5}}) {
        double phase = 0;
        OnePole smooth(1800);
        render(t, nullptr, 0, {p.start, p.length, p.pitch, p.velocity}, p.length + 0.15, [&](double s, int) {
            double f = midi_hz(p.pitch + p.bend * std::min(1.0, s / p.length));
            phase += two_pi * f / rate;
            double v = std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase);
            return smooth.low(v) * key_envelope(s, 0.018, p.length, 0.14);
        });
    }
    t.fade_ends(0.001, 0.04);
    return {std::move(t), false, 0.36};
}

// Fanfare: a brass triplet pick-up into a held C major chord, a bell sparkle and a soft boom.
Sound congratulations() {
    Track dry(2.2, false), send(2.2, false);
    const double beat = 0.13;
    for (int i = 0; i < 3; ++i) brass(dry, &send, 0.3, {i * beat, beat * 0.7, 67, 0.75, -0.1});
    const double hit = 3 * beat;
    for (double p : {60.0, 64.0, 67.0, 72.0})
        brass(dry, &send, 0.3, {hit, 1.15, p, p == 72 ? 0.8 : 0.55, (p - 66) / 12});
    brass(dry, &send, 0.3, {hit + 0.55, 0.6, 76, 0.45, 0.3});
    const double sparkle[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i)
        bell(dry, &send, 0.5, {hit + i * 0.07, 0.4, sparkle[i], 0.28, -0.4 + i * 0.27}, 0.35);
    tom(dry, hit, 70, 0.6, 0);
    sizzle(dry, &send, hit, 0.1, 99);
    Reverb(0.6, 0.45).apply(send, dry, false);
    dry.fade_ends(0.001, 0.35);
    return {std::move(dry), true, 0.55};
}

// --- The music --------------------------------------------------------------------------------

// C major, 120 beats a minute: an eighth is a quarter second and a bar is two seconds.
constexpr double eighth = 0.25;
constexpr double bar = 8 * eighth;
constexpr int bars_per_section = 8;

// Melody lines: "G5/2 E5/1 -/1 …", durations in eighths, '-' a rest, '|' between bars (checked).
std::vector<Note> parse_line(const std::string& line, double start, double velocity, double pan) {
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
    std::vector<Note> notes;
    std::istringstream in(line);
    std::string token;
    int pos = 0, bar_index = 0;
    auto check_bar = [&] {
        if (pos != (bar_index + 1) * 8)
            throw std::runtime_error("melody bar " + std::to_string(bar_index + 1) +
                                     " does not fill 8 eighths: " + line);
        ++bar_index;
    };
    while (in >> token) {
        if (token == "|") {
            check_bar();
            continue;
        }
        auto slash = token.find('/');
        if (slash == std::string::npos) throw std::runtime_error("bad melody token '" + token + "'");
        int length = std::stoi(token.substr(slash + 1));
        std::string name = token.substr(0, slash);
        if (name != "-") {
            auto step = steps.find(name[0]);
            if (step == steps.end()) throw std::runtime_error("bad note '" + name + "'");
            std::size_t k = 1;
            int pitch = step->second;
            if (k < name.size() && name[k] == '#') ++pitch, ++k;
            if (k < name.size() && name[k] == 'b') --pitch, ++k;
            pitch += 12 * (std::stoi(name.substr(k)) + 1);
            // Later notes of a phrase a touch softer than the downbeats.
            double accent = pos % 8 == 0 ? 1.0 : (pos % 2 == 0 ? 0.9 : 0.82);
            notes.push_back(
                {start + pos * eighth, length * eighth * 0.92, double(pitch), velocity * accent, pan});
        }
        pos += length;
    }
    check_bar();
    if (bar_index != bars_per_section) throw std::runtime_error("melody is not 8 bars: " + line);
    return notes;
}

// Diatonic steps within C major, for harmony lines and chords.
int diatonic(int pitch, int steps) {
    static const int scale[7] = {0, 2, 4, 5, 7, 9, 11};
    int octave = pitch / 12, pc = pitch % 12, degree = 0;
    while (degree < 6 && scale[degree + 1] <= pc) ++degree;
    int d = degree + steps;
    int oct = octave + (d >= 0 ? d / 7 : (d - 6) / 7);
    d = ((d % 7) + 7) % 7;
    return oct * 12 + scale[d] + (pc - scale[degree]);
}

// A triad on a root pitch class, voiced close between Bb3 and A4 for smooth chord changes.
std::vector<int> triad(int root_pc) {
    std::vector<int> v;
    for (int s : {0, 2, 4}) {
        int p = diatonic(60 + root_pc, s);
        while (p > 69) p -= 12;
        while (p < 58) p += 12;
        v.push_back(p);
    }
    std::sort(v.begin(), v.end());
    return v;
}

int bass_root(int root_pc) {
    return root_pc >= 4 ? 36 + root_pc : 48 + root_pc;
}  // E2 … D#3

enum class Chords { stabs, arpeggio, held };
enum class Drums { light, full, breakdown };

struct Section {
    std::array<int, 8> roots;  // pitch classes, C = 0
    std::string melody;
    bool lead_voice;   // the flute-like lead instead of the mallet
    bool harmony;      // a mallet a third below the melody
    bool bell_octave;  // a bell an octave above the melody
    Chords chords;
    bool pad;
    Drums drums;
};

Sound music() {
    const int C = 0, D = 2, E = 4, F = 5, G = 7, A = 9;
    const std::string verse =
        "G5/2 E5/1 G5/1 C6/2 G5/2 | A5/3 G5/1 E5/4 | F5/1 G5/1 A5/2 C6/2 A5/2 | G5/5 -/1 D5/1 E5/1 |"
        " G5/2 E5/1 G5/1 C6/2 D6/2 | E6/3 D6/1 C6/2 A5/2 | F5/1 A5/1 D6/2 C6/1 A5/1 B5/2 |";
    const std::vector<Section> sections = {
        {{C, A, F, G, C, A, D, G},
         verse + " G5/6 -/2",
         false,
         false,
         false,
         Chords::stabs,
         false,
         Drums::light},
        {{F, G, E, A, F, G, C, G},
         "A5/2 A5/1 G5/1 F5/2 A5/2 | B5/2 B5/1 A5/1 G5/2 D5/2 | E5/1 G5/1 B5/2 G5/3 E5/1 | A5/6 C6/2 |"
         " C6/2 A5/1 C6/1 D6/2 C6/2 | B5/2 G5/1 B5/1 D6/2 B5/2 | C6/3 B5/1 G5/2 E5/2 | D5/1 E5/1 F5/1 G5/1 "
         "A5/2 B5/2",
         false,
         false,
         true,
         Chords::arpeggio,
         true,
         Drums::full},
        {{C, A, F, G, C, A, D, G},
         verse + " G5/4 F5/2 D5/2",
         false,
         true,
         false,
         Chords::stabs,
         true,
         Drums::full},
        {{A, F, C, G, A, F, D, G},
         "E5/4 D5/2 C5/2 | F5/6 E5/2 | E5/4 G5/2 E5/2 | D5/8 | C5/4 E5/2 A5/2 | A5/4 G5/2 F5/2 |"
         " F5/4 E5/2 D5/2 | B4/2 D5/2 G5/2 B5/2",
         true,
         false,
         false,
         Chords::held,
         true,
         Drums::breakdown},
    };
    const double length = double(sections.size()) * bars_per_section * bar;  // 64 s

    Track dry(length, true), send(length, true);
    std::uint32_t seed = 1;
    Noise humanise(4242);
    auto vary = [&](double v) { return v * (1 + 0.08 * humanise.next()); };

    for (std::size_t si = 0; si < sections.size(); ++si) {
        const Section& s = sections[si];
        double s0 = double(si) * bars_per_section * bar;

        for (const Note& n : parse_line(s.melody, s0, 1.0, 0.15)) {
            if (s.lead_voice) {
                lead(dry, &send, 0.35, {n.start, n.length, n.pitch, 0.24 * n.velocity, 0.1});
            } else {
                mallet(dry, &send, 0.3, {n.start, n.length, n.pitch, 0.34 * n.velocity, 0.15});
            }
            if (s.harmony)
                mallet(dry, &send, 0.3,
                       {n.start, n.length, double(diatonic(int(n.pitch), -2)), 0.15 * n.velocity, -0.35});
            if (s.bell_octave)
                bell(dry, &send, 0.5, {n.start, n.length, n.pitch + 12, 0.05 * n.velocity, 0.4}, 0.4);
        }

        for (int b = 0; b < bars_per_section; ++b) {
            double b0 = s0 + b * bar;
            int root = s.roots[static_cast<std::size_t>(b)];
            auto chord = triad(root);
            int r = bass_root(root), fifth = r + 7;

            // Chords.
            if (s.pad)
                for (int p : chord)
                    pad(dry, &send, 0.4,
                        {b0, bar - 0.05, double(p), s.chords == Chords::held ? 0.09 : 0.05, -0.3});
            static constexpr std::pair<int, int> push[] = {{0, 3}, {3, 3}, {6, 2}};  // (eighth, length)
            switch (s.chords) {
                case Chords::stabs:  // the 3-3-2 push
                    for (auto [at, len] : push)
                        for (int p : chord)
                            epiano(dry, &send, 0.25,
                                   {b0 + at * eighth, len * eighth * 0.8, double(p),
                                    vary(at == 0 ? 0.12 : 0.095), -0.25});
                    break;
                case Chords::arpeggio: {
                    const int order[8] = {0, 1, 2, 3, 2, 1, 2, 3};  // 3 = the root an octave up
                    for (int k = 0; k < 8; ++k) {
                        int p = order[k] == 3 ? chord[0] + 12 : chord[static_cast<std::size_t>(order[k])];
                        epiano(dry, &send, 0.3,
                               {b0 + k * eighth, eighth * 1.6, double(p), vary(k % 2 ? 0.09 : 0.12),
                                -0.35 + 0.1 * (k % 4)});
                    }
                    break;
                }
                case Chords::held:
                    for (int p : chord) epiano(dry, &send, 0.35, {b0, bar * 0.9, double(p), 0.07, -0.25});
                    break;
            }

            // Bass.
            std::vector<std::pair<int, int>> line;  // (eighth, pitch), each held to the next
            if (s.drums == Drums::light)
                line = {{0, r}, {3, r}, {4, fifth}, {6, r + 12}};
            else if (s.drums == Drums::full)
                line = {{0, r}, {2, r}, {3, r + 12}, {4, fifth}, {6, r}, {7, fifth}};
            else if (b < 6)
                line = {{0, r}, {6, fifth}};
            else
                line = {{0, r}, {2, r}, {4, fifth}, {6, r + 12}};
            for (std::size_t k = 0; k < line.size(); ++k) {
                int end = k + 1 < line.size() ? line[k + 1].first : 8;
                double len = (end - line[k].first) * eighth * 0.85;
                bass(dry, {b0 + line[k].first * eighth, len, double(line[k].second), vary(0.42), 0});
            }

            // Drums, on a sixteenth grid.
            const double sixteenth = eighth / 2;
            bool last_bar = b == bars_per_section - 1;
            auto at16 = [&](int k) { return b0 + k * sixteenth; };
            switch (s.drums) {
                case Drums::light:
                    for (int k : {0, 8}) kick(dry, at16(k), 0.55);
                    for (int k : {4, 12}) clap(dry, &send, at16(k), vary(0.16), ++seed);
                    for (int k = 0; k < 16; k += 2)
                        hat(dry, at16(k), vary(k % 4 ? 0.09 : 0.055), 0.35, 0.028, ++seed);
                    break;
                case Drums::full:
                    for (int k : {0, 6, 8}) kick(dry, at16(k), k == 6 ? 0.4 : 0.58);
                    for (int k : {4, 12}) clap(dry, &send, at16(k), vary(0.19), ++seed);
                    for (int k = 0; k < 16; k += 2)
                        hat(dry, at16(k), vary(k % 4 ? 0.1 : 0.06), 0.35, last_bar && k == 14 ? 0.12 : 0.028,
                            ++seed);
                    for (int k = 0; k < 16; ++k)
                        shaker(dry, at16(k), vary(k % 2 ? 0.035 : 0.05), -0.45, ++seed);
                    break;
                case Drums::breakdown:
                    kick(dry, at16(0), 0.45);
                    for (int k = 0; k < 16; k += 2)
                        shaker(dry, at16(k), vary(k % 4 ? 0.06 : 0.045), -0.4, ++seed);
                    if (b >= 6) {
                        kick(dry, at16(8), 0.5);
                        clap(dry, &send, at16(12), vary(0.14), ++seed);
                    }
                    if (last_bar) {  // a soft tom run back into the verse
                        const double toms[] = {196, 165, 147, 131};
                        for (int k = 0; k < 4; ++k)
                            tom(dry, at16(8 + 2 * k), toms[k], 0.22 + 0.04 * k, 0.3 - 0.2 * k);
                    }
                    break;
            }
            if (b == 0 && si > 0) sizzle(dry, &send, b0, 0.05, ++seed);
        }
    }

    Reverb(0.55, 0.5).apply(send, dry, true);

    // DC blocker, run round the loop twice so its state is settled at the seam.
    for (auto* ch : {&dry.left(), &dry.right()}) {
        double x1 = 0, y1 = 0;
        for (int pass = 0; pass < 2; ++pass)
            for (auto& v : *ch) {
                double y = v - x1 + 0.9995 * y1;
                x1 = v, y1 = y;
                if (pass == 1) v = static_cast<float>(y);
            }
    }
    return {std::move(dry), true, 0.42};
}

// --- WAV output -------------------------------------------------------------------------------

void put16(std::string& out, std::uint32_t v) {
    out.push_back(char(v & 0xff));
    out.push_back(char((v >> 8) & 0xff));
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// The sound's samples, interleaved when stereo, scaled to its peak of full scale.
std::vector<double> scaled_samples(Sound& sound) {
    auto& l = sound.track.left();
    auto& r = sound.track.right();
    std::vector<double> samples;
    samples.reserve(l.size() * (sound.stereo ? 2 : 1));
    for (std::size_t i = 0; i < l.size(); ++i) {
        if (sound.stereo) {
            samples.push_back(l[i]);
            samples.push_back(r[i]);
        } else {
            samples.push_back(double(l[i]) + r[i]);
        }
    }
    double peak = 0;
    for (double v : samples) peak = std::max(peak, std::fabs(v));
    double gain = peak > 0 ? sound.peak / peak : 0;
    for (double& v : samples) v = std::clamp(v * gain, -1.0, 1.0);
    return samples;
}

[[maybe_unused]] bool write_wav(const std::string& path, Sound& sound) {
    int channels = sound.stereo ? 2 : 1;
    std::vector<double> samples = scaled_samples(sound);
    auto frames = static_cast<std::uint32_t>(samples.size() / std::size_t(channels));
    std::uint32_t data_bytes = frames * std::uint32_t(channels) * 2;
    std::string out = "RIFF";
    put32(out, 36 + data_bytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, std::uint32_t(channels));
    put32(out, rate);
    put32(out, rate * std::uint32_t(channels) * 2);
    put16(out, std::uint32_t(channels) * 2);
    put16(out, 16);
    out += "data";
    put32(out, data_bytes);
    for (double v : samples) {
        long s = std::lround(v * 32767);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

const std::map<std::string, Sound (*)()>& sound_makers() {
    static const std::map<std::string, Sound (*)()> sounds = {{"click", click},
                                                              {"correct", correct},
                                                              {"wrong", wrong},
                                                              {"congratulations", congratulations},
                                                              {"music", music}};
    return sounds;
}

#ifdef __EMSCRIPTEN__
// The web build renders the sounds where they play, instead of carrying them: a minute of music
// is some 0.9 MB of Ogg Vorbis, and far less as code. The last sound rendered, its channels
// scaled in place (a copy of the minute of music would double the worker's memory).
Track rendered(0, false);
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// Renders sound `name` and returns its first channel's samples at `rate` Hz as 32-bit floats (a
// mono sound's only one), the second's at rq_synth_right(); null for an unknown name. Valid until
// the next call.
extern "C" const float* rq_synth_render(const char* name, int* frames, int* channels) {
    auto found = sound_makers().find(name);
    if (found == sound_makers().end()) return nullptr;
    rendered = Track(0, false);  // its memory goes before the next is made
    Sound sound = found->second();
    auto& l = sound.track.left();
    auto& r = sound.track.right();
    double peak = 0;
    for (std::size_t i = 0; i < l.size(); ++i) {
        if (!sound.stereo) l[i] = static_cast<float>(double(l[i]) + r[i]);
        peak = std::max({peak, std::fabs(double(l[i])), sound.stereo ? std::fabs(double(r[i])) : 0.0});
    }
    const double gain = peak > 0 ? sound.peak / peak : 0;
    for (auto* side : {&l, &r})
        for (float& v : *side) v = static_cast<float>(std::clamp(v * gain, -1.0, 1.0));
    if (!sound.stereo) r = {};
    *channels = sound.stereo ? 2 : 1;
    *frames = static_cast<int>(l.size());
    rendered = std::move(sound.track);
    return rendered.left().data();
}

extern "C" const float* rq_synth_right() {
    return rendered.right().empty() ? nullptr : rendered.right().data();
}

extern "C" int rq_synth_rate() {
    return rate;
}
#else

int main(int argc, char** argv) {
    const auto& sounds = sound_makers();
    if (argc != 3 || !sounds.count(argv[1])) {
        std::string names;
        for (auto& [name, _] : sounds) names += " " + name;
        std::fprintf(stderr, "usage: rq_synth NAME OUT.wav   (NAME:%s)\n", names.c_str());
        return 2;
    }
    try {
        Sound sound = sounds.at(argv[1])();
        if (!write_wav(argv[2], sound)) {
            std::fprintf(stderr, "rq_synth: cannot write %s: %s\n", argv[2], std::strerror(errno));
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rq_synth: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
#endif
