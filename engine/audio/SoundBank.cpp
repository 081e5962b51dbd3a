#include "engine/audio/SoundBank.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/SoundNames.hpp"

namespace engine {

namespace {

constexpr double kRate = SoundBank::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

Buffer MakeBuffer(double seconds) {
    return Buffer(static_cast<size_t>(seconds * kRate + 0.5), 0.0);
}

// Raised-cosine ramps at both ends of a span of `length` seconds, so nothing starts or stops with a click.
double Edges(double t, double length, double attack, double release) {
    if (t <= 0.0 || t >= length) return 0.0;
    double gain = 1.0;
    if (t < attack) gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    const double left = length - t;
    if (left < release) gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * left / release);
    return gain;
}

// A soft bell-like voice: the fundamental with quiet overtones that leave its pitch dominant.
// Takes the sine and cosine of the phase; the overtones follow from them (sin 2x = 2 sin x cos x,
// sin 3x = sin x (3 - 4 sin^2 x)), so a note costs no trigonometry per sample.
double Voice(double s, double c) {
    return s + 0.2 * (2.0 * s * c) + 0.08 * s * (3.0 - 4.0 * s * s);
}

// Adds a decaying note of `frequency` Hz from `start` for `length` seconds (both clipped to the buffer).
// The phase turns by a fixed rotation and the decay by a fixed factor per sample: at start-up these
// notes are most of the synthesis, and the recurrences stay within a part in 10^12 of sin and exp.
void AddNote(Buffer& out, double start, double length, double frequency, double amplitude, double decay) {
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    const double step = kTwoPi * frequency / kRate;
    const double stepSin = std::sin(step);
    const double stepCos = std::cos(step);
    const double fall = std::exp(-1.0 / (decay * kRate));
    double s = 0.0;
    double c = 1.0;
    double envelope = 1.0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[first + i] += amplitude * Edges(t, length, 0.012, 0.04) * envelope * Voice(s, c);
        const double nextS = s * stepCos + c * stepSin;
        c = c * stepCos - s * stepSin;
        s = nextS;
        envelope *= fall;
    }
}

// Scales to `peak` of full scale and rounds to 16 bits; the headroom guarantees no clipping.
std::vector<int16_t> Quantise(const Buffer& in, double peak) {
    double max = 0.0;
    for (double v : in) max = std::max(max, std::abs(v));
    const double scale = max > 0.0 ? peak * 32767.0 / max : 0.0;
    std::vector<int16_t> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const double v = std::clamp(std::round(in[i] * scale), -32767.0, 32767.0);
        out[i] = static_cast<int16_t>(v);
    }
    return out;
}

// A calm pentatonic phrase over a slow bass line: C, A minor, F, G, back to C.
Buffer Background() {
    Buffer out = MakeBuffer(4.5);
    const double melody[] = {523.25, 659.25, 783.99, 880.00, 783.99, 659.25, 587.33, 523.25};
    for (int i = 0; i < 8; ++i) {
        const double length = i == 7 ? 1.0 : 0.85;
        AddNote(out, 0.5 * i, length, melody[i], 0.5, 0.45);
    }
    const double bass[] = {130.81, 110.00, 87.31, 98.00, 130.81};
    for (int i = 0; i < 5; ++i) {
        const double length = i == 4 ? 0.5 : 1.0;
        AddNote(out, 1.0 * i, length + 0.05, bass[i], 0.35, 1.2);
    }
    const double length = static_cast<double>(out.size()) / kRate;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] *= Edges(static_cast<double>(i) / kRate, length, 0.01, 0.3);
    return out;
}

// A rising major arpeggio, each note cut short by the next; the last one rings out.
Buffer ScoreRecord() {
    Buffer out = MakeBuffer(0.5);
    const double notes[] = {1046.50, 1318.51, 1567.98, 2093.00};
    const double step = 0.08;
    for (int i = 0; i < 4; ++i) {
        const double length = i == 3 ? 0.5 - 3 * step : step + 0.01;
        AddNote(out, step * i, length, notes[i], 1.0, i == 3 ? 0.12 : 0.2);
    }
    return out;
}

