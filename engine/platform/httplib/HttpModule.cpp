// The module's side: cpp-httplib's client behind the C interface the game loads it by.
#include "engine/platform/httplib/HttpModule.hpp"

#include <httplib.h>

#include <string>

extern "C" {

// A C++ exception must not cross the C interface, so a failed construction comes back as null. The
// caller blocks during a send, hence the limits: 3 seconds to connect, 10 to read, 5 to write.
__attribute__((visibility("default"))) void* upswing_http_open(const char* baseUrl) {
    try {
        auto* client = new httplib::Client(baseUrl);
        client->set_connection_timeout(3, 0);
        client->set_read_timeout(10, 0);
        client->set_write_timeout(5, 0);
        return client;
    } catch (...) {
        return nullptr;
    }
}

// Any method but exactly "POST" goes out as a GET. The body callback runs before this returns, on
// the calling thread, and also for error statuses such as 404.
__attribute__((visibility("default"))) int upswing_http_send(void* handle, const UpswingHttpRequest* request,
                                                             UpswingHttpBody body, void* user) {
    if (!handle || !request) return 0;
    try {
        auto& client = *static_cast<httplib::Client*>(handle);
        httplib::Headers headers;
        // A null token and an empty one both leave the header out.
        if (request->token && *request->token)
            headers.emplace("Authorization", std::string("Bearer ") + request->token);
        const std::string method = request->method ? request->method : "GET";
        httplib::Result r = method == "POST"
                                ? client.Post(request->path, headers, request->body ? request->body : "",
                                              request->bodyLength, "application/json")
                                : client.Get(request->path, headers);
        if (!r) return 0;
        if (body) body(user, r->body.data(), r->body.size());
        return r->status;
    } catch (...) {
        return 0;
    }
}

// Deletes with the type that upswing_http_open made; a null handle does nothing.
__attribute__((visibility("default"))) void upswing_http_close(void* handle) {
    delete static_cast<httplib::Client*>(handle);
}
}
