/*
 * Runs the static file server against a small site on disk. SetUp writes plain files, compressed
 * twins beside them and links that stay inside or lead out of the root. One test checks which
 * paths are served, the other which twin is chosen for an Accept-Encoding value. Each file has its
 * own text, so the body alone shows which one was sent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/StaticFiles.hpp"
#include "tests/server/TempDatabase.hpp"

namespace {

namespace fs = std::filesystem;
using server::StaticFiles;

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string Header(const server::ApiResponse& r, const std::string& name) {
    // The name must match exactly, including case, and the first match is returned.
    for (const auto& [k, v] : r.headers) {
        if (k == name) return v;
    }
    return "";
}

class StaticFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = servertest::TempDatabase::NewDir();
        // The root sits one level below the temporary directory, so secret.txt really exists just
        // outside it and a path that escaped would find something to send.
        root_ = base_ / "site";
        Write(root_ / "index.html", "<p>page</p>");
        Write(root_ / "index.html.gz", "GZ-PAGE");
        Write(root_ / "game.wasm", "WASM");
        Write(root_ / "game.wasm.br", "BR-WASM");
        Write(root_ / "game.wasm.gz", "GZ-WASM");
        Write(root_ / "sub/a.js", "js");
        Write(base_ / "secret.txt", "outside");
        fs::create_symlink(base_ / "secret.txt", root_ / "link.txt");
        // A relative link target is resolved from the link's own directory, so this points to
        // sub/a.js.
        fs::create_symlink("a.js", root_ / "sub/inside.js");
        fs::create_directory(root_ / "dir");
        // A compressed twin that is a link out of the root is not sent either.
        Write(root_ / "x.js", "plain x");
        fs::create_symlink(base_ / "secret.txt", root_ / "x.js.gz");
    }
    fs::path base_, root_;
};

TEST_F(StaticFilesTest, ServesOnlyRegularFilesUnderTheRoot) {
    StaticFiles files(root_.string());
    const struct {
        const char* path;
        int status;
        const char* body;
    } cases[] = {
        {"/", 200, "<p>page</p>"},
        {"/index.html", 200, "<p>page</p>"},
        {"/sub/a.js", 200, "js"},
        {"/sub/inside.js", 200, "js"},  // a link that stays inside
        {"/link.txt", 404, nullptr},    // a link out of the root
        {"/../secret.txt", 404, nullptr},
        {"/sub/../../secret.txt", 404, nullptr},
        {"/sub/../index.html", 404, nullptr},
        {"/dir", 404, nullptr},
        {"/dir/", 404, nullptr},  // no index there, and no listing
        {"/sub/", 404, nullptr},
        {"/missing", 404, nullptr},
        {"relative", 404, nullptr},
        {"", 404, nullptr},
    };
    for (const auto& c : cases) {
        const auto r = files.Serve("GET", c.path, "");
        EXPECT_EQ(r.status, c.status) << c.path;
        // A null body marks the cases where only the status matters.
        if (c.body) {
            EXPECT_EQ(r.body, c.body) << c.path;
        }
        if (c.status == 404) {
            EXPECT_EQ(r.body.find("outside"), std::string::npos) << c.path;
        }
    }
    // The length is given because a plain C string would end at the zero byte and ask for
    // /index.html, which is served. 11 characters, the zero byte and ".gz" make 15.
    EXPECT_EQ(files.Serve("GET", std::string("/index.html\0.gz", 15), "").status, 404);
    EXPECT_EQ(files.Serve("POST", "/", "").status, 405);
    EXPECT_THROW(StaticFiles((base_ / "none").string()), std::runtime_error);
}

TEST_F(StaticFilesTest, SendsThePrecompressedTwinTheRequestAccepts) {
    StaticFiles files(root_.string());
    // Brotli wins over gzip even when listed last, coding names ignore case, and q=0 rules a
    // coding out: with br;q=0 the gzip twin is sent.
    const struct {
        const char* path;
        const char* accept;
        const char* body;
        const char* encoding;
    } cases[] = {
        {"/game.wasm", "gzip, deflate, br", "BR-WASM", "br"},
        {"/game.wasm", "gzip", "GZ-WASM", "gzip"},
        {"/game.wasm", "br;q=0, gzip;q=0.5", "GZ-WASM", "gzip"},
        {"/game.wasm", "BR", "BR-WASM", "br"},
        {"/game.wasm", "", "WASM", ""},
        {"/game.wasm", "identity", "WASM", ""},
        {"/game.wasm", "gzip;q=0", "WASM", ""},
        {"/", "br, gzip", "GZ-PAGE", "gzip"},  // no .br beside it
        {"/sub/a.js", "br, gzip", "js", ""},
        {"/x.js", "gzip", "plain x", ""},
    };
    for (const auto& c : cases) {
        const auto r = files.Serve("GET", c.path, c.accept);
        EXPECT_EQ(r.status, 200) << c.path << " " << c.accept;
        EXPECT_EQ(r.body, c.body) << c.path << " " << c.accept;
        EXPECT_EQ(Header(r, "Content-Encoding"), c.encoding) << c.path << " " << c.accept;
        // Expected on plain answers too, since a cache must know that the same path can give
        // another body to another client.
        EXPECT_EQ(Header(r, "Vary"), "Accept-Encoding") << c.path;
    }
    // The type follows the requested name, not the .br file whose bytes are sent.
    EXPECT_EQ(files.Serve("GET", "/game.wasm", "br").contentType, "application/wasm");
    EXPECT_EQ(files.Serve("GET", "/", "").contentType, "text/html; charset=utf-8");
}

}  // namespace
