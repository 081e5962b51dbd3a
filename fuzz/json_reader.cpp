// The game's JSON reader on arbitrary bytes. Malformed text is a parse_error, a number beyond a
// double's range an out_of_range 406, and nothing else; a document it accepts prints and reads
// back as the same document.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.hpp"
#include "services/TarvelJSON.hpp"

namespace {

// Printing recurses once per level; the reader itself does not, so only shallow documents
// go round the loop.
constexpr std::ptrdiff_t kMaxPrintedBrackets = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Tarvel::Util::JSON::TarvelJSON;
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json doc;
    try {
        doc = TarvelJSON::Read(text);
    } catch (const nlohmann::json::parse_error&) {
        return 0;
    } catch (const nlohmann::json::out_of_range& e) {
        FUZZ_CHECK(e.id == 406, "the only range error is a number overflow");
        return 0;
    }
    if (std::count(text.begin(), text.end(), '[') + std::count(text.begin(), text.end(), '{') >
        kMaxPrintedBrackets) {
        return 0;
    }
    const std::string printed = doc.dump();
    nlohmann::json again;
    try {
        again = TarvelJSON::Read(printed);
    } catch (const nlohmann::json::exception&) {
        FUZZ_CHECK(false, "a printed document reads back");
    }
    FUZZ_CHECK(again.dump() == printed, "print and read change nothing");
    return 0;
}
