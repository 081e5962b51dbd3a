/*
 * Turns script text into checked lines, then runs them at the start of frames until one has to
 * wait. Loading looks up each line's command and calls its validator, so handlers can parse their
 * arguments again without handling bad ones. A handler either finishes at once or returns a
 * blocker, which BeginFrame polls until it reports done. An `until` wait gets its answer from a
 * trace listener, and a wait that runs out reports through the player registered in the runtime.
 * The outcome ends up in the status, which gives the exit code.
 */
#include "engine/automation/ScriptPlayer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/ads/AdCommands.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/GameTime.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/Services.hpp"
#include "engine/input/InputCommands.hpp"
#include "engine/input/TextEntry.hpp"
#include "engine/render/RenderCommands.hpp"
#include "engine/ui/UiCommands.hpp"

namespace engine {

namespace {

// The script playing in the current runtime.
struct RunningScript {
    ScriptPlayer* player = nullptr;
};
// The slot lives in the runtime's services, so callers that may run without a runtime check
// HasRuntime first.
ScriptPlayer*& Playing() {
    return Services::Get<RunningScript>().player;
}
constexpr size_t kMaxScriptBytes = 4 * 1024 * 1024;
constexpr double kDefaultUntilSeconds = 30.0;
constexpr size_t kMaxMessage = 200;

bool ToDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole token must be consumed, so "1.5x" fails. from_chars accepts "inf" and "nan", which
    // is why finiteness is tested as well.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Does a trace field hold what the script wrote? Numbers compare as numbers.
bool FieldMatches(const nlohmann::json& field, const std::string& want) {
    if (field.is_string()) return field.get<std::string>() == want;
    if (field.is_boolean())
        return (want == "true") == field.get<bool>() && (want == "true" || want == "false");
    if (field.is_number()) {
        double w;
        // The tolerance lets a script's 0.3 match a computed 0.30000001.
        return ToDouble(want, w) && std::abs(field.get<double>() - w) < 1e-6;
    }
    if (field.is_null()) return want == "null";
    // Arrays and objects compare by their compact JSON text, which has no spaces between elements:
    // [1,2] is written in the script exactly so.
    return field.dump() == want;
}

// An `until`'s trace listener, removed when it is done or when the wait is dropped unfinished
// (the player destroyed, or loading another script), so listeners never pile up.
class ListenerGuard {
public:
    explicit ListenerGuard(int id) : id_(id) {}
    ~ListenerGuard() { Remove(); }
    ListenerGuard(const ListenerGuard&) = delete;
    ListenerGuard& operator=(const ListenerGuard&) = delete;
    void Remove() {
        // Zero marks a listener already removed, so the destructor after an explicit Remove does
        // nothing.
        if (id_ != 0) Trace::RemoveListener(id_);
        id_ = 0;
    }

private:
    int id_;
};

struct UntilSpec {
    std::string event;
    std::vector<std::pair<std::string, std::string>> fields;
    double within = kDefaultUntilSeconds;
};

// Called twice for a line: by the validator for its error message, and by the handler for the
// result. `until land stage=3 within 5` gives event "land", one field stage/"3" and 5 seconds.
std::optional<UntilSpec> ParseUntil(const std::vector<std::string>& args, std::string* error) {
    UntilSpec spec;
    if (args.size() < 2) {
        *error = "until needs an event name";
        return std::nullopt;
    }
    spec.event = args[1];
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "within") {
            // The keyword must be second to last. In `until land within 5` there are 4 arguments
            // and i is 2, so i + 2 matches; anything after the number breaks the match.
            if (i + 2 != args.size() || !ToDouble(args[i + 1], spec.within) || spec.within <= 0) {
                *error = "until: 'within' needs one positive number of seconds, at the end";
                return std::nullopt;
            }
            break;
        }
        auto eq = args[i].find('=');
        // An empty key is refused but an empty value is allowed. The split is at the first '=', so
        // a=b=c means key "a" with value "b=c".
        if (eq == std::string::npos || eq == 0) {
            *error = "until: expected key=value, got " + ScriptPlayer::Quote(args[i]);
            return std::nullopt;
        }
        spec.fields.emplace_back(args[i].substr(0, eq), args[i].substr(eq + 1));
    }
    return spec;
}

}  // namespace

std::string ScriptPlayer::ExpectCount(const std::vector<std::string>& args, size_t min, size_t max) {
    // args[0] is the command itself, so args must not be empty or this subtraction wraps around.
    const size_t n = args.size() - 1;
    if (n >= min && n <= max) return {};
    if (min == max) return args[0] + " takes " + std::to_string(min) + " argument" + (min == 1 ? "" : "s");
    return args[0] + " takes " + std::to_string(min) + " to " + std::to_string(max) + " arguments";
}

