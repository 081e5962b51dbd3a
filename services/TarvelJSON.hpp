#pragma once
// The game's name for the JSON reader. Malformed text throws nlohmann::json::parse_error, and a
// number beyond a double's range throws nlohmann::json::out_of_range (406), as the reader does.
#include <nlohmann/json.hpp>
#include <string>

namespace Tarvel::Util::JSON {

class TarvelJSON {
public:
    static nlohmann::json Read(const std::string& json);
};

}  // namespace Tarvel::Util::JSON
