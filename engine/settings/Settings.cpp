/*
 * Holds typed settings in a map and mirrors that map to one JSON file. Loading passes the file's
 * text to Parse, which checks the document as a whole and then decodes entry by entry, so a bad
 * entry costs only itself. A write changes the map first, then saves the whole of it and emits a
 * trace; a read goes through Find and falls back to the caller's default. The path and the
 * can-save flag set by Load decide whether a change reaches the disk, so opening a store comes
 * before reading or writing settings.
 */
#include "engine/settings/Settings.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/automation/Trace.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Services.hpp"
#include "engine/settings/SettingsFile.hpp"
#include "engine/settings/StoredDocument.hpp"

namespace engine {

namespace {

using nlohmann::json;

// Parse accepts this number alone: raising it makes files already written unreadable unless Parse
// also learns the old form.
constexpr int kFormatVersion = 1;

// These names are part of the file format: Serialize writes them and DecodeEntry compares against
// the same spellings. A new alternative in Value needs a branch here, in EncodeValue and in
// DecodeEntry.
template <typename T>
constexpr const char* TypeName() {
    if constexpr (std::is_same_v<T, int>) return "int";
    if constexpr (std::is_same_v<T, float>) return "float";
    if constexpr (std::is_same_v<T, std::string>) return "string";
    if constexpr (std::is_same_v<T, std::int64_t>) return "int64";
}

const char* TypeNameOf(const Settings::Value& value) {
    return std::visit([](const auto& v) { return TypeName<std::decay_t<decltype(v)>>(); }, value);
}

// JSON has no NaN or infinity, so those are spelled out.
json EncodeFloat(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // Widening to double is exact, so the narrowing in DecodeFloat gives back the same float: 0.1f
    // is written as 0.10000000149011612.
    return static_cast<double>(f);
}

std::optional<float> DecodeFloat(const json& j) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    // The range is checked before the cast, since converting a double beyond float's range is
    // undefined. 1e39 is therefore refused instead of turning into infinity.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<int> DecodeInt(const json& j) {
    // The parser keeps non-negative integers as unsigned, so they are tested first. Read as
    // signed, 18446744073709551615 would wrap to -1 and pass the range check below.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    // A number written with a fraction or exponent is a float to the parser, so 3.0 is refused
    // here.
    if (!j.is_number_integer()) return std::nullopt;
    const auto i = j.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
}

// 64-bit values are decimal strings: a JSON reader that goes through doubles would round them above 2^53.
std::optional<std::int64_t> DecodeInt64(const json& j) {
    if (!j.is_string()) return std::nullopt;
    const auto& s = j.get_ref<const std::string&>();
    std::int64_t out = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    // The whole string must be the number: "12x" stops before the end, and a value beyond 64 bits
    // sets the error code.
    if (ec != std::errc() || ptr != end || s.empty()) return std::nullopt;
    return out;
}

json EncodeValue(const Settings::Value& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>) return EncodeFloat(v);
            if constexpr (std::is_same_v<T, std::int64_t>) return std::to_string(v);
            if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::string>) return v;
        },
        value);
}

// Why an entry cannot be read, or nothing when it can.
std::optional<std::string> DecodeEntry(const json& entry, Settings::Value* out) {
    if (!entry.is_object()) return "is not an object";
    auto type = entry.find("type");
    auto value = entry.find("value");
    if (type == entry.end() || !type->is_string()) return "has no type";
    if (value == entry.end()) return "has no value";
    const auto& name = type->get_ref<const std::string&>();
    if (name == "int") {
        // The comma stores the value, then returns nothing, which means success here. A failed
        // decode falls through to the messages at the end.
        if (auto v = DecodeInt(*value)) return *out = *v, std::nullopt;
    } else if (name == "float") {
        if (auto v = DecodeFloat(*value)) return *out = *v, std::nullopt;
    } else if (name == "string") {
        if (value->is_string()) return *out = value->get<std::string>(), std::nullopt;
    } else if (name == "int64") {
        if (auto v = DecodeInt64(*value)) return *out = *v, std::nullopt;
    } else {
        return "has the unknown type '" + name + "'";
    }
    // What the file held where it was not JSON the parser takes (invalid UTF-8, a number out of
    // range) reads as null, so that value alone is dropped.
    if (value->is_null())
        return "holds null or text that is not JSON (invalid UTF-8, a number out of range), which is not a "
               "valid " +
               name;
    // Arrays and objects by their kind: printing a deeply nested one would run out of stack.
    const std::string shown = value->is_structured()
                                  ? std::string("an ") + value->type_name()
                                  : value->dump(-1, ' ', false, json::error_handler_t::replace).substr(0, 40);
    // An entry of type int with the value 2.5 gives "holds 2.5, which is not a valid int".
    return "holds " + shown + ", which is not a valid " + name;
}

