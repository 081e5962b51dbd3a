#pragma once
// JSON from outside, read only within limits: the text's size and how deeply it nests are
// checked by a scan before any parser sees it, so a deep or huge document costs a bounded amount
// of memory and stack.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class BoundedJson {
public:
    // The deepest nesting of arrays and objects in `text` (0 for a scalar), counting only brackets
    // outside strings; stops counting past `cap` and returns cap + 1.
    static std::size_t Depth(std::string_view text, std::size_t cap);
    // Parses `text` when it is at most `maxBytes` long and nests at most `maxDepth` deep; otherwise,
    // or when it is not JSON, returns nothing and says why in `error`.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::size_t maxBytes,
                                               std::size_t maxDepth, std::string* error);
};

}  // namespace server
