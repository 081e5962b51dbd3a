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
        Unavailable,    // the lock file cannot be opened or locked (a directory or a symbolic link
                        // in its place, no permission): another game may hold the directory, so
                        // this one must not write or tidy either
        NoLocks,        // no lock can exist here (a file system without locks, a read-only
                        // directory with no lock file): saves go ahead and fail, or not, by
                        // themselves
    };
    static constexpr const char* kFileName = "data.lock";

    // Takes the lock on `dir` (an existing directory), or confirms this process has it, or says
    // that another process does (once per directory, on stderr). When it is Unavailable, `why`
    // gets the reason, for the caller to say once it knows nothing else was said.
    static State Acquire(const std::string& dir, std::string* why = nullptr);
};

}  // namespace engine
