#include "server/PolledServer.hpp"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kChunk = 16 * 1024;

// Whether `bytes` hold a head's blank line, looking from `from` (where new bytes began). Bare LFs
// count too: the library reads those lines as well.
bool HeadEnds(const std::string& bytes, std::size_t from) {
    const std::size_t start = from >= 3 ? from - 3 : 0;
    return bytes.find("\n\r\n", start) != std::string::npos || bytes.find("\n\n", start) != std::string::npos;
}

// Waits up to the time given for `fd` to be ready for `events`.
bool Ready(int fd, short events, time_t sec, time_t usec) {
    pollfd p{fd, events, 0};
    const int ms = static_cast<int>(sec * 1000 + usec / 1000);
    int n;
    while ((n = ::poll(&p, 1, ms)) < 0 && errno == EINTR) {
    }
    return n > 0;
}

// One read of what has come on `fd`, appended to `bytes`: recv's result.
ssize_t ReadSome(int fd, std::string& bytes) {
    char chunk[kChunk];
    ssize_t n;
    while ((n = ::recv(fd, chunk, sizeof chunk, 0)) < 0 && errno == EINTR) {
    }
    if (n > 0) bytes.append(chunk, static_cast<std::size_t>(n));
    return n;
}

void Numeric(const sockaddr* address, socklen_t length, std::string& ip, int& port) {
    char host[NI_MAXHOST], service[NI_MAXSERV];
    if (getnameinfo(address, length, host, sizeof host, service, sizeof service,
                    NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

}  // namespace

struct PolledServer::Connection {
    int fd = -1;
    std::string remoteIp;
    int remotePort = 0;
    std::string bytes;  // arrived and not yet read by the library, from `taken` on
    std::size_t taken = 0;
    std::size_t answered = 0;
    Clock::time_point deadline;
    std::list<std::shared_ptr<Connection>>::iterator place;  // in waiting_, while it waits

    ~Connection() {
        if (fd >= 0) ::close(fd);
    }
};

// The library reads and writes through this: first what the poller has read already, then the
// socket itself, each wait bounded by the library's read and write timeouts.
class PolledServer::ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(Connection& c, time_t readSec, time_t readUsec, time_t writeSec, time_t writeUsec)
        : c_(c), readSec_(readSec), readUsec_(readUsec), writeSec_(writeSec), writeUsec_(writeUsec) {}

    bool is_readable() const override {
        return c_.taken < c_.bytes.size() || Ready(c_.fd, POLLIN, readSec_, readUsec_);
    }
    bool is_writable() const override { return Ready(c_.fd, POLLOUT, writeSec_, writeUsec_); }

    ssize_t read(char* ptr, size_t size) override {
        if (c_.taken == c_.bytes.size()) {
            c_.bytes.clear();
            c_.taken = 0;
            // Headers are read a byte at a time: those come from a chunk; a body goes straight in.
            if (size >= kChunk) return Receive(ptr, size);
            c_.bytes.resize(kChunk);
            const ssize_t n = Receive(c_.bytes.data(), kChunk);
            c_.bytes.resize(static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
            if (n <= 0) return n;
        }
        const std::size_t n = std::min(size, c_.bytes.size() - c_.taken);
        std::memcpy(ptr, c_.bytes.data() + c_.taken, n);
        c_.taken += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        for (;;) {
            const ssize_t n = ::send(c_.fd, ptr, size, MSG_NOSIGNAL);
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || !Ready(c_.fd, POLLOUT, writeSec_, writeUsec_))
                return -1;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = c_.remoteIp;
        port = c_.remotePort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(c_.fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            Numeric(reinterpret_cast<sockaddr*>(&address), length, ip, port);
    }
    socket_t socket() const override { return c_.fd; }

private:
    ssize_t Receive(char* into, std::size_t size) {
        for (;;) {
            const ssize_t n = ::recv(c_.fd, into, size, 0);
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || !Ready(c_.fd, POLLIN, readSec_, readUsec_))
                return -1;
        }
    }

    Connection& c_;
    time_t readSec_, readUsec_, writeSec_, writeUsec_;
};

PolledServer::PolledServer(PollLimits limits)
    : limits_(std::move(limits)),
      epoll_(epoll_create1(EPOLL_CLOEXEC)),
      wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    // What the library says in its Keep-Alive header.
    keep_alive_timeout_sec_ = limits_.headSeconds;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.ptr = &wake_;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev);
}

PolledServer::~PolledServer() {
    waiting_.clear();
    for (int fd : {listener_, epoll_, wake_})
        if (fd >= 0) ::close(fd);
}

int PolledServer::Listen(const std::string& host, int port) {
    if (epoll_ < 0 || wake_ < 0) return -1;  // errno still says why
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int looked = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (looked != 0) {
        if (looked != EAI_SYSTEM) errno = EADDRNOTAVAIL;
        return -1;
    }
    int err = 0;
    for (addrinfo* a = found; a && listener_ < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            err = errno;
            continue;
        }
        // Not SO_REUSEPORT (the library's default): with it a second server would share a busy
        // port instead of being told it is taken.
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, limits_.backlog) == 0) {
            listener_ = fd;
        } else {
            err = errno;
            ::close(fd);
        }
    }
    freeaddrinfo(found);
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.ptr = &listener_;
    if (listener_ < 0) {
        errno = err;
        return -1;
    }
    if (getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        epoll_ctl(epoll_, EPOLL_CTL_ADD, listener_, &ev) != 0) {
        err = errno;
        ::close(listener_);
        listener_ = -1;
        errno = err;
        return -1;
    }
    // The library streams an answer only while this holds a socket: it is how it knows it is not stopping.
    svr_sock_ = listener_;
    std::string ip;
    int bound = -1;
    Numeric(reinterpret_cast<sockaddr*>(&address), length, ip, bound);
    return bound;
}

