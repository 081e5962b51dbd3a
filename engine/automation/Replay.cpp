/*
 * Turns a recorded run into one line of JSON and back. Write lays the fields out and packs the
 * frame times into runs; Read undoes this in a fixed order, since later checks lean on earlier
 * ones: the screen size bounds positions, and the frame count bounds deltas, events and decisions.
 * A small helper class keeps the first fault found, and Read turns it into the caller's message.
 * ReadFile and WriteFile put file access around those two, under the same size limit.
 */
#include "engine/automation/Replay.hpp"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/settings/SettingsFile.hpp"

namespace engine {

namespace {

using nlohmann::json;

// Event kinds as the file spells them.
constexpr struct {
    ReplayEvent::Kind kind;
    const char* name;
} kKinds[] = {
    {ReplayEvent::Kind::Down, "down"},     {ReplayEvent::Kind::Move, "move"},
    {ReplayEvent::Kind::Up, "up"},         {ReplayEvent::Kind::Back, "back"},
    {ReplayEvent::Kind::Wheel, "wheel"},   {ReplayEvent::Kind::Screen, "screen"},
    {ReplayEvent::Kind::Focus, "focus"},   {ReplayEvent::Kind::Network, "network"},
    {ReplayEvent::Kind::Cancel, "cancel"},
};

// Searches the table that Read also uses, so a word written is a word read back. A kind missing
// from it would come out as "?", which Read refuses, so a new kind needs a row as well as a case
// in the switches of Write and Read. Changing a word makes files with the old one unreadable.
const char* KindName(ReplayEvent::Kind kind) {
    for (const auto& k : kKinds) {
        if (k.kind == kind) return k.name;
    }
    return "?";
}

// Reads one field after another, stopping at the first fault with a message naming where it is.
class Reader {
public:
    // Empty until the first Fail, then fixed. Read passes it on through `done`, so a check that
    // failed without calling Fail would leave the caller with an empty reason.
    std::string error;

    // Always returns false, so a bool caller can return the call itself, while the others use the
    // comma operator to record the fault and then return nullopt or nullptr.
    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = where + ": " + what;
        return false;
    }
    const json* Field(const json& object, const char* name, const std::string& where) {
        auto it = object.find(name);
        if (it == object.end()) {
            Fail(where, std::string("no \"") + name + "\"");
            return nullptr;
        }
        return &*it;
    }
    std::optional<double> Number(const json& v, const std::string& where, double min, double max) {
        if (!v.is_number()) return Fail(where, "not a number"), std::nullopt;
        const double d = v.get<double>();
        // Must come before the range test: NaN compares false with both bounds and would pass it.
        if (!std::isfinite(d)) return Fail(where, "not a finite number"), std::nullopt;
        if (d < min || d > max) return Fail(where, "out of range"), std::nullopt;
        return d;
    }
    std::optional<std::int64_t> Integer(const json& v, const std::string& where, std::int64_t min,
                                        std::int64_t max) {
        if (!v.is_number_integer()) return Fail(where, "not a whole number"), std::nullopt;
        // The parser keeps non-negative whole numbers as unsigned, and one above 2^63 - 1 would
        // not fit the signed read below, so large values are refused first. The cast needs `max`
        // to be zero or more, as it is in the calls here.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
            return Fail(where, "out of range"), std::nullopt;
        const std::int64_t i = v.get<std::int64_t>();
        if (i < min || i > max) return Fail(where, "out of range"), std::nullopt;
        return i;
    }
    std::optional<bool> Bool(const json& v, const std::string& where) {
        if (!v.is_boolean()) return Fail(where, "not true or false"), std::nullopt;
        return v.get<bool>();
    }
    const json* Array(const json& v, const std::string& where, std::size_t maxSize) {
        if (!v.is_array()) return Fail(where, "not a list"), nullptr;
        if (v.size() > maxSize)
            return Fail(where, "more than " + std::to_string(maxSize) + " entries"), nullptr;
        return &v;
    }
};

// Widening a float to double is exact, and a double written by the JSON library reads back
// unchanged, so Read's cast to float restores the value.
json Num(float f) {
    return static_cast<double>(f);
}

}  // namespace

double Replay::Seconds() const {
    double sum = 0.0;
    for (double d : deltas) sum += d;
    return sum;
}

