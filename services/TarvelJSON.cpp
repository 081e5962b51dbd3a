/*
 * Hands text to nlohmann's parser and lets its exceptions reach the caller.
 */
#include "services/TarvelJSON.hpp"

namespace Tarvel::Util::JSON {

nlohmann::json TarvelJSON::Read(const std::string& json) {
    return nlohmann::json::parse(json);
}

}  // namespace Tarvel::Util::JSON