// White noise darkening as it fades, over a low thump that drops in pitch.
Buffer Bomb() {
    Buffer out = MakeBuffer(0.4);
    const double length = static_cast<double>(out.size()) / kRate;
    uint32_t seed = 0x2545F491u;
    double lowPassed = 0.0;
    double thumpPhase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        const double white = static_cast<double>(seed) / 2147483647.5 - 1.0;
        const double smoothing = 0.9 * std::exp(-t / 0.12);
        lowPassed = lowPassed * (1.0 - smoothing) + white * smoothing;
        thumpPhase += kTwoPi * (40.0 + 50.0 * std::exp(-t / 0.1)) / kRate;
        const double noise = lowPassed * std::exp(-t / 0.07);
        const double thump = 0.6 * std::sin(thumpPhase) * std::exp(-t / 0.09);
        out[i] = Edges(t, length, 0.002, 0.03) * (noise + thump);
    }
    return out;
}

// A tone sliding down two octaves with a slight waver, fading as it falls.
Buffer Death() {
    Buffer out = MakeBuffer(0.8);
    const double length = static_cast<double>(out.size()) / kRate;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double frequency =
            660.0 * std::pow(0.25, t / length) * (1.0 + 0.015 * std::sin(kTwoPi * 6.0 * t));
        phase += kTwoPi * frequency / kRate;
        const double fade = t < 0.45 ? 1.0 - 0.4 * t / 0.45 : 0.6;
        out[i] = Edges(t, length, 0.01, 0.3) * fade * Voice(std::sin(phase), std::cos(phase));
    }
    return out;
}

// A bright fanfare: a major triad struck upwards an octave above the catch chime's root, then
// held as a chord that shimmers out.
Buffer Sting() {
    Buffer out = MakeBuffer(0.9);
    const double notes[] = {1046.50, 1318.51, 1567.98, 2093.00};
    for (int i = 0; i < 4; ++i) AddNote(out, 0.045 * i, 0.9 - 0.045 * i, notes[i], 0.55, 0.35);
    const double length = static_cast<double>(out.size()) / kRate;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] *= Edges(t, length, 0.004, 0.25) * (1.0 + 0.08 * std::sin(kTwoPi * 7.0 * t));
    }
    return out;
}

// A short dry tick for a button: a bright partial over a lower body, both gone within milliseconds.
Buffer Click() {
    Buffer out = MakeBuffer(0.03);
    const double length = static_cast<double>(out.size()) / kRate;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double body = std::sin(kTwoPi * 1200.0 * t) * std::exp(-t / 0.006);
        const double tick = 0.6 * std::sin(kTwoPi * 3100.0 * t) * std::exp(-t / 0.0025);
        out[i] = Edges(t, length, 0.0008, 0.01) * (body + tick);
    }
    return out;
}

}  // namespace

SoundBank::SoundBank() {
    sounds_.try_emplace(sound::kBackground, [] { return Quantise(Background(), 0.5); });
    sounds_.try_emplace(sound::kScoreRecord, [] { return Quantise(ScoreRecord(), 0.7); });
    sounds_.try_emplace(sound::kBomb, [] { return Quantise(Bomb(), 0.8); });
    sounds_.try_emplace(sound::kDeath, [] { return Quantise(Death(), 0.7); });
    sounds_.try_emplace(sound::kClick, [] { return Quantise(Click(), 0.45); });
    sounds_.try_emplace(sound::kSting, [] { return Quantise(Sting(), 0.6); });
}

const std::vector<int16_t>* SoundBank::Samples(const std::string& name) const {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) return nullptr;
    const Sound& sound = it->second;
    std::call_once(sound.made, [&sound] { sound.samples = sound.make(); });
    return &sound.samples;
}

std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, sound] : sounds_) names.push_back(name);
    return names;
}

}  // namespace engine
