#pragma once
// One writer per data directory: the first game to open a directory holds an advisory lock on a
// file in it until the process ends (the kernel drops it even on a crash). A second game on the
// same directory still reads what is stored but saves nothing, and says so once.
#include <string>

namespace engine {

class DataDirLock {
public:
    enum class State {
        Held,           // this process is the directory's writer
        HeldElsewhere,  // another process is: do not write, do not tidy
        Unavailable,    // no lock could be had (a read-only directory, no lock support): saves
                        // go ahead and fail, or not, by themselves
    };
    static constexpr const char* kFileName = "data.lock";

    // Takes the lock on `dir` (an existing directory), or confirms this process has it, or says
    // that another process does (once per directory, on stderr).
    static State Acquire(const std::string& dir);
};

}  // namespace engine
