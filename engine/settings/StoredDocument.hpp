#pragma once
// How every stored document (the settings, the leaderboard) is opened: its directory made, the
// directory's lock taken, a crashed save's leftovers removed, the file read within bounds and
// parsed. Only content that fails to parse is bad: it is kept aside and the store starts afresh.
// A file that cannot be read stays where it is and the session does not save over it.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class StoredDocument {
public:
    struct Wording {
        std::string label;       // starts each line: "settings"
        std::string lost;        // what a session that cannot save loses: "changes"
        std::string freshStart;  // what happens after a bad file is kept aside: "started from defaults"
    };
    // Parses the whole file; false with the reason in `error` when it is not a document at all.
    using Parser = std::function<bool(std::string_view text, std::string* error)>;

    // Opens `path` as above; each problem is one warning line. Returns whether this session may
    // save to `path`. `parse` is not called when there is nothing to read.
    static bool Load(const std::string& path, const Wording& wording, const Parser& parse);
};

}  // namespace engine
