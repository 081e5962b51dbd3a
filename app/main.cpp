#include <iostream>
#include <string>
#include <vector>

#include "app/App.hpp"
#include "engine/automation/CommandLine.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = engine::CommandLine::Parse(args, &error);
    if (!options) {
        std::cerr << "upswing: " << error << '\n';
        return 2;
    }
    if (options->help) {
        std::cout << engine::CommandLine::Usage();
        return 0;
    }
    app::App application(std::move(*options));
    return application.Run();
}