std::string ScriptPlayer::Quote(const std::string& s) {
    constexpr size_t kMax = 40;
    return "'" + (s.size() > kMax ? s.substr(0, kMax) + "..." : s) + "'";
}

std::string ScriptPlayer::ExpectNumber(const std::string& s, bool positive) {
    double v;
    if (!ToDouble(s, v)) return Quote(s) + " is not a number";
    // Commands take positions and distances as floats; a value no float holds would throw there.
    const double a = std::abs(v);
    // Both ends are checked: 1e39 is too large, and 1e-40 is below the smallest normal float.
    // Exact zero is let through.
    if (a > std::numeric_limits<float>::max() || (a != 0 && a < std::numeric_limits<float>::min()))
        return Quote(s) + " is out of range";
    if (positive && v < 0) return Quote(s) + " must not be negative";
    return {};
}

std::string ScriptPlayer::ExpectCoordinate(const std::string& s) {
    // Checking the number first means std::stod below only sees text that parses to a finite value
    // in range, so it does not throw.
    if (auto e = ExpectNumber(s); !e.empty()) return e;
    // Far beyond any screen or stage; times pixels per unit it is still a finite float.
    if (std::abs(std::stod(s)) > kMaxCoordinate)
        return Quote(s) + " is beyond " + std::to_string(int(kMaxCoordinate));
    return {};
}

namespace {

std::span<const ScriptPlayer::Command> BuiltinCommands() {
    static constexpr ScriptPlayer::Command kCommands[] = {
        {"wait",
         [](const auto& a) {
             auto e = ScriptPlayer::ExpectCount(a, 1, 1);
             return e.empty() ? ScriptPlayer::ExpectNumber(a[1], true) : e;
         },
         [](const auto& a) -> ScriptPlayer::Blocker {
             double s = 0;
             ToDouble(a[1], s);
             const double end = Time::Now() + s;
             // The small slack keeps frame times that add up to just under the end from costing
             // one more frame. `wait 0` is done on its first poll, in the same frame.
             return [end] { return Time::Now() + 1e-7 >= end; };
         }},
        {"frames",
         [](const auto& a) {
             auto e = ScriptPlayer::ExpectCount(a, 1, 1);
             long long n = 0;
             if (e.empty()) {
                 auto [p, ec] = std::from_chars(a[1].data(), a[1].data() + a[1].size(), n);
                 // An overflowing count sets ec and is refused here, which keeps std::stoll in the
                 // handler from throwing.
                 if (ec != std::errc() || p != a[1].data() + a[1].size() || n < 0)
                     e = ScriptPlayer::Quote(a[1]) + " is not a frame count";
             }
             return e;
         },
         [](const auto& a) -> ScriptPlayer::Blocker {
             const long long now = Time::Frame();
             const long long n = std::stoll(a[1]);
             constexpr long long kNever = std::numeric_limits<long long>::max();
             // Comparing against the room left avoids signed overflow: at frame 100, a count
             // within 100 of the maximum gives kNever instead of a negative end.
             const long long end = n > kNever - now ? kNever : now + n;
             return [end] { return Time::Frame() >= end; };
         }},
        {"until",
         [](const auto& a) {
             std::string err;
             return ParseUntil(a, &err) ? std::string() : err;
         },
         [](const auto& a) -> ScriptPlayer::Blocker {
             std::string err;
             // The dereference relies on the validator having accepted these same arguments at
             // load.
             UntilSpec spec = *ParseUntil(a, &err);
             // Shared between the listener, which sets it, and the blocker, which reads it; each
             // lambda holds its own copy of the pointer.
             auto seen = std::make_shared<bool>(false);
             const int id = Trace::AddListener([spec, seen](const nlohmann::json& line) {
                 if (line.value("event", "") != spec.event) return;
                 for (auto& [k, v] : spec.fields) {
                     if (!line.contains(k) || !FieldMatches(line[k], v)) return;
                 }
                 *seen = true;
             });
             // std::function needs copyable captures and the guard cannot be copied, so it is held
             // by shared pointer. When the last copy of the blocker goes, the listener is removed.
             auto listener = std::make_shared<ListenerGuard>(id);
             // The wait's own clock: game time while it runs, and one fixed step for every frame in
             // which it stands still (a full-screen ad, an unfocused window), so a wait ends even
             // when game time never moves again. At 60 frames a second that is wall time.
             struct Clock {
                 double last;
                 double elapsed = 0.0;
                 bool started = false;  // the frame the wait began in adds nothing
             };
             // The blocker's captures are const, and copies of it must go on with the same count,
             // so the changing clock sits behind a pointer.
             auto clock = std::make_shared<Clock>(Clock{Time::Now()});
             const double within = spec.within;
             const std::string what = "until " + spec.event;
             return [seen, listener, clock, within, what]() {
                 // Tested before the clock, so an event seen by the poll at which time would run
                 // out still counts as success.
                 if (*seen) {
                     listener->Remove();
                     return true;
                 }
                 if (Time::Now() > clock->last) {
                     clock->elapsed += Time::Now() - clock->last;
                 } else if (Time::Paused() && clock->started) {
                     clock->elapsed += Time::kFixedDelta;
                 }
                 clock->started = true;
                 clock->last = Time::Now();
                 if (clock->elapsed > within + 1e-7) {
                     listener->Remove();
                     if (ScriptPlayer* running = ScriptPlayer::Running()) {
                         // Fail recognises a timeout by the words "not seen in time". Changing
                         // them here alone would turn exit status 3 into 2.
                         running->Fail(what + ": not seen in time");
                         // Out of time is its own outcome, not a bad script.
                     }
                     // Reporting done is harmless after Fail: the status is no longer Running, so
                     // the loop in BeginFrame stops before the next line.
                     return true;
                 }
                 return false;
             };
         }},
        {"quit", [](const auto& a) { return ScriptPlayer::ExpectCount(a, 0, 0); },
         [](const auto&) -> ScriptPlayer::Blocker {
             Application::Quit();
             return nullptr;
         }},
        {"type",
         [](const auto& a) {
             if (a.size() < 2) return std::string("type takes the text to type");
             return std::string();
         },
         [](const auto& a) -> ScriptPlayer::Blocker {
             // Into the field that is open (a name at sign-in), the words joined by single spaces.
             std::string text;
             for (std::size_t i = 1; i < a.size(); ++i) text += (i > 1 ? " " : "") + a[i];
             TextEntry::Current().Type(text);
             return nullptr;
         }},
        {"erase",
         [](const auto& a) {
             auto e = ScriptPlayer::ExpectCount(a, 0, 1);
             if (e.empty() && a.size() > 1 && a[1].find_first_not_of("0123456789") != std::string::npos)
                 e = "erase takes a count of characters";
             return e;
         },
         [](const auto& a) -> ScriptPlayer::Blocker {
             // The last character typed, or N of them. A count past what the field holds (any
             // number of digits a hostile script writes) erases it all and stops there.
             std::size_t n = 1;
             if (a.size() > 1) {
                 auto [p, ec] = std::from_chars(a[1].data(), a[1].data() + a[1].size(), n);
                 (void)p;
                 // On overflow from_chars leaves n untouched at 1, so the largest value has to be
                 // set by hand.
                 if (ec == std::errc::result_out_of_range) n = std::numeric_limits<std::size_t>::max();
             }
             TextEntry& field = TextEntry::Current();
             // Bounds the loop by the field's size before anything is erased: `erase 50` on "abc"
             // makes 3 calls.
             n = std::min(n, field.Value().size());
             for (std::size_t i = 0; i < n; ++i) field.Erase();
             return nullptr;
         }},
        {"network",
         [](const auto& a) {
             auto e = ScriptPlayer::ExpectCount(a, 1, 1);
             if (e.empty() && a[1] != "on" && a[1] != "off") e = "network takes on or off";
             return e;
         },
         [](const auto& a) -> ScriptPlayer::Blocker {
             Application::SetNetworkReachable(a[1] == "on");
             return nullptr;
         }},
    };
    return kCommands;
}

// Every subsystem's commands. A name is in one table only (a test checks it).
constexpr std::span<const ScriptPlayer::Command> (*kTables[])() = {BuiltinCommands, InputCommands,
                                                                   RenderCommands, AdCommands, UiCommands};

}  // namespace

