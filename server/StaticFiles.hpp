#pragma once
// The page's files, for `./play --web`: only regular files under one directory are served (no
// listings, no "..", no way out through a link), "/" is index.html, and a file's precompressed
// twin (FILE.br, FILE.gz beside it) is sent instead when the request accepts that encoding,
// always with "Vary: Accept-Encoding" so caches keep the forms apart.
#include <optional>
#include <string>

#include "server/Api.hpp"

namespace server {

class StaticFiles {
public:
    // Throws std::runtime_error when `root` is not a directory.
    explicit StaticFiles(const std::string& root);

    // A 200 with the file (or its compressed form), a 404, or a 405 for other methods than GET/HEAD.
    ApiResponse Serve(const std::string& method, const std::string& path,
                      const std::string& acceptEncoding) const;

    // Whether `acceptEncoding` (an Accept-Encoding value) takes `coding` with a weight above 0.
    static bool Accepts(const std::string& acceptEncoding, const std::string& coding);
    static std::string ContentType(const std::string& path);

private:
    // The regular file `relative` names under the root, resolved with links followed; nothing when
    // it is missing, not regular, or outside the root.
    std::optional<std::string> Resolve(const std::string& relative) const;

    std::string root_;
};

}  // namespace server
