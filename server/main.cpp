// upswing-server: see ServerOptions::Usage() and Api.hpp.
#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/Api.hpp"
#include "server/HttpServer.hpp"
#include "server/ReplayVerifier.hpp"
#include "server/ServerOptions.hpp"
#include "server/StaticFiles.hpp"
#include "server/Store.hpp"

// Exits with 2 for bad options, 1 when startup fails and 0 for help or after Run returns. The
// objects are built in dependency order and destroyed in reverse, so the store outlives the Api
// that refers to it.
int main(int argc, char** argv) {
    std::string error;
    auto options = server::ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::cerr << "upswing-server: " << error << '\n';
        return 2;
    }
    if (options->help) {
        std::cout << server::ServerOptions::Usage();
        return 0;
    }
    // SIGINT and SIGTERM go to one thread that stops the server; the request threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so it has to be set before anything below can start one.
    // sigwait also needs the signals blocked, or their default action could end the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-answer is the library's to handle, not a reason to exit.
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<server::Store> store;
    std::optional<server::StaticFiles> files;
    try {
        store = server::OpenStore(options->database, options->dataDir);
        if (!options->webRoot.empty()) files.emplace(options->webRoot);
    } catch (const std::exception& e) {
        std::cerr << "upswing-server: " << e.what() << '\n';
        return 1;
    }
    server::ReplayVerifier verifier({options->maxFrames, options->maxCpuMs, options->maxWaiting});
    server::Api api(*store, verifier, options->limits);
    server::HttpLimits httpLimits;
    // Leaves room in the body for what surrounds the replay: a limit of 100,000 bytes gives
    // 104,096.
    httpLimits.maxBody = options->limits.maxReplayBytes + 4096;
    httpLimits.threads = options->threads;
    server::HttpServer http(api, files ? &*files : nullptr, httpLimits);
    if (!http.Bind(options->host, options->port, &error)) {
        std::cerr << "upswing-server: " << error << '\n';
        return 1;
    }
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        http.Stop();
    });
    // The thread sleeps in sigwait until a signal comes, so joining it could hang if Run returned
    // for another reason.
    stopper.detach();
    // std::endl flushes, so the address is visible before Run is entered.
    std::cout << "upswing-server: listening on http://" << options->host << ':' << http.Port() << "/ ("
              << store->Kind() << (files ? ", with the page" : "") << ")" << std::endl;
    http.Run();
    return 0;
}
