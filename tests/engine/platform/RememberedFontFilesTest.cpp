// The fonts a look-up found are kept in the cache directory, and a start with a look-up under way
// takes them without waiting for it, while they are still files; anything else in their place
// sends the start back to the look-up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/ui/Fonts.hpp"

namespace {

namespace fs = std::filesystem;

class RememberedFontFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/upswing-fontmemo-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        dir_ = dir;
        if (const char* old = std::getenv("XDG_CACHE_HOME")) old_ = old;
        ::setenv("XDG_CACHE_HOME", dir_.c_str(), 1);
        engine::platform::FontFiles(&systemRegular_, &systemBold_);
        ASSERT_FALSE(systemRegular_.empty()) << "the tests need the system's DejaVu Sans";
    }
    void TearDown() override {
        engine::Fonts::SetOverride("");  // waits for a look-up still under way
        engine::Fonts::Shutdown();
        if (old_) {
            ::setenv("XDG_CACHE_HOME", old_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CACHE_HOME");
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Memo() const { return dir_ + "/upswing/font-files"; }
    void WriteMemo(const std::string& text) const {
        fs::create_directories(fs::path(Memo()).parent_path());
        std::ofstream(Memo(), std::ios::trunc) << text;
    }
    std::string ReadMemo() const {
        std::ifstream in(Memo());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The memo's first lines for the configuration the test runs under (FONTCONFIG_* as set).
    static std::string Head() {
        std::string key = "upswing font files 1\nconfig";
        for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
            const char* v = std::getenv(name);
            key += '\t';
            key += v ? v : "";
        }
        return key + "\n";
    }

    engine::Runtime rt;  // the fonts are a runtime's
    std::string dir_;
    std::optional<std::string> old_;
    std::string systemRegular_, systemBold_;
};

TEST_F(RememberedFontFiles, ALookUpKeepsItsAnswerAndTheNextStartTakesIt) {
    EXPECT_EQ(ReadMemo(), Head() + systemRegular_ + "\n" + systemBold_ + "\n");
    std::string regular, bold;
    ASSERT_TRUE(engine::platform::RememberedFontFiles(&regular, &bold));
    EXPECT_EQ(regular, systemRegular_);
    EXPECT_EQ(bold, systemBold_);

    // A start with a look-up under way takes what was kept (here a copy the look-up would never
    // find, to tell the two apart), and the look-up, once done, puts its own answer back.
    const std::string copy = dir_ + "/Copy.ttf";
    fs::copy_file(systemRegular_, copy);
    WriteMemo(Head() + copy + "\n" + copy + "\n");
    engine::Fonts::LookUpAhead();
    std::string error;
    ASSERT_TRUE(engine::Fonts::Init(&error)) << error;
    EXPECT_EQ(engine::Fonts::RegularPath(), copy);
    EXPECT_EQ(engine::Fonts::BoldPath(), copy);
    EXPECT_GT(engine::Fonts::Measure("Best 40", 20, false).x, 0.0f);
    engine::Fonts::SetOverride("");
    EXPECT_EQ(ReadMemo(), Head() + systemRegular_ + "\n" + systemBold_ + "\n");
}

// What cannot be taken: the start waits for the look-up and uses the system's fonts.
TEST_F(RememberedFontFiles, AnythingButTwoFontFilesIsLeftForTheLookUp) {
    const std::string fifo = dir_ + "/fifo.ttf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string notAFont = dir_ + "/words.ttf";
    std::ofstream(notAFont) << "not a font";
    const std::string header = Head();
    struct Case {
        const char* what;
        std::string text;
        bool kept;  // RememberedFontFiles takes it (Init then still finds it cannot open it)
    };
    const Case cases[] = {
        {"another header", "upswing font files 2\n" + systemRegular_ + "\n" + systemBold_ + "\n", false},
        // Found under another fontconfig configuration (one may find no font at all).
        {"another configuration",
         "upswing font files 1\nconfig\t/elsewhere/fonts.conf\t\t\n" + systemRegular_ + "\n" + systemBold_ +
             "\n",
         false},
        {"one line", header + systemRegular_ + "\n", false},
        {"a file gone", header + dir_ + "/gone.ttf\n" + systemBold_ + "\n", false},
        {"a directory", header + dir_ + "\n" + systemBold_ + "\n", false},
        {"a FIFO (opening it must not wait)", header + systemRegular_ + "\n" + fifo + "\n", false},
        {"a relative path", header + "DejaVuSans.ttf\n" + systemBold_ + "\n", false},
        {"a file that is no font", header + notAFont + "\n" + notAFont + "\n", true},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteMemo(c.text);
        std::string regular, bold;
        EXPECT_EQ(engine::platform::RememberedFontFiles(&regular, &bold), c.kept);
        engine::Fonts::Shutdown();
        engine::Fonts::LookUpAhead();
        std::string error;
        ASSERT_TRUE(engine::Fonts::Init(&error)) << error;
        EXPECT_EQ(engine::Fonts::RegularPath(), systemRegular_);
        EXPECT_EQ(engine::Fonts::BoldPath(), systemBold_);
        engine::Fonts::SetOverride("");
    }
}

}  // namespace