// Tables are searched in the order of kTables, and a subsystem's commands can only be found if its
// table is listed there.
const ScriptPlayer::Command* ScriptPlayer::FindCommand(std::string_view name) {
    for (auto table : kTables) {
        for (const Command& c : table()) {
            if (name == c.name) return &c;
        }
    }
    return nullptr;
}

std::vector<const ScriptPlayer::Command*> ScriptPlayer::AllCommands() {
    std::vector<const Command*> all;
    for (auto table : kTables) {
        for (const Command& c : table()) all.push_back(&c);
    }
    return all;
}

// Adding a name again replaces the earlier command. Lookup happens at load and again at run, so a
// command swapped in between would get arguments its own validator never checked.
void ScriptPlayer::AddCommand(const std::string& name, Validator validate, Handler run) {
    own_[name] = OwnCommand{std::move(validate), std::move(run)};
}

// Either output may be null when the caller does not need it. An empty validator means the
// arguments are not checked.
bool ScriptPlayer::Lookup(const std::string& name, Validator* validate, Handler* run) const {
    if (auto it = own_.find(name); it != own_.end()) {
        if (validate) *validate = it->second.validate;
        if (run) *run = it->second.run;
        return true;
    }
    const Command* c = FindCommand(name);
    if (!c) return false;
    if (validate) *validate = c->validate ? Validator(c->validate) : Validator();
    if (run) *run = c->run;
    return true;
}

