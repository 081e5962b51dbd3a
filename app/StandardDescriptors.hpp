#pragma once
// The three standard descriptors, held open: one the caller left closed would be handed to the
// next file the game opens (the data directory's lock), and the trace or a message would land in it.
namespace app {

class StandardDescriptors {
public:
    // Opens /dev/null on each of 0, 1 and 2 that is closed; returns whether stdout was.
    static bool KeepOpen();
};

}  // namespace app
