// The settings reader on arbitrary bytes. A file it accepts is saved again on the next change,
// so whatever it reads must come back unchanged through a save and a reload.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings/Settings.hpp"
#include "fuzz/FuzzCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::Settings;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::vector<std::string> dropped;
    auto values = Settings::Parse(text, &error, &dropped);
    if (!values) {
        FUZZ_CHECK(!error.empty(), "a refused file has a reason");
        return 0;
    }
    for (const auto& why : dropped) FUZZ_CHECK(!why.empty(), "a dropped entry has a reason");

    const std::string saved = Settings::Serialize(*values);
    std::string reloadError;
    std::vector<std::string> reloadDropped;
    auto reloaded = Settings::Parse(saved, &reloadError, &reloadDropped);
    FUZZ_CHECK(reloaded.has_value(), "a saved file reads back");
    FUZZ_CHECK(reloadDropped.empty(), "a saved file drops nothing");
    FUZZ_CHECK(reloaded->size() == values->size(), "a save keeps every key");
    // Text, not values: NaN never equals itself, but its spelling does.
    FUZZ_CHECK(Settings::Serialize(*reloaded) == saved, "save and reload change nothing");
    return 0;
}
