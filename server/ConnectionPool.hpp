#pragma once
// A few database connections shared by the request threads: a thread borrows one for a request and
// gives it back, so connections are made once and never used by two threads at the same time.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace server {

template <typename Connection>
class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<Connection>()>;

    ConnectionPool(Factory make, std::size_t capacity) : make_(std::move(make)), capacity_(capacity) {}

    // Returns the connection to the pool when it goes; Discard() drops a broken one instead.
    class Lease {
    public:
        Lease(ConnectionPool* pool, std::unique_ptr<Connection> c) : pool_(pool), c_(std::move(c)) {}
        Lease(Lease&& other) noexcept : pool_(other.pool_), c_(std::move(other.c_)) { other.pool_ = nullptr; }
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (pool_) pool_->Give(std::move(c_));
        }
        Connection& operator*() { return *c_; }
        Connection* operator->() { return c_.get(); }
        void Discard() { c_.reset(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> c_;
    };

    // Waits while every connection is out; makes a new one while fewer than `capacity` exist.
    // The factory's exception passes to the caller and leaves the pool as it was.
    Lease Take() {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return !idle_.empty() || made_ < capacity_; });
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(this, std::move(c));
        }
        ++made_;
        lock.unlock();
        try {
            return Lease(this, make_());
        } catch (...) {
            std::lock_guard again(mutex_);
            --made_;
            freed_.notify_one();
            throw;
        }
    }

private:
    void Give(std::unique_ptr<Connection> c) {
        std::lock_guard lock(mutex_);
        if (c) {
            idle_.push_back(std::move(c));
        } else {
            --made_;
        }
        freed_.notify_one();
    }

    Factory make_;
    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t made_ = 0;
};

}  // namespace server
