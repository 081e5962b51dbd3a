#include "server/HttpServer.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "server/PolledServer.hpp"

namespace server {

namespace {

// What the page asks to learn whether a leaderboard server sent it (browser-host.js).
constexpr const char* kServicesFile = "/services.json";

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

// The coding the library compresses an answer with: br wherever the request names it, else gzip,
// whatever their q-values say.
const char* LibraryCoding(const std::string& acceptEncoding) {
    if (acceptEncoding.find("br") != std::string::npos) return "br";
    if (acceptEncoding.find("gzip") != std::string::npos) return "gzip";
    return nullptr;
}

void Send(const ApiResponse& r, httplib::Response& res, const std::string& acceptEncoding) {
    res.status = r.status;
    bool encoded = false;
    for (const auto& [k, v] : r.headers) {
        res.set_header(k, v);
        encoded = encoded || k == "Content-Encoding";
    }
    // The library compresses this itself when the client accepts it, unless the coding it would
    // pick is one the request refuses (gzip;q=0): then it goes out as it is.
    const char* coding = LibraryCoding(acceptEncoding);
    if (r.body.empty() || (!encoded && (!coding || StaticFiles::Accepts(acceptEncoding, coding)))) {
        res.set_content(r.body, r.contentType);
        return;
    }
    // Already compressed, or not to be: a body with a known length goes out as it is.
    auto body = std::make_shared<std::string>(r.body);
    res.set_content_provider(body->size(), r.contentType,
                             [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 sink.write(body->data() + offset, std::min(length, body->size() - offset));
                                 return true;
                             });
}

PollLimits Polling(const HttpLimits& limits) {
    PollLimits p;
    p.threads = limits.threads;
    p.headTooLarge = Api::TransportError(431);
    return p;
}

}  // namespace

HttpServer::HttpServer(Api& api, const StaticFiles* files, HttpLimits limits)
    : api_(api), files_(files), limits_(limits), http_(std::make_unique<PolledServer>(Polling(limits))) {
    http_->set_payload_max_length(limits_.maxBody);
    // Within a request, once its head has come.
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(5, 0);
    http_->set_keep_alive_max_count(1000);

    http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        std::size_t bytes = 0;
        for (const auto& [k, v] : req.headers) bytes += k.size() + v.size() + 4;
        if (req.headers.size() > limits_.maxHeaderCount || bytes > limits_.maxHeaderBytes) {
            Send({431, "{\"error\":\"the request's headers are too large\"}", "application/json", {}}, res,
                 req.get_header_value("Accept-Encoding"));
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Errors the library answers on its own (a request it cannot read, a body past the cap) say
    // what went wrong in JSON, as every other refusal does.
    using Handled = httplib::Server::HandlerWithResponse;
    http_->set_error_handler(Handled([](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty() || res.has_header("Content-Type"))
            return httplib::Server::HandlerResponse::Unhandled;
        Send({res.status, Api::TransportError(res.status), "application/json", {}}, res,
             req.get_header_value("Accept-Encoding"));
        return httplib::Server::HandlerResponse::Handled;
    }));

    auto handle = [this](const httplib::Request& req, httplib::Response& res, const std::string& body) {
        if (Api::Serves(req.path) || !files_) {
            ApiRequest a;
            a.method = req.method;
            a.path = req.path;
            for (const auto& [k, v] : req.headers) a.headers.emplace(Lower(k), v);
            for (const auto& [k, v] : req.params) a.params.emplace(k, v);
            a.body = body;
            a.remoteAddress = req.remote_addr;
            Send(api_.Handle(a), res, req.get_header_value("Accept-Encoding"));
            return;
        }
        if (req.path == kServicesFile && (req.method == "GET" || req.method == "HEAD")) {
            // The page's own copy says there is no server; this one says the page came from one.
            Send({200, "{\"api\":1}\n", "application/json", {{"Cache-Control", "no-cache"}}}, res,
                 req.get_header_value("Accept-Encoding"));
            return;
        }
        const std::string accept = req.get_header_value("Accept-Encoding");
        Send(files_->Serve(req.method, req.path, accept), res, accept);
    };
    auto bodiless = [handle](const httplib::Request& req, httplib::Response& res) {
        handle(req, res, req.body);
    };
    // Bodies are read here rather than by the library, which would parse a form itself (and
    // refuse one of a replay's size with an empty 413): a form is read to its end, unkept, and
    // refused in JSON, and the connection stays in step for the next request.
    auto withBody = [handle](const httplib::Request& req, httplib::Response& res,
                             const httplib::ContentReader& reader) {
        auto refused = Api::RefuseForm(req.method, req.path, req.get_header_value("Content-Type"));
        std::string body;
        auto keep = [&](const char* data, std::size_t size) {
            if (!refused) body.append(data, size);
            return true;
        };
        const bool read = req.is_multipart_form_data()
                              ? reader([](const httplib::MultipartFormData&) { return true; }, keep)
                              : reader(keep);
        if (!read) {
            // The library has set why (413 past the cap); the error handler says it in JSON.
            if (res.status < 400) res.status = 400;
            return;
        }
        if (refused) return Send(*refused, res, req.get_header_value("Accept-Encoding"));
        handle(req, res, body);
    };
    const char* any = ".*";
    http_->Get(any, bodiless);
    http_->Post(any, withBody);
    http_->Put(any, withBody);
    http_->Patch(any, withBody);
    http_->Delete(any, bodiless);
    http_->Options(any, bodiless);
}

HttpServer::~HttpServer() = default;

bool HttpServer::Bind(const std::string& host, int port, std::string* error) {
    errno = 0;
    port_ = http_->Listen(host, port);
    if (port_ > 0) return true;
    const int err = errno;
    *error = "cannot listen on " + host + ":" + std::to_string(port) +
             (err == EADDRINUSE ? ": the port is in use"
              : err             ? std::string(": ") + std::strerror(err)
                                : std::string());
    return false;
}

void HttpServer::Run() {
    http_->Serve();
}

void HttpServer::Stop() {
    http_->Stop();
}

}  // namespace server