void PolledServer::Serve() {
    pool_ = std::make_unique<httplib::ThreadPool>(static_cast<std::size_t>(limits_.threads));
    std::vector<epoll_event> events(256);
    while (running_ && listener_ >= 0) {
        int timeout = -1;
        if (!waiting_.empty()) {
            const auto left = waiting_.front()->deadline - Clock::now();
            timeout = static_cast<int>(
                std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
        }
        const int n = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), timeout);
        if (n < 0 && errno != EINTR) {
            std::cerr << "upswing-server: waiting for connections failed: " << std::strerror(errno) << '\n';
            break;
        }
        bool accept = false, wake = false;
        // A connection's event touches that connection alone; what may close others comes after.
        for (int i = 0; i < n; ++i) {
            void* p = events[static_cast<std::size_t>(i)].data.ptr;
            if (p == &listener_)
                accept = true;
            else if (p == &wake_)
                wake = true;
            else
                Receive(*static_cast<Connection*>(p));
        }
        if (wake) TakeBack();
        if (accept) Accept();
        // The idle limit: whoever has not sent a whole head in time is closed.
        const auto now = Clock::now();
        while (!waiting_.empty() && waiting_.front()->deadline <= now) Unwait(*waiting_.front());
    }
    waiting_.clear();
    running_ = false;
    svr_sock_ = INVALID_SOCKET;
    pool_->shutdown();
    std::lock_guard<std::mutex> lock(backMutex_);
    back_.clear();
}

void PolledServer::Stop() {
    running_ = false;
    Wake();
}

void PolledServer::Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
}

void PolledServer::Accept() {
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd =
            accept4(listener_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            // Out of descriptors, say: the client may try again.
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                std::cerr << "upswing-server: cannot accept a connection: " << std::strerror(errno) << '\n';
            return;
        }
        // Small answers on kept-alive connections: without this each waits for the peer's delayed ACK.
        int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto c = std::make_shared<Connection>();
        c->fd = fd;
        Numeric(reinterpret_cast<sockaddr*>(&address), length, c->remoteIp, c->remotePort);
        Wait(std::move(c));
    }
}

void PolledServer::Wait(std::shared_ptr<Connection> c) {
    if (!waiting_.empty() && waiting_.size() >= limits_.maxWaiting) Unwait(*waiting_.front());
    c->deadline = Clock::now() + std::chrono::seconds(limits_.headSeconds);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.ptr = c.get();
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, c->fd, &ev) != 0) return;  // closed as `c` goes
    c->place = waiting_.insert(waiting_.end(), c);
}

void PolledServer::Unwait(Connection& c) {
    epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
    waiting_.erase(c.place);  // the last owner, unless the caller holds it: then it closes
}

void PolledServer::Receive(Connection& c) {
    for (;;) {
        const std::size_t before = c.bytes.size();
        const ssize_t n = ReadSome(c.fd, c.bytes);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) return Unwait(c);  // gone, or broken
        if (HeadEnds(c.bytes, before)) {
            auto owned = *c.place;
            Unwait(c);
            ++queued_;
            pool_->enqueue([this, owned] {
                --queued_;
                Answer(owned);
            });
            return;
        }
        if (c.bytes.size() > limits_.maxHeadBytes) {
            const std::string out =
                "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Type: "
                "application/json\r\nContent-Length: " +
                std::to_string(limits_.headTooLarge.size()) + "\r\nConnection: close\r\n\r\n" +
                limits_.headTooLarge;
            [[maybe_unused]] const ssize_t sent =
                ::send(c.fd, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            return Unwait(c);
        }
    }
}

void PolledServer::Answer(const std::shared_ptr<Connection>& c) {
    ConnectionStream stream(*c, read_timeout_sec_, read_timeout_usec_, write_timeout_sec_,
                            write_timeout_usec_);
    for (;;) {
        const bool last = ++c->answered >= keep_alive_max_count_ || !running_;
        bool closed = false;
        if (!process_request(stream, last, closed, nullptr) || closed || last) return;  // closes it
        c->bytes.erase(0, c->taken);
        c->taken = 0;
        if (HeadEnds(c->bytes, 0)) continue;  // sent right behind this one
        // A client that keeps its connection sends the next request soon after the answer: while
        // no other connection waits for a thread, it is awaited here a moment, not handed back
        // and forth. Part of a head goes to the poller for the rest.
        if (queued_ > 0 || !running_ || !Ready(c->fd, POLLIN, 0, limits_.lingerMs * 1000)) break;
        const std::size_t before = c->bytes.size();
        const ssize_t n = ReadSome(c->fd, c->bytes);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return;
        if (!HeadEnds(c->bytes, before)) break;
    }
    {
        std::lock_guard<std::mutex> lock(backMutex_);
        if (!running_) return;
        back_.push_back(c);
    }
    Wake();
}

void PolledServer::TakeBack() {
    std::uint64_t count;
    [[maybe_unused]] const ssize_t n = ::read(wake_, &count, sizeof count);
    std::vector<std::shared_ptr<Connection>> back;
    {
        std::lock_guard<std::mutex> lock(backMutex_);
        back.swap(back_);
    }
    for (auto& c : back) Wait(std::move(c));
}

}  // namespace server
