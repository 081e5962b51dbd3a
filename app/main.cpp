/*
 * Readies the process, parses the command line and hands over to one of two frame loops, a replay
 * or the game; arguments that do not parse end it with status 2.
 */
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.hpp"
#include "app/ReplayCommand.hpp"
#include "app/StandardDescriptors.hpp"
#include "engine/automation/BuildIdentity.hpp"
#include "engine/automation/CommandLine.hpp"
#include "engine/platform/Platform.hpp"

int main(int argc, char** argv) {
    // Remembered here because descriptor 1 is open on /dev/null afterwards and a trace sent there
    // would vanish unnoticed.
    const bool stdoutClosed = app::StandardDescriptors::KeepOpen();
    // A reader that has gone makes a write fail, which the trace reports, rather than a silent kill.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = engine::CommandLine::Parse(args, &error);
    if (!options) {
        std::cerr << "upswing: " << error << '\n';
        return 2;
    }
    if (stdoutClosed && options->tracePath == "-") {
        std::cerr << "upswing: standard output is closed; the trace cannot be written to it\n";
        return 1;
    }
    if (options->help) {
        std::cout << engine::CommandLine::Usage();
        return 0;
    }
    if (options->version) {
        std::cout << "upswing " << engine::GameVersion() << " (build " << engine::BuildIdentity() << ")\n";
        return 0;
    }
    if (!options->replayPath.empty()) return app::RunReplay(*options);
    auto application = std::make_unique<app::App>(std::move(*options));
    // After a failed start the loop never runs, so Finish is not called and the destructors alone
    // clean up.
    if (auto failed = application->Start()) return *failed;
    return engine::platform::RunFrameLoop(std::move(application));
}
