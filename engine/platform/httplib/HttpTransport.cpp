// The desktop's transport: the HTTP module's client on one thread beside the game's, requests one
// after the other in the order they were sent. The module is loaded by that thread at the first
// request (HttpModule.hpp says why).
#include "engine/social/HttpTransport.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/platform/httplib/HttpModule.hpp"

namespace engine {

namespace {

struct Module {
    UpswingHttpOpen open = nullptr;
    UpswingHttpSend send = nullptr;
    UpswingHttpClose close = nullptr;
};

// Where the module may be: beside the executable (the build tree), then the installed layout's
// lib/games/upswing beside the executable's directory (/usr/games and /usr/lib/games/upswing). Only places
// fixed by where the game itself is: nothing from the environment picks the code loaded.
std::vector<std::string> ModulePlaces() {
    std::vector<std::string> places;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return places;
    const std::filesystem::path dir = exe.parent_path();
    places.push_back((dir / platform::kHttpModuleFile).string());
    places.push_back((dir.parent_path() / "lib" / "games" / "upswing" / platform::kHttpModuleFile).string());
    return places;
}

// Loaded once for the process and kept (its libraries' thread state must outlive every client).
const Module& LoadModule() {
    static const Module module = [] {
        Module m;
        std::string why = "not found";
        for (const std::string& place : ModulePlaces()) {
            if (::access(place.c_str(), F_OK) != 0) continue;
            void* handle = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                const char* e = ::dlerror();
                why = e ? e : "cannot load " + place;
                continue;
            }
            m.open = reinterpret_cast<UpswingHttpOpen>(::dlsym(handle, "upswing_http_open"));
            m.send = reinterpret_cast<UpswingHttpSend>(::dlsym(handle, "upswing_http_send"));
            m.close = reinterpret_cast<UpswingHttpClose>(::dlsym(handle, "upswing_http_close"));
            if (m.open && m.send && m.close) return m;
            why = place + " lacks the client's functions";
            m = Module{};
        }
        std::fprintf(stderr, "upswing: the HTTP client module %s could not be loaded (%s): playing offline\n",
                     platform::kHttpModuleFile, why.c_str());
        return m;
    }();
    return module;
}

void AppendBody(void* user, const char* data, std::size_t length) {
    static_cast<std::string*>(user)->append(data, length);
}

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
        const Module* module = nullptr;
        void* client = nullptr;
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (stopping_) break;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            if (!module) {
                module = &LoadModule();
                if (module->open) client = module->open(baseUrl_.c_str());
            }
            HttpAnswer answer;
            if (client) {
                const UpswingHttpRequest request{job.call.method.c_str(), job.call.path.c_str(),
                                                 job.call.body.c_str(), job.call.body.size(),
                                                 job.call.token.c_str()};
                answer.status = module->send(client, &request, AppendBody, &answer.body);
                if (answer.status == 0) answer.body.clear();
            }
            // Under the lock: once the destructor has said stop, nothing reaches the runtime.
            std::lock_guard lock(mutex_);
            Answered();
            if (stopping_) break;
            deliver_([done = std::move(job.done), answer = std::move(answer)] { done(answer); });
        }
        if (client) module->close(client);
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
