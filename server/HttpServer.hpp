#pragma once
// The HTTP side: cpp-httplib carries requests to the API (and, with a page directory, to the
// static files) and applies the transport's caps (body, header, time); PolledServer holds the
// connections until their requests come. Nothing is parsed here.
#include <memory>
#include <string>

#include "server/Api.hpp"
#include "server/StaticFiles.hpp"

namespace server {

class PolledServer;

struct HttpLimits {
    std::size_t maxBody = (1 << 20) + 4096;
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxHeaderCount = 64;
    int threads = 32;
};

class HttpServer {
public:
    // `files` may be null (API only). Neither is owned; both must outlive the server.
    HttpServer(Api& api, const StaticFiles* files, HttpLimits limits);
    ~HttpServer();

    // Binds `host`:`port` (0: any free port); false, with the reason in `error`, when it cannot.
    bool Bind(const std::string& host, int port, std::string* error);
    int Port() const { return port_; }
    // Serves until Stop(); returns when the server has stopped.
    void Run();
    // Safe from any thread.
    void Stop();

private:
    Api& api_;
    const StaticFiles* files_;
    HttpLimits limits_;
    std::unique_ptr<PolledServer> http_;
    int port_ = 0;
};

}  // namespace server
