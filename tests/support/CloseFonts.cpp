// Fonts open as text is first measured or drawn and stay open for the process, as in the game,
// which closes them as it ends. The test binaries close them after their last test, so that
// LeakSanitizer reports only real leaks, whichever test opened them.
#include <gtest/gtest.h>

#include "engine/ui/Fonts.hpp"

namespace {

class CloseFonts : public ::testing::Environment {
public:
    void TearDown() override { engine::Fonts::Shutdown(); }
};

[[maybe_unused]] ::testing::Environment* const g_closeFonts =
    ::testing::AddGlobalTestEnvironment(new CloseFonts);

}  // namespace
