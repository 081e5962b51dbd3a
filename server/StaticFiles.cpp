/*
 * Answers requests for the page by mapping a URL path to a regular file under one directory. Serve
 * filters the method and path, has Resolve turn the path into a real file, then asks Resolve again
 * for each compressed twin the client accepts before falling back to the plain file. The
 * constructor stores root_ in canonical form, and Resolve's prefix test depends on that. Nothing
 * is cached: each request reads its file from disk.
 */
#include "server/StaticFiles.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace server {

namespace fs = std::filesystem;

namespace {

// ReadFile holds a whole file in memory, so Resolve turns away larger ones. A file of exactly
// 67,108,864 bytes still passes.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

ApiResponse Plain(int status, const std::string& text) {
    ApiResponse r;
    r.status = status;
    r.body = text + "\n";
    r.contentType = "text/plain; charset=utf-8";
    return r;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    // For an empty file this sets the fail bit on `out`, not `in`, so the result is an empty
    // string rather than nothing.
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

}  // namespace

StaticFiles::StaticFiles(const std::string& root) {
    std::error_code ec;
    const fs::path canonical = fs::canonical(root, ec);
    if (ec || !fs::is_directory(canonical, ec))
        throw std::runtime_error("the page's directory " + root + " is missing");
    root_ = canonical.string();
}

// Walks the comma-separated list and stops at the first entry that names `coding` with a positive
// weight. "br;q=0, gzip" refuses br and takes gzip. `coding` must be lower case, since only the
// header's side is folded.
bool StaticFiles::Accepts(const std::string& acceptEncoding, const std::string& coding) {
    std::stringstream list(acceptEncoding);
    std::string item;
    while (std::getline(list, item, ',')) {
        std::string name = item;
        double weight = 1.0;
        if (const auto semi = item.find(';'); semi != std::string::npos) {
            name = item.substr(0, semi);
            std::string param = Lower(Trim(item.substr(semi + 1)));
            if (param.rfind("q=", 0) == 0) {
                try {
                    weight = std::stod(param.substr(2));
                } catch (const std::exception&) {
                    // A weight that is not a number counts as a refusal, so a malformed header
                    // costs the client compression and does not end the request with an exception.
                    weight = 0;
                }
            }
        }
        if (Lower(Trim(name)) == coding && weight > 0) return true;
    }
    return false;
}

std::string StaticFiles::ContentType(const std::string& path) {
    const std::string ext = Lower(fs::path(path).extension().string());
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
    };
    for (const auto& [e, type] : kTypes) {
        if (ext == e) return type;
    }
    return "application/octet-stream";
}

std::optional<std::string> StaticFiles::Resolve(const std::string& relative) const {
    // The operating system ends a path at a NUL, so the file opened could differ from the name
    // checked here.
    if (relative.find('\0') != std::string::npos) return std::nullopt;
    std::error_code ec;
    const fs::path full = fs::canonical(fs::path(root_) / relative, ec);
    if (ec) return std::nullopt;
    const std::string s = full.string();
    // The separator test matters as much as the prefix: with root "/srv/web", "/srv/web2/a" shares
    // all 8 characters but has '2' at index 8. The size test comes first to keep that index in
    // range.
    if (s.size() <= root_.size() || s.compare(0, root_.size(), root_) != 0 || s[root_.size()] != '/')
        return std::nullopt;
    const auto status = fs::status(full, ec);
    if (ec || !fs::is_regular_file(status)) return std::nullopt;
    if (fs::file_size(full, ec) > kMaxFileBytes || ec) return std::nullopt;
    return s;
}

ApiResponse StaticFiles::Serve(const std::string& method, const std::string& path,
                               const std::string& acceptEncoding) const {
    if (method != "GET" && method != "HEAD") {
        ApiResponse r = Plain(405, "only GET here");
        r.headers.emplace_back("Allow", "GET, HEAD");
        return r;
    }
    // The library hands the path over already decoded; refuse what a decoded path should not hold.
    if (path.empty() || path[0] != '/') return Plain(404, "not found");
    std::string relative = path.substr(1);
    // "/" becomes "index.html" and "/docs/" becomes "docs/index.html".
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    for (const auto& part : fs::path(relative)) {
        if (part == ".." || part == ".") return Plain(404, "not found");
    }
    const auto file = Resolve(relative);
    if (!file) return Plain(404, "not found");

    ApiResponse r;
    // The type comes from the plain file, so app.js.br still goes out as text/javascript.
    r.contentType = ContentType(*file);
    r.headers.emplace_back("Vary", "Accept-Encoding");
    // A rebuilt game must load at once, not from the browser's cache.
    r.headers.emplace_back("Cache-Control", "no-cache");
    // This order, not the client's weights, picks between two accepted codings: br wins over gzip.
    // The plain file has already been found, so a twin without its original is a 404.
    for (const auto& [coding, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
        if (!Accepts(acceptEncoding, coding)) continue;
        // The twin must be a regular file under the root too: it is resolved the same way.
        if (auto twin = Resolve(relative + suffix)) {
            // A twin that cannot be read is passed over, and the next coding or the plain file is
            // tried.
            if (auto body = ReadFile(*twin)) {
                r.body = std::move(*body);
                r.headers.emplace_back("Content-Encoding", coding);
                return r;
            }
        }
    }
    auto body = ReadFile(*file);
    if (!body) return Plain(404, "not found");
    r.body = std::move(*body);
    return r;
}

}  // namespace server