std::string Replay::Write() const {
    json doc;
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    doc["build"] = build;
    doc["game"] = game;
    // A string: JavaScript's numbers hold only 53 bits.
    doc["seed"] = std::to_string(seed);
    doc["screen"] = {width, height};
    doc["start"] = {{"frame", startFrame}, {"time", startTime}, {"accumulator", startAccumulator}};
    doc["focus"] = focused;
    doc["network"] = network;
    json heldList = json::array();
    for (const Held& h : held) heldList.push_back({h.finger, Num(h.pos.x), Num(h.pos.y)});
    doc["held"] = std::move(heldList);
    // Both follow from the deltas, yet Read needs them: it judges the run's size by them before
    // unpacking anything and cross-checks them afterwards.
    doc["frames"] = Frames();
    doc["seconds"] = Seconds();
    // Runs of equal deltas: a headless run is one pair, a window's a few thousand.
    json runs = json::array();
    // Equality is exact, so deltas that differ in the last bit start a new run and nothing is
    // rounded. The deltas 0.016, 0.016, 0.02 become [0.016, 2] and [0.02, 1].
    for (std::size_t i = 0; i < deltas.size();) {
        std::size_t j = i;
        while (j < deltas.size() && deltas[j] == deltas[i]) ++j;
        runs.push_back({deltas[i], j - i});
        i = j;
    }
    doc["deltas"] = std::move(runs);
    json list = json::array();
    for (const ReplayEvent& e : events) {
        // Starting with a number keeps this two-element list an array rather than an object. The
        // cases below append in the order Read indexes, from item[2] on.
        json item = {e.frame, KindName(e.kind)};
        switch (e.kind) {
            case ReplayEvent::Kind::Down:
            case ReplayEvent::Kind::Move:
            case ReplayEvent::Kind::Up:
            case ReplayEvent::Kind::Cancel:
                item.push_back(e.finger);
                // Without a position the entry ends at the finger, as in [12, "up", 0]. Read
                // accepts that short form for up and cancel but not for down and move.
                if (e.hasPos) {
                    item.push_back(Num(e.pos.x));
                    item.push_back(Num(e.pos.y));
                }
                break;
            case ReplayEvent::Kind::Back:
                break;
            case ReplayEvent::Kind::Wheel:
                item.push_back(Num(e.pos.x));
                item.push_back(Num(e.pos.y));
                item.push_back(Num(e.steps.x));
                item.push_back(Num(e.steps.y));
                break;
            case ReplayEvent::Kind::Screen:
                item.push_back(e.width);
                item.push_back(e.height);
                break;
            case ReplayEvent::Kind::Focus:
            case ReplayEvent::Kind::Network:
                item.push_back(e.on);
                break;
        }
        list.push_back(std::move(item));
    }
    doc["events"] = std::move(list);
    json decided = json::array();
    for (const ReplayDecision& d : decisions) decided.push_back({d.frame, d.name, d.value});
    doc["decisions"] = std::move(decided);
    doc["stages"] = stages;
    return doc.dump() + "\n";
}

