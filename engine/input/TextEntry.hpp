#pragma once
// Text typed into the one field on screen that takes it (a name at sign-in): the keyboard's text
// and erase key, a browser's own text field, and scripts' `type`. While a field is open the host
// shows its way to type (the desktop's text input, a field over the page in a browser).
// Per runtime, main thread only.
#include <functional>
#include <string>

namespace engine {

class TextEntry {
public:
    static TextEntry& Current();

    // Opens the field with `value`; `changed` gets each new value, `submitted` the Enter key (may
    // be empty). Replaces a field already open.
    void Begin(std::string value, std::size_t maxLength, std::function<void(const std::string&)> changed,
               std::function<void()> submitted = nullptr);
    void End();
    bool Active() const { return active_; }
    const std::string& Value() const { return value_; }

    // Appends what was typed: printable ASCII only, up to the field's length. Ignored while closed.
    void Type(const std::string& text);
    // Takes the last character away.
    void Erase();
    // The whole value at once (a browser's field), under the same rules.
    void Set(const std::string& text);
    // The Enter key: what the field is for is done (a sign-in goes ahead).
    void Submit();

private:
    friend class ServiceTable;  // one per runtime, made by its services
    TextEntry() = default;
    void Changed();

    bool active_ = false;
    std::string value_;
    std::size_t maxLength_ = 0;
    std::function<void(const std::string&)> changed_;
    std::function<void()> submitted_;
};

}  // namespace engine