// A key from the file, as a message quotes it: a long one is cut (the log escapes the rest).
std::string Shown(const std::string& key) {
    constexpr std::size_t kMax = 40;
    return "'" + key.substr(0, kMax) + (key.size() > kMax ? "...'" : "'");
}

// A strict dump throws on invalid UTF-8, so it serves as the test and its text is discarded.
bool IsValidUtf8Json(const json& j) {
    try {
        (void)j.dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

}  // namespace

Settings& Settings::Current() {
    return Services::Get<Settings>();
}

void Settings::Open(const std::string& dataDir) {
    Current().Load(dataDir);
}

// The empty path is what keeps Save away from the disk; the flags are reset so that nothing
// carries over from a store opened before.
void Settings::OpenInMemory() {
    Settings& s = Current();
    s.values_.clear();
    s.path_.clear();
    s.canSave_ = true;
    s.saveFailing_ = false;
    s.warnedKeys_.clear();
}

// Clearing comes first, so when no text is accepted the store is empty and reads give their
// defaults. The path is set before the load because the callback quotes it in its warnings.
void Settings::Load(const std::string& dataDir) {
    values_.clear();
    warnedKeys_.clear();
    saveFailing_ = false;
    syncWarned_ = false;
    path_ = (std::filesystem::path(dataDir.empty() ? "." : dataDir) / "settings.json").string();
    canSave_ = StoredDocument::Load(path_, {"settings", "changes", "started from defaults"},
                                    [this](std::string_view text, std::string* error) {
                                        std::vector<std::string> dropped;
                                        auto parsed = Parse(text, error, &dropped);
                                        if (!parsed) return false;
                                        // Reached only after a successful parse; a refused
                                        // document leaves the map untouched.
                                        values_ = std::move(*parsed);
                                        // A file of many bad values says a few, and how many.
                                        constexpr std::size_t kListed = 5;
                                        for (std::size_t i = 0; i < dropped.size() && i < kListed; ++i)
                                            Log::Warn("settings: " + path_ + ": " + dropped[i]);
                                        // With 8 dropped entries, five are listed and this line
                                        // reports 3 more.
                                        if (dropped.size() > kListed) {
                                            Log::Warn("settings: " + path_ + ": dropped " +
                                                      std::to_string(dropped.size() - kListed) +
                                                      " more values that could not be read");
                                        }
                                        return true;
                                    });
}

std::optional<Settings::Values> Settings::Parse(std::string_view text, std::string* error,
                                                std::vector<std::string>* dropped) {
    const auto entries = SettingsFile::ParseSection(text, kFormatVersion, "values", error, dropped);
    if (!entries) return std::nullopt;

    Values values;
    for (const auto& [key, entry] : entries->items()) {
        Value value;
        if (auto why = DecodeEntry(entry, &value)) {
            // The entry is left out of the result, so the next save writes the file without it.
            if (dropped) dropped->push_back("dropped the value of " + Shown(key) + ": it " + *why);
            continue;
        }
        values.emplace(key, std::move(value));
    }
    return values;
}

std::string Settings::Serialize(const Values& values) {
    json entries = json::object();
    for (const auto& [key, value] : values) {
        // A pair of name and value per field makes the library build an object: the int 5 becomes
        // {"type":"int","value":5}.
        entries[key] = {{"type", TypeNameOf(value)}, {"value", EncodeValue(value)}};
    }
    json doc = {{"version", kFormatVersion}, {"values", std::move(entries)}};
    // Compact: every file it writes must read back under the size cap.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

// True whatever type is stored, so a getter of another type may still return its default.
bool Settings::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

// Types must match exactly, with no conversion: an int read through GetInt64 gives the default.
// The pointer refers into the map and lasts only while the entry does, so the getters copy from it
// at once.
template <typename T>
const T* Settings::Find(const std::string& key, const char* wanted) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (const T* v = std::get_if<T>(&it->second)) return v;
    // Every scene that reads the key would say it again; once is enough.
    if (!warnedKeys_.insert(key).second) return nullptr;
    // The key stays in the warned set until the store is reopened, even if a later write changes
    // its type.
    Log::Warn("settings: " + Shown(key) + " holds " + TypeNameOf(it->second) + ", not " + wanted +
              "; using the default");
    return nullptr;
}

int Settings::GetInt(const std::string& key, int def) const {
    const int* v = Find<int>(key, "int");
    return v ? *v : def;
}

float Settings::GetFloat(const std::string& key, float def) const {
    const float* v = Find<float>(key, "float");
    return v ? *v : def;
}

std::string Settings::GetString(const std::string& key, std::string def) const {
    const std::string* v = Find<std::string>(key, "string");
    return v ? *v : def;
}

std::int64_t Settings::GetInt64(const std::string& key, std::int64_t def) const {
    const std::int64_t* v = Find<std::int64_t>(key, "int64");
    return v ? *v : def;
}

void Settings::SetInt(const std::string& key, int value) {
    // The argument's type picks the variant's alternative, and with it the type name saved in the
    // file.
    Set(key, value);
}
void Settings::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void Settings::SetString(const std::string& key, std::string value) {
    Set(key, std::move(value));
}
void Settings::SetInt64(const std::string& key, std::int64_t value) {
    Set(key, value);
}

// Replaces any earlier value, including one of another type.
void Settings::Set(const std::string& key, Value value) {
    // The trace carries a 64-bit value as a JSON number, while the file gets a decimal string. It
    // is built here because the value is moved into the map below.
    json traced = std::holds_alternative<std::int64_t>(value) ? json(std::get<std::int64_t>(value))
                                                              : EncodeValue(value);
    if (!IsValidUtf8Json(json{{key, traced}})) {
        Log::Warn("settings: '" + key + "' is not valid UTF-8 text; it is saved with replacement characters");
    }
    // Memory keeps the original bytes; replacement characters appear only in the saved text.
    values_[key] = std::move(value);
    Save();
    Trace::EmitJson("settings_write", json{{"key", key}, {"value", std::move(traced)}});
}

void Settings::DeleteKey(const std::string& key) {
    // An absent key causes neither a save nor a trace.
    if (values_.erase(key) == 0) return;
    Save();
    Trace::Emit("settings_write", {{"key", key}, {"value", nullptr}});
}

// Each save writes the whole map, so the first one to succeed after failures also stores the
// changes those missed.
void Settings::Save() {
    if (path_.empty() || !canSave_) return;
    std::string error;
    std::string warning;
    if (!SettingsFile::WriteAtomic(path_, Serialize(values_), &error, &warning)) {
        // Warns on the step from working to failing: two failures, a success and another failure
        // give two warnings.
        if (!saveFailing_) {
            Log::Warn("settings: not saved (" + error + "); changes hold until the game quits");
        }
        saveFailing_ = true;
        return;
    }
    saveFailing_ = false;
    if (!warning.empty() && !syncWarned_) {
        Log::Warn("settings: saved, but " + warning + "; a power cut may undo the last change");
        // Unlike the failure flag, this one is not cleared by a good save, only by Load.
        syncWarned_ = true;
    }
}

}  // namespace engine
