#pragma once
// cpp-httplib's server with its own front: a connection waits for its request's head in one epoll
// set, holding no thread, and only a whole head takes one of the bounded pool's threads, for that
// one request. The library's own loop gives every accepted socket a thread until it times out, so
// a thousand idle clients kept everyone else from an answer. Routes, caps and codings are still
// the library's (Get, Post, set_read_timeout, ... on this object); listen() and stop() are not
// used: Listen(), Serve() and Stop() are.
#include <httplib.h>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace server {

struct PollLimits {
    int threads = 32;
    // For a head to come whole, from the connection's opening or from the answer before it.
    int headSeconds = 10;
    // Connections waiting for their head; beyond it the one waiting longest is closed.
    std::size_t maxWaiting = 1024;
    // A head not whole by this many bytes is refused (431); a whole one is the library's to judge.
    std::size_t maxHeadBytes = 64 * 1024;
    // The body of that refusal (JSON, as the library's refusals are made to be).
    std::string headTooLarge;
    int backlog = 128;
    // How long a thread that has just answered waits for the same connection's next request, while
    // no other connection waits for one.
    int lingerMs = 20;
};

class PolledServer : public httplib::Server {
public:
    explicit PolledServer(PollLimits limits);
    ~PolledServer() override;

    // Binds and listens on `host`:`port` (0: any free port): the port, or -1 with errno set.
    int Listen(const std::string& host, int port);
    // Serves until Stop(); returns when the server has stopped and every answer is done.
    void Serve();
    // Safe from any thread.
    void Stop();

private:
    struct Connection;
    class ConnectionStream;

    void Accept();
    void Receive(Connection& c);
    void Wait(std::shared_ptr<Connection> c);
    void Unwait(Connection& c);
    void Close(Connection& c);
    void TakeBack();
    void Answer(const std::shared_ptr<Connection>& c);
    void Wake();

    PollLimits limits_;
    int listener_ = -1;
    int epoll_ = -1;
    int wake_ = -1;  // an eventfd: Stop(), or a connection handed back
    std::atomic<bool> running_{true};
    std::atomic<int> queued_{0};  // connections with a whole head, waiting for a thread
    // The poller's alone: waiting connections, the longest waiting first.
    std::list<std::shared_ptr<Connection>> waiting_;
    std::mutex backMutex_;
    std::vector<std::shared_ptr<Connection>> back_;  // answered and kept alive, for the poller
    std::unique_ptr<httplib::ThreadPool> pool_;
};

}  // namespace server