ScriptPlayer::ScriptPlayer() = default;

ScriptPlayer::~ScriptPlayer() {
    // Another player may have taken the slot since, so it is cleared only if it still points here;
    // leaving it would make Running return a destroyed player.
    if (HasRuntime() && Playing() == this) Playing() = nullptr;
}

bool ScriptPlayer::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot open script";
        return false;
    }
    // A directory opens as a stream that reads as empty: an empty script that passes.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        *error = path + ": is a directory, not a script";
        return false;
    }
    std::string text;
    // Room for one byte past the limit tells a script of exactly 4194304 bytes, which is accepted,
    // from a larger one.
    text.resize(kMaxScriptBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the fail and end-of-file bits on a normal read, so only
    // bad() signals a real error.
    if (in.bad()) {
        *error = path + ": cannot read the script";
        return false;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        *error = path + ": script is larger than 4 MiB";
        return false;
    }
    return LoadText(text, path, error);
}

bool ScriptPlayer::LoadText(const std::string& text, const std::string& name, std::string* error) {
    name_ = name;
    lines_.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // The cut is made at the first '#' even inside a word, so `type a#b` types "a". It comes
        // before the control character check, which therefore ignores comments.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        for (unsigned char c : raw) {
            // Carriage return is allowed so files with Windows line endings load; the word split
            // then drops it as whitespace. The unsigned type keeps UTF-8 bytes from looking
            // negative and being refused.
            if (c == 0 || (c < 0x20 && c != '\t' && c != '\r')) {
                *error = name + ":" + std::to_string(number) + ": control character in script";
                return false;
            }
        }
        std::istringstream words(raw);
        Line line{number, {}};
        for (std::string w; words >> w;) line.args.push_back(w);
        // Blank and comment lines are not stored but have been counted, so messages give the line
        // number in the file.
        if (line.args.empty()) continue;
        Validator validate;
        if (!Lookup(line.args[0], &validate, nullptr)) {
            *error = name + ":" + std::to_string(number) + ": unknown command " + Quote(line.args[0]);
            return false;
        }
        if (validate) {
            if (std::string e = validate(line.args); !e.empty()) {
                // A command's own message may quote a whole token; a huge one is cut.
                if (e.size() > kMaxMessage) e = e.substr(0, kMaxMessage) + "...";
                *error = name + ":" + std::to_string(number) + ": " + e;
                return false;
            }
        }
        lines_.push_back(std::move(line));
    }
    next_ = 0;
    // Dropping the old blocker also removes the trace listener of an `until` left unfinished by
    // the previous script.
    blocker_ = nullptr;
    status_ = Status::Running;
    loaded_ = true;
    return true;
}

ScriptPlayer* ScriptPlayer::Running() {
    return HasRuntime() ? Playing() : nullptr;
}

void ScriptPlayer::Fail(const std::string& message) {
    // The first failure wins; later ones neither replace the message nor change the exit status.
    if (status_ != Status::Running) return;
    const bool timeout = message.find("not seen in time") != std::string::npos;
    status_ = timeout ? Status::TimedOut : Status::Failed;
    // BeginFrame advances next_ before it runs a line, so the line in progress, or the one being
    // waited on, is next_ - 1. Zero stands for no line started.
    const int line = next_ > 0 && next_ <= lines_.size() ? lines_[next_ - 1].number : 0;
    failure_ = name_ + ":" + std::to_string(line) + ": " + message;
    std::cerr << "upswing: " << failure_ << '\n';
    Application::Quit();
}

void ScriptPlayer::BeginFrame() {
    if (!loaded_ || status_ != Status::Running) return;
    Playing() = this;
    // Each pass either polls the blocker or starts the next line. A new blocker is polled in the
    // frame it was made, and one that is not done stays for the next frame. For `wait 1` followed
    // by `quit`, the quit runs in the same frame that the wait ends.
    while (status_ == Status::Running) {
        if (blocker_) {
            if (!blocker_()) break;
            blocker_ = nullptr;
            continue;
        }
        // Reached only with no blocker pending, so a script whose last line is a wait finishes
        // when that wait does.
        if (next_ >= lines_.size()) {
            status_ = Status::Finished;
            Application::Quit();
            break;
        }
        const Line& line = lines_[next_++];
        Handler run;
        Lookup(line.args[0], nullptr, &run);
        // A null blocker sends the loop straight to the next line, which is how commands between
        // two waits share a frame.
        blocker_ = run(line.args);
    }
}

// Running also maps to 0, so a script stopped by its own `quit` before the last line counts as a
// success.
int ScriptPlayer::ExitStatus() const {
    switch (status_) {
        case Status::Failed:
            return 2;
        case Status::TimedOut:
            return 3;
        default:
            return 0;
    }
}

}  // namespace engine
