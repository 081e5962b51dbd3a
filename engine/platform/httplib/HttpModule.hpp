#pragma once
// The HTTP client lives in a module of its own, loaded when the first request is sent: its
// libraries (cpp-httplib and, through it, OpenSSL, zlib and Brotli) are a good share of what the
// dynamic loader does at start-up, and a game that never goes online never needs them. The module
// speaks this small C interface, so nothing of C++'s layout crosses between the two.
#include <cstddef>

extern "C" {

struct UpswingHttpRequest {
    const char* method;  // "GET" or "POST"
    const char* path;    // from the server's root, with the query
    const char* body;    // POST only, JSON
    std::size_t bodyLength;
    const char* token;  // "" for none
};

// Receives the answer's body, in one piece.
typedef void (*UpswingHttpBody)(void* user, const char* data, std::size_t length);

// A client for `baseUrl` ("http://host:port"), or null.
typedef void* (*UpswingHttpOpen)(const char* baseUrl);
// Sends one request and waits for its answer: the HTTP status, or 0 when none came.
typedef int (*UpswingHttpSend)(void* client, const UpswingHttpRequest* request, UpswingHttpBody body,
                               void* user);
typedef void (*UpswingHttpClose)(void* client);
}

namespace engine::platform {
// The module's file name; the game looks for it beside its executable, then in ../lib/games/upswing.
inline constexpr const char* kHttpModuleFile = "libupswing_http.so";
}  // namespace engine::platform
