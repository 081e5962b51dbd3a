/*
 * Measures nesting in one pass with a counter and two flags, and lets Parse reach the JSON library
 * only once size and depth have passed. The scan does not judge whether the text is valid, so
 * mismatched brackets are left to the parser.
 */
#include "server/BoundedJson.hpp"

namespace server {

std::size_t BoundedJson::Depth(std::string_view text, std::size_t cap) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it stay uncounted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > cap) return cap + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Without the test for 0, a stray closing bracket would wrap the unsigned counter.
            --depth;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> BoundedJson::Parse(std::string_view text, std::size_t maxBytes,
                                                 std::size_t maxDepth, std::string* error) {
    if (text.size() > maxBytes) {
        if (error) *error = "the body is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    if (Depth(text, maxDepth) > maxDepth) {
        if (error) *error = "the JSON nests deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        if (error) *error = "the body is not JSON";
        return std::nullopt;
    }
    return parsed;
}

}  // namespace server
