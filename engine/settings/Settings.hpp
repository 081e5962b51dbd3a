#pragma once
// Stored settings: a typed key-value store kept in <dataDir>/settings.json, saved durably on every change.
// Main thread only. Problems (bad file, failed save, wrong-typed read) are one warning line, never a throw.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Settings {
public:
    // The types a value can hold; each stored value keeps its type.
    using Value = std::variant<int, float, std::string, std::int64_t>;
    using Values = std::map<std::string, Value>;

    // The runtime's store: the same object for the runtime's whole life; Open only reloads it.
    static Settings& Current();
    // Reloads Current() from <dataDir>/settings.json, creating dataDir when needed.
    static void Open(const std::string& dataDir);
    // Empties Current() and detaches it from any file.
    static void OpenInMemory();

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int def = 0) const;
    void SetInt(const std::string& key, int value);
    float GetFloat(const std::string& key, float def = 0.0f) const;
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, std::string def = "") const;
    void SetString(const std::string& key, std::string value);
    std::int64_t GetInt64(const std::string& key, std::int64_t def = 0) const;
    void SetInt64(const std::string& key, std::int64_t value);
    void DeleteKey(const std::string& key);
    // The settings file, or "" for an in-memory store.
    std::string Path() const { return path_; }

    // Reads a settings document. Returns nothing (and `error` says why) when the text is not one;
    // a single bad entry is left out and described in `dropped`.
    static std::optional<Values> Parse(std::string_view text, std::string* error,
                                       std::vector<std::string>* dropped = nullptr);
    static std::string Serialize(const Values& values);

    Settings() = default;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

private:
    void Load(const std::string& dataDir);
    void Set(const std::string& key, Value value);
    void Save();
    template <typename T>
    const T* Find(const std::string& key, const char* wanted) const;

    Values values_;
    std::string path_;
    // False when saving would overwrite the player's data (a bad file that could not be moved
    // aside, a file that cannot be read, another game writing the directory) or the data
    // directory cannot be made.
    bool canSave_ = true;
    // The last save failed and said so: a read-only directory warns once, not at every change.
    bool saveFailing_ = false;
    // A directory that cannot be synced is said once, too.
    bool syncWarned_ = false;
    // Keys whose stored type did not match a read; each is reported once.
    mutable std::set<std::string> warnedKeys_;
};

}  // namespace engine
