// The desktop's transport: cpp-httplib's client on one thread beside the game's, requests one
// after the other in the order they were sent.
#include "engine/social/HttpTransport.hpp"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

namespace {

class ThreadTransport : public HttpTransport {
public:
    ThreadTransport(std::string baseUrl, Deliver deliver)
        : baseUrl_(std::move(baseUrl)), deliver_(std::move(deliver)), thread_([this] { Loop(); }) {}

    ~ThreadTransport() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            for (std::size_t i = 0; i < queue_.size(); ++i) Answered();
            queue_.clear();
        }
        wake_.notify_one();
        thread_.join();
    }

    void Send(HttpCall call, std::function<void(HttpAnswer)> done) override {
        Started();
        {
            std::lock_guard lock(mutex_);
            queue_.push_back({std::move(call), std::move(done)});
        }
        wake_.notify_one();
    }

private:
    struct Job {
        HttpCall call;
        std::function<void(HttpAnswer)> done;
    };

    void Loop() {
        httplib::Client client(baseUrl_);
        client.set_connection_timeout(3, 0);
        client.set_read_timeout(10, 0);
        client.set_write_timeout(5, 0);
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            HttpAnswer answer;
            httplib::Headers headers;
            if (!job.call.token.empty()) headers.emplace("Authorization", "Bearer " + job.call.token);
            httplib::Result r = job.call.method == "POST" ? client.Post(job.call.path.c_str(), headers,
                                                                        job.call.body, "application/json")
                                                          : client.Get(job.call.path.c_str(), headers);
            if (r) {
                answer.status = r->status;
                answer.body = r->body;
            }
            // Under the lock: once the destructor has said stop, nothing reaches the runtime.
            std::lock_guard lock(mutex_);
            Answered();
            if (stopping_) return;
            deliver_([done = std::move(job.done), answer = std::move(answer)] { done(answer); });
        }
    }

    std::string baseUrl_;
    Deliver deliver_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::Make(const std::string& baseUrl, Deliver deliver) {
    return std::make_unique<ThreadTransport>(baseUrl, std::move(deliver));
}

}  // namespace engine