// Builds the result in a local Replay and hands it over as the last step, so an early return
// leaves nothing half filled. Both `out` and `error` may be null; a null `out` makes this a pure
// check.
bool Replay::Read(std::string_view text, Replay* out, std::string* error) {
    auto refuse = [&](const std::string& why) {
        // ReadFile drops the first eight characters, the length of "replay: ", to put the path in,
        // so a changed prefix needs that number changed too.
        if (error) *error = "replay: " + why;
        return false;
    };
    // Tested before parsing, so the limit also bounds the parser's work and memory.
    if (text.size() > kMaxBytes) return refuse("larger than " + std::to_string(kMaxBytes) + " bytes");
    // The last argument turns exceptions off: bad text yields a discarded value instead of a
    // throw.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return refuse("not JSON, or cut short");
    if (!doc.is_object()) return refuse("not a replay (not a JSON object)");
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || *format != kFormat)
        return refuse("not a replay (no \"format\": \"upswing-replay\")");
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) return refuse("no version");
    if (*version != kVersion) {
        return refuse("version " + version->dump() + "; this game reads version " + std::to_string(kVersion));
    }

    Reader r;
    Replay rp;
    // The length is in bytes: 128 passes, 129 does not. An empty string passes too, which is why
    // the seed has its own test for that.
    auto str = [&](const char* name, std::string* to) {
        const json* v = r.Field(doc, name, name);
        if (!v) return false;
        if (!v->is_string() || v->get_ref<const std::string&>().size() > 128)
            return r.Fail(name, "not a short string");
        *to = v->get<std::string>();
        return true;
    };
    auto done = [&]() { return refuse(r.error); };
    if (!str("build", &rp.build) || !str("game", &rp.game)) return done();
    std::string seed;
    if (!str("seed", &seed)) return done();
    {
        // from_chars skips no spaces and takes no sign for an unsigned type, and the end test
        // refuses trailing text: "12x" stops at the x. "18446744073709551616", which is 2^64,
        // fails with an error code.
        const char* end = seed.data() + seed.size();
        auto [p, ec] = std::from_chars(seed.data(), end, rp.seed);
        if (seed.empty() || ec != std::errc() || p != end)
            return refuse("seed: not a whole number under 2^64");
    }
    if (const json* screen = r.Field(doc, "screen", "screen")) {
        if (!screen->is_array() || screen->size() != 2) return refuse("screen: not [width, height]");
        auto w = r.Integer((*screen)[0], "screen", 1, kMaxScreenSide);
        auto h = r.Integer((*screen)[1], "screen", 1, kMaxScreenSide);
        if (!w || !h) return done();
        rp.width = static_cast<int>(*w);
        rp.height = static_cast<int>(*h);
    } else {
        return done();
    }
    if (const json* start = r.Field(doc, "start", "start")) {
        if (!start->is_object()) return refuse("start: not an object");
        // A lookup is skipped once one before it has failed, so a non-null `a` proves all three
        // pointers good.
        const json* f = r.Field(*start, "frame", "start.frame");
        const json* t = f ? r.Field(*start, "time", "start.time") : nullptr;
        const json* a = t ? r.Field(*start, "accumulator", "start.accumulator") : nullptr;
        if (!a) return done();
        auto frame = r.Integer(*f, "start.frame", 0, std::int64_t{1} << 50);
        auto time = r.Number(*t, "start.time", 0.0, 1e12);
        auto acc = r.Number(*a, "start.accumulator", 0.0, 1.0);
        if (!frame || !time || !acc) return done();
        rp.startFrame = *frame;
        rp.startTime = *time;
        rp.startAccumulator = *acc;
    } else {
        return done();
    }
    for (auto [name, to] : {std::pair{"focus", &rp.focused}, std::pair{"network", &rp.network}}) {
        const json* v = r.Field(doc, name, name);
        auto b = v ? r.Bool(*v, name) : std::nullopt;
        if (!b) return done();
        *to = *b;
    }
    // With a width of 540, x may lie from -540 to 1080. The size comes in as arguments because
    // events are checked against the size in force at that point, not the starting one.
    auto position = [&](const json& x, const json& y, int w, int h,
                        const std::string& where) -> std::optional<Vec2> {
        // A finger dragged off the window still reports where it is, within a screen's width of it.
        auto px = r.Number(x, where + " x", -w, 2.0 * w);
        auto py = r.Number(y, where + " y", -h, 2.0 * h);
        if (!px || !py) return std::nullopt;
        return Vec2{static_cast<float>(*px), static_cast<float>(*py)};
    };
    if (const json* held = r.Field(doc, "held", "held"); !held || !r.Array(*held, "held", kMaxHeld)) {
        return done();
    } else {
        for (const json& h : *held) {
            if (!h.is_array() || h.size() != 3) return refuse("held: an entry is not [finger, x, y]");
            auto finger = r.Integer(h[0], "held finger", 0, kMaxFinger);
            if (!finger) return done();
            auto pos = position(h[1], h[2], rp.width, rp.height, "held");
            if (!pos) return done();
            rp.held.push_back({static_cast<int>(*finger), *pos});
        }
    }

    const json* framesField = r.Field(doc, "frames", "frames");
    // At least one frame is required, which keeps *frames - 1 a valid last index in the checks on
    // events and decisions.
    auto frames = framesField ? r.Integer(*framesField, "frames", 1, kMaxFrames) : std::nullopt;
    if (!frames) return done();
    const json* secondsField = r.Field(doc, "seconds", "seconds");
    auto seconds =
        secondsField ? r.Number(*secondsField, "seconds", 0.0, kMaxFrames * kMaxDelta) : std::nullopt;
    if (!seconds) return done();
    // Checked before the deltas are spread out, so a huge claim costs nothing.
    if (static_cast<double>(*frames) > std::floor(*seconds * kMaxFrameRate) + 1.0) {
        return refuse("frames: " + std::to_string(*frames) + " frames in " + std::to_string(*seconds) +
                      " seconds, more than the run's time allows");
    }
    const json* runs = r.Field(doc, "deltas", "deltas");
    if (!runs || !r.Array(*runs, "deltas", static_cast<std::size_t>(*frames))) return done();
    rp.deltas.reserve(static_cast<std::size_t>(*frames));
    for (const json& run : *runs) {
        if (!run.is_array() || run.size() != 2) return refuse("deltas: an entry is not [seconds, count]");
        auto d = r.Number(run[0], "deltas seconds", 0.0, kMaxDelta);
        auto n = r.Integer(run[1], "deltas count", 1, *frames);
        if (!d || !n) return done();
        // Subtracting avoids overflow, and the test comes ahead of the insert: with 100 frames
        // claimed and 90 filled, a count of 10 passes and 11 is refused.
        if (*n > *frames - rp.Frames()) return refuse("deltas: more frames than \"frames\" says");
        rp.deltas.insert(rp.deltas.end(), static_cast<std::size_t>(*n), *d);
    }
    if (rp.Frames() != *frames) return refuse("deltas: fewer frames than \"frames\" says");
    const double sum = rp.Seconds();
    // The tolerance is one microsecond for runs up to a second and grows with length: for 600
    // seconds it is 0.0006 seconds.
    if (std::abs(sum - *seconds) > 1e-6 * std::max(1.0, *seconds)) {
        return refuse("seconds: the frames' deltas add up to " + std::to_string(sum) + ", not " +
                      std::to_string(*seconds));
    }

    const json* events = r.Field(doc, "events", "events");
    if (!events || !r.Array(*events, "events", kMaxEvents)) return done();
    rp.events.reserve(events->size());
    // The size in force while walking the list. Screen events update it, so positions after one
    // are measured against the new size, and the order of entries within a frame counts.
    int width = rp.width, height = rp.height;
    std::int64_t lastFrame = 0;
    for (const json& item : *events) {
        const std::string where = "event " + std::to_string(rp.events.size());
        if (!item.is_array() || item.size() < 2 || !item[1].is_string())
            return refuse(where + ": not [frame, kind, ...]");
        // The previous event's frame is the lower bound, so after frame 7 another 7 passes and 6
        // does not. Playback depends on this order.
        auto frame = r.Integer(item[0], where + " frame", lastFrame, *frames - 1);
        if (!frame)
            return refuse(r.error +
                          (item[0].is_number_integer() ? " (out of order or past the last frame)" : ""));
        lastFrame = *frame;
        ReplayEvent e;
        e.frame = *frame;
        const std::string& kind = item[1].get_ref<const std::string&>();
        bool known = false;
        for (const auto& k : kKinds) {
            if (kind == k.name) {
                e.kind = k.kind;
                known = true;
            }
        }
        if (!known) return refuse(where + ": unknown kind \"" + kind.substr(0, 32) + "\"");
        // `n` leaves out the frame and the kind, so a wheel with n = 4 needs six entries. It has
        // to run before item[2] and beyond are read, because indexing past the end of a const JSON
        // array is undefined.
        auto arity = [&](std::size_t n, const char* shape) {
            return item.size() == n + 2 ? true
                                        : r.Fail(where, std::string("a ") + kind + " is [frame, \"" + kind +
                                                            "\"" + shape + "]");
        };
        switch (e.kind) {
            case ReplayEvent::Kind::Down:
            case ReplayEvent::Kind::Move:
            case ReplayEvent::Kind::Up:
            case ReplayEvent::Kind::Cancel: {
                // A lift of three entries has no position; one of another length must match the
                // full five, so four entries are refused.
                const bool lift = e.kind == ReplayEvent::Kind::Up || e.kind == ReplayEvent::Kind::Cancel;
                const bool bare = lift && item.size() == 3;
                if (!bare && !arity(3, ", finger, x, y")) return done();
                auto finger = r.Integer(item[2], where + " finger", 0, kMaxFinger);
                if (!finger) return done();
                e.finger = static_cast<int>(*finger);
                e.hasPos = !bare;
                if (!bare) {
                    auto pos = position(item[3], item[4], width, height, where);
                    if (!pos) return done();
                    e.pos = *pos;
                }
                break;
            }
            case ReplayEvent::Kind::Back:
                if (!arity(0, "")) return done();
                break;
            case ReplayEvent::Kind::Wheel: {
                if (!arity(4, ", x, y, steps x, steps y")) return done();
                auto pos = position(item[2], item[3], width, height, where);
                if (!pos) return done();
                auto sx = r.Number(item[4], where + " steps", -1e4, 1e4);
                auto sy = r.Number(item[5], where + " steps", -1e4, 1e4);
                if (!sx || !sy) return done();
                e.pos = *pos;
                e.steps = {static_cast<float>(*sx), static_cast<float>(*sy)};
                break;
            }
            case ReplayEvent::Kind::Screen: {
                if (!arity(2, ", width, height")) return done();
                auto w = r.Integer(item[2], where + " width", 1, kMaxScreenSide);
                auto h = r.Integer(item[3], where + " height", 1, kMaxScreenSide);
                if (!w || !h) return done();
                e.width = width = static_cast<int>(*w);
                e.height = height = static_cast<int>(*h);
                break;
            }
            case ReplayEvent::Kind::Focus:
            case ReplayEvent::Kind::Network: {
                if (!arity(1, ", true|false")) return done();
                auto on = r.Bool(item[2], where);
                if (!on) return done();
                e.on = *on;
                break;
            }
        }
        rp.events.push_back(e);
    }

    const json* decisions = r.Field(doc, "decisions", "decisions");
    if (!decisions || !r.Array(*decisions, "decisions", kMaxDecisions)) return done();
    // Decisions are ordered among themselves, not against the events, so the lower bound starts
    // over.
    lastFrame = 0;
    for (const json& item : *decisions) {
        const std::string where = "decision " + std::to_string(rp.decisions.size());
        // A name over 32 bytes is refused, so names given to ReplayRecorder::Decide have to stay
        // within that.
        if (!item.is_array() || item.size() != 3 || !item[1].is_string() ||
            item[1].get_ref<const std::string&>().size() > 32)
            return refuse(where + ": not [frame, name, true|false]");
        auto frame = r.Integer(item[0], where + " frame", lastFrame, *frames - 1);
        auto value = frame ? r.Bool(item[2], where) : std::nullopt;
        if (!value) return done();
        lastFrame = *frame;
        rp.decisions.push_back({*frame, item[1].get<std::string>(), *value});
    }

    const json* stages = r.Field(doc, "stages", "stages");
    auto count = stages ? r.Integer(*stages, "stages", 0, kMaxStages) : std::nullopt;
    if (!count) return done();
    rp.stages = *count;

    if (out) *out = std::move(rp);
    return true;
}

