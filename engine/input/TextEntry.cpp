#include "engine/input/TextEntry.hpp"

#include "engine/core/Services.hpp"
#include "engine/platform/Platform.hpp"

namespace engine {

TextEntry& TextEntry::Current() {
    return Services::Get<TextEntry>();
}

void TextEntry::Begin(std::string value, std::size_t maxLength,
                      std::function<void(const std::string&)> changed, std::function<void()> submitted) {
    active_ = true;
    maxLength_ = maxLength;
    // The value it opens with is no change to report.
    changed_ = nullptr;
    value_.clear();
    Type(value);
    changed_ = std::move(changed);
    submitted_ = std::move(submitted);
    platform::ShowTextField(true, value_);
}

void TextEntry::End() {
    if (!active_) return;
    active_ = false;
    changed_ = nullptr;
    submitted_ = nullptr;
    platform::ShowTextField(false, std::string());
}

void TextEntry::Type(const std::string& text) {
    if (!active_) return;
    const std::size_t before = value_.size();
    for (unsigned char c : text) {
        // The names the game keeps are printable ASCII; anything else is not typed at all.
        if (c >= 0x20 && c < 0x7f && value_.size() < maxLength_) value_.push_back(static_cast<char>(c));
    }
    if (value_.size() != before) Changed();
}

void TextEntry::Erase() {
    if (!active_ || value_.empty()) return;
    value_.pop_back();
    Changed();
}

void TextEntry::Set(const std::string& text) {
    if (!active_) return;
    const std::string before = value_;
    value_.clear();
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && value_.size() < maxLength_) value_.push_back(static_cast<char>(c));
    }
    if (value_ != before) Changed();
}

void TextEntry::Submit() {
    if (!active_ || !submitted_) return;
    // The receiver may end the field (and so this callback) inside the call.
    auto submitted = submitted_;
    submitted();
}

void TextEntry::Changed() {
    if (changed_) changed_(value_);
}

}  // namespace engine