// Turns a failed read into a message that names the path, and leaves judging the content to Read.
bool Replay::ReadFile(const std::string& path, Replay* out, std::string* error) {
    const SettingsFile::ReadResult read = SettingsFile::Read(path, kMaxBytes);
    switch (read.status) {
        case SettingsFile::ReadStatus::Ok:
            break;
        case SettingsFile::ReadStatus::Missing:
            if (error) *error = "replay: " + path + ": no such file";
            return false;
        case SettingsFile::ReadStatus::TooLarge:
            if (error) *error = "replay: " + path + ": larger than " + std::to_string(kMaxBytes) + " bytes";
            return false;
        case SettingsFile::ReadStatus::Unreadable:
            if (error) *error = "replay: " + path + ": " + read.error;
            return false;
    }
    if (Read(read.text, out, error)) return true;
    // The reason names the file.
    if (error) *error = "replay: " + path + ": " + error->substr(8);
    return false;
}

// A true return may still leave text in `error`: a warning from a write that succeeded. Callers
// have to go by the return value, not by whether `error` is empty.
bool Replay::WriteFile(const std::string& path, std::string* error) const {
    std::string warning;
    if (!SettingsFile::WriteAtomic(path, Write(), error, &warning, kMaxBytes)) return false;
    if (!warning.empty() && error) *error = warning;
    return true;
}

}  // namespace engine
