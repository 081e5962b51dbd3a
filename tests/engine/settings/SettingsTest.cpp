/*
 * Tests a typed key-value store that is saved as one JSON file after each change, using a fresh
 * temporary directory for each fixture test. Most tests follow one path: prepare the directory,
 * open the store, change or read values, then look at the file, the directory listing and the
 * lines printed to stderr. Reopening stands in for the next start of the game, so it separates
 * what reached the disk from what is only in memory. The failure tests hold the store to two
 * promises: a change stays readable in memory, and data on disk is not lost. The last group calls
 * the parser and serializer directly, without a directory.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/settings/DataDirLock.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/settings/SettingsFile.hpp"
#include "tests/support/StderrCapture.hpp"
#include "tests/support/WritesFail.hpp"

namespace fs = std::filesystem;
using engine::Settings;
using nlohmann::json;
using testsupport::StderrCapture;
using testsupport::WritesFail;

namespace {

// Built with append: g++ 12 at -O2 misreads "literal" + std::string as an overlapping copy.
std::string KeyOf(std::size_t i) {
    return std::string("k").append(std::to_string(i));
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The directory's lock file is left out: it is there whenever the store has opened the directory.
std::vector<std::string> DirEntries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename() != engine::DataDirLock::kFileName)
            names.push_back(e.path().filename().string());
    }
    // Directory iteration has no defined order, so the names are sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

class SettingsTest : public testing::Test {
protected:
    engine::Runtime rt_;  // the settings are the runtime's
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so afterwards pattern holds the name of
        // the directory it made.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The order matters: the store is first pointed away from the directory, then the
        // immutable flag goes, because neither the permissions nor the contents can change while
        // it is set, and only then can the directory be removed.
        Settings::OpenInMemory();
        if (immutable_) SetImmutable(false);
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }

    fs::path File() const { return dir_ / "settings.json"; }
    // Loads the directory again as a new start would. Current() stays the same object, so a
    // reference taken earlier now shows the reloaded values and not the ones it had in memory.
    Settings& Reopen() {
        Settings::Open(dir_.string());
        return Settings::Current();
    }
    // Takes the entries alone, separated by commas and without outer braces, and wraps them in a
    // version 1 document.
    static std::string Doc(const std::string& values) { return R"({"version":1,"values":{)" + values + "}}"; }
    // Takes write access to the data directory away. Root ignores permissions, so as root the
    // directory is made immutable as well; false when the file system cannot do that.
    bool MakeReadOnly(fs::perms perms) {
        fs::permissions(dir_, perms);
        // For an ordinary user the permissions are enough. Callers skip their test on false, since
        // root could still write there and the failure they wait for would not come.
        return ::geteuid() != 0 || SetImmutable(true);
    }
    void GiveWriteAccessBack() {
        // The flag has to go first, as the mode of an immutable directory cannot be changed.
        if (immutable_) SetImmutable(false);
        fs::permissions(dir_, fs::perms::owner_all);
    }
    bool SetImmutable(bool on) {
        const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        // The flags are read before they are written back, so the directory's other flags survive
        // the change.
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        // Recorded only when the change took effect, so TearDown clears the flag exactly when it
        // is set.
        if (ok) immutable_ = on;
        return ok;
    }

    fs::path dir_;
    bool immutable_ = false;
};

// One stored value and the setter and getter of its type.
void Store(Settings& s, const std::string& key, const Settings::Value& v) {
    // The alternative held by the variant picks the setter; if constexpr drops the other calls at
    // compile time, so a string is never offered to SetInt.
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, int>) s.SetInt(key, x);
            if constexpr (std::is_same_v<T, float>) s.SetFloat(key, x);
            if constexpr (std::is_same_v<T, std::string>) s.SetString(key, x);
            if constexpr (std::is_same_v<T, std::int64_t>) s.SetInt64(key, x);
        },
        v);
}

// Only the type of `like` matters here: it picks the getter. The defaults, -7 and "default", are
// not among the values the tests store, so a missing key cannot pass for a stored value.
Settings::Value Fetch(const Settings& s, const std::string& key, const Settings::Value& like) {
    return std::visit(
        [&](const auto& x) -> Settings::Value {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, int>) return s.GetInt(key, -7);
            if constexpr (std::is_same_v<T, float>) return s.GetFloat(key, -7.0f);
            if constexpr (std::is_same_v<T, std::string>) return s.GetString(key, "default");
            if constexpr (std::is_same_v<T, std::int64_t>) return s.GetInt64(key, -7);
        },
        like);
}

bool SameValue(const Settings::Value& a, const Settings::Value& b) {
    // An int 0 and an int64 0 count as different, so a value that comes back under another type
    // fails the comparison.
    if (a.index() != b.index()) return false;
    if (auto* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        // NaN is unequal to itself, so two NaNs are matched by kind and not by ==.
        if (std::isnan(*fa)) return std::isnan(fb);
        return std::memcmp(fa, &fb, sizeof fb) == 0;  // tells 0 from -0
    }
    return a == b;
}

std::string Describe(const Settings::Value& v) {
    return std::visit(
        [](const auto& x) {
            std::ostringstream out;
            out << x;
            return out.str();
        },
        v);
}

const std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
const std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
// From 2^53 on a double can no longer hold every integer: 2^53 + 1 rounds to 2^53, which makes it
// the smallest positive value to expose a detour through double.
const std::int64_t kTwo53 = std::int64_t{1} << 53;

// The literal's type chooses the variant's alternative: 0 is an int, 0.25f a float, and strings
// and int64 values are spelled out. The values sit where formats tend to slip: type limits, minus
// zero, infinities and NaN, which JSON numbers cannot express, quotes and control characters, and
// multi-byte UTF-8.
const std::vector<Settings::Value> kRoundTrips = {
    0,
    1,
    std::numeric_limits<int>::min(),
    std::numeric_limits<int>::max(),
    0.25f,
    -0.0f,
    0.1f,
    std::numeric_limits<float>::max(),
    std::numeric_limits<float>::denorm_min(),
    std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::quiet_NaN(),
    std::string(),
    std::string("player one"),
    std::string("quote \" backslash \\ newline \n tab \t nul \0 end", 44),
    std::string("\xc3\xa9t\xc3\xa9 \xe2\x9c\x93"),
    std::int64_t{0},
    kInt64Min,
    kInt64Max,
    kTwo53 + 1,
    -(kTwo53 + 1),
    kInt64Max - 1,
};

TEST_F(SettingsTest, EachValueReadsBackExactlyBeforeAndAfterReopen) {
    for (std::size_t i = 0; i < kRoundTrips.size(); ++i) {
        const auto& value = kRoundTrips[i];
        SCOPED_TRACE("case " + std::to_string(i) + ": " + Describe(value));
        const std::string key = KeyOf(i);
        // Each case reopens the store on the file the earlier cases left. The value is then read
        // twice, first from memory and then from the file after another reopen.
        Store(Reopen(), key, value);
        EXPECT_TRUE(SameValue(Fetch(Settings::Current(), key, value), value));
        EXPECT_TRUE(SameValue(Fetch(Reopen(), key, value), value));
    }
    // Every value is still there together, not only the last one written.
    Settings& s = Reopen();
    for (std::size_t i = 0; i < kRoundTrips.size(); ++i) {
        EXPECT_TRUE(SameValue(Fetch(s, KeyOf(i), kRoundTrips[i]), kRoundTrips[i])) << i;
    }
}

TEST_F(SettingsTest, Int64IsStoredAsADecimalStringSoDoublesCannotRoundIt) {
    Reopen().SetInt64("score", kTwo53 + 1);
    json doc = json::parse(ReadFile(File()));
    EXPECT_EQ(doc["values"]["score"]["type"], "int64");
    // Compared as text: were the value written as a number, a reader using doubles would turn it
    // into 9007199254740992.
    EXPECT_EQ(doc["values"]["score"]["value"], "9007199254740993");
}

TEST_F(SettingsTest, FileIsValidJsonAfterEveryChangeAndNoTempFileRemains) {
    Settings& s = Reopen();
    // Covers a first write of each type, an overwrite and a delete, so the file is checked while
    // growing, changing in place and shrinking.
    std::vector<std::function<void()>> changes = {
        [&] { s.SetInt("soundplay", 1); },       [&] { s.SetFloat("soundvolume", 0.5f); },
        [&] { s.SetInt64("score", kInt64Max); }, [&] { s.SetString("name", "a\"b"); },
        [&] { s.SetInt("soundplay", 0); },       [&] { s.DeleteKey("name"); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE("change " + std::to_string(i));
        changes[i]();
        // The file is read from disk after each single change, with no closing step, because each
        // setter must have finished its save when it returns.
        std::string error;
        auto parsed = Settings::Parse(ReadFile(File()), &error);
        ASSERT_TRUE(parsed.has_value()) << error;
        EXPECT_TRUE(json::accept(ReadFile(File())));
        EXPECT_EQ(DirEntries(dir_), std::vector<std::string>{"settings.json"});
    }
    Settings& again = Reopen();
    EXPECT_EQ(again.GetInt("soundplay", 9), 0);
    EXPECT_EQ(again.GetFloat("soundvolume"), 0.5f);
    EXPECT_EQ(again.GetInt64("score"), kInt64Max);
    EXPECT_FALSE(again.HasKey("name"));
}

TEST_F(SettingsTest, OpenCreatesTheDataDirectoryAndReopeningKeepsTheSameStore) {
    Settings* before = &Settings::Current();
    const fs::path nested = dir_ / "a" / "b" / "upswing";
    Settings::Open(nested.string());
    // Opening another directory refills the one store and does not replace it, so pointers to it
    // held elsewhere stay good.
    EXPECT_EQ(&Settings::Current(), before);
    EXPECT_EQ(Settings::Current().Path(), (nested / "settings.json").string());
    Settings::Current().SetInt("soundplay", 1);
    EXPECT_TRUE(fs::is_regular_file(nested / "settings.json"));
}

TEST_F(SettingsTest, InMemoryStoreWorksWithoutAFile) {
    Settings::OpenInMemory();
    Settings& s = Settings::Current();
    EXPECT_EQ(s.Path(), "");
    s.SetInt64("score", kInt64Min);
    EXPECT_EQ(s.GetInt64("score"), kInt64Min);
    // The fixture's directory was never opened, so a stray save would show up here.
    EXPECT_TRUE(DirEntries(dir_).empty());
}

TEST_F(SettingsTest, MissingKeysReadAsTheDefault) {
    Settings& s = Reopen();
    StderrCapture err;
    EXPECT_FALSE(s.HasKey("score"));
    EXPECT_EQ(s.GetInt("soundplay", 3), 3);
    EXPECT_EQ(s.GetFloat("soundvolume", 1.0f), 1.0f);
    EXPECT_EQ(s.GetString("name", "x"), "x");
    EXPECT_EQ(s.GetInt64("score", 42), 42);
    // Deleting a key that is not there is as silent as reading one.
    s.DeleteKey("score");
    EXPECT_EQ(err.Take(), "");
}

TEST_F(SettingsTest, ReadingWithTheWrongTypeGivesTheDefaultAndOneWarning) {
    const std::vector<Settings::Value> samples = {5, 0.75f, std::string("text"), kInt64Max};
    for (const auto& stored : samples) {
        for (const auto& asked : samples) {
            // Four samples of four types leave twelve mismatched pairs. Each pair reopens and
            // stores the key again, and each must give a warning of its own.
            if (stored.index() == asked.index()) continue;
            SCOPED_TRACE("stored " + Describe(stored) + ", asked like " + Describe(asked));
            Settings& s = Reopen();
            Store(s, "key", stored);
            StderrCapture err;
            Settings::Value got = Fetch(s, "key", asked);
            std::string text = err.Take();
            // A default-constructed store has no keys, so fetching from it yields the default of
            // the type asked for.
            EXPECT_TRUE(SameValue(got, Fetch(Settings(), "key", asked)));  // the default
            EXPECT_EQ(LineCount(text), 1) << text;
            EXPECT_NE(text.find("'key'"), std::string::npos) << text;
            // The mismatched read must leave the stored value as it was.
            EXPECT_TRUE(SameValue(Fetch(s, "key", stored), stored));
            // Every scene that reads it would repeat the line; the first says it all.
            StderrCapture again;
            Fetch(s, "key", asked);
            EXPECT_EQ(again.Take(), "");
        }
    }
}

TEST_F(SettingsTest, MissingFileIsAFreshInstallWithoutAMessage) {
    StderrCapture err;
    Settings& s = Reopen();
    EXPECT_EQ(err.Take(), "");
    EXPECT_FALSE(s.HasKey("soundplay"));
    // Opening alone writes no settings file; it appears with the first change.
    EXPECT_TRUE(DirEntries(dir_).empty());
}

struct BadFileCase {
    const char* name;
    std::string text;
};

TEST_F(SettingsTest, BadFileIsKeptAsideAndTheStoreStartsFromDefaults) {
    const std::string good =
        Doc(R"("score":{"type":"int64","value":"123"},"soundplay":{"type":"int","value":1})");
    // The cases fall into three groups: text that is not JSON, JSON of the wrong shape or version,
    // and input that is extreme in depth or size. The last one is a single byte over the cap. They
    // share one outcome, so a file from a future version is also put aside whole and not partly
    // read.
    const std::vector<BadFileCase> cases = {
        {"empty", ""},
        {"whitespace", " \n\t"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"missing last brace", good.substr(0, good.size() - 1)},
        {"garbage", std::string("\x00\xff\xfe not json", 13)},
        {"trailing junk", good + "x"},
        {"top level array", "[]"},
        {"top level number", "42"},
        {"empty object", "{}"},
        {"no version", R"({"values":{}})"},
        {"future version", R"({"version":2,"values":{}})"},
        {"values is an array", R"({"version":1,"values":[]})"},
        {"deep nesting", std::string(100000, '[')},
        {"larger than any settings file", std::string(engine::SettingsFile::kMaxBytes + 1, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the store off the directory before it is wiped, so each case starts as a first
        // open.
        Settings::OpenInMemory();
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        WriteFile(File(), c.text);

        StderrCapture err;
        Settings& s = Reopen();
        std::string text = err.Take();
        EXPECT_EQ(LineCount(text), 1) << text;
        EXPECT_NE(text.find("settings.json.corrupt-1"), std::string::npos) << text;
        EXPECT_FALSE(s.HasKey("score"));
        EXPECT_FALSE(s.HasKey("soundplay"));
        EXPECT_EQ(DirEntries(dir_), std::vector<std::string>{"settings.json.corrupt-1"});
        // The kept file must hold the original bytes, including the nul and invalid UTF-8 of the
        // garbage case.
        EXPECT_EQ(ReadFile(dir_ / "settings.json.corrupt-1"), c.text);

        // With the bad file out of the way saving works again, and the new file must not disturb
        // the copy.
        s.SetInt("soundplay", 0);
        EXPECT_EQ(Reopen().GetInt("soundplay", 9), 0);
        EXPECT_EQ(ReadFile(dir_ / "settings.json.corrupt-1"), c.text);
    }
}

// Only content that does not parse is bad. What cannot be read at all may be the player's data
// behind a passing fault, so it stays where it is and nothing is saved over it.
TEST_F(SettingsTest, FileThatCannotBeReadIsLeftInPlaceAndNotSavedOver) {
    // `make` puts something other than a regular file at the settings path, and `said` is the part
    // of the warning that names the reason.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"a directory",
         [](const fs::path& p) {
             fs::create_directory(p);
             WriteFile(p / "inside", "player data");
         },
         "is a directory"},
        // Reading one would wait for a writer for good.
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        // Reading one would never end.
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::OpenInMemory();
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        c.make(File());
        StderrCapture err;
        Settings& s = Reopen();
        // The change is made while stderr is still captured, so the single line allowed covers
        // both the failed read and the save that is held back.
        s.SetInt("soundplay", 1);
        const std::string text = err.Take();
        EXPECT_EQ(LineCount(text), 1) << text;
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
        EXPECT_EQ(s.GetInt("soundplay"), 1) << "the change holds in memory";
        EXPECT_EQ(DirEntries(dir_), std::vector<std::string>{"settings.json"})
            << "nothing moved, nothing written";
        EXPECT_FALSE(fs::is_regular_file(File()));
    }
    // The last case is still in place after the loop. A save by rename would have replaced the
    // link with a regular file, so its target is checked too.
    EXPECT_EQ(fs::read_symlink(File()), "/dev/zero");
}

// A second game on the same directory reads what is stored but never writes it, nor tidies
// what the first game's save may be in the middle of.
TEST_F(SettingsTest, AnotherWriterOnTheDirectoryMakesThisStoreReadOnly) {
    const std::string stored = Doc(R"("score":{"type":"int64","value":"42"})");
    WriteFile(File(), stored);
    WriteFile(dir_ / "settings.json.tmp-1-1", "another game's save in flight");
    const int other =
        ::open((dir_ / engine::DataDirLock::kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    // flock belongs to the open file description and not to the process, so this separate
    // descriptor shuts the store out just as another game would. Closing it below releases the
    // lock.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    StderrCapture err;
    Settings& s = Reopen();
    EXPECT_EQ(s.GetInt64("score"), 42);
    s.SetInt64("score", 1);
    s.SetInt("soundplay", 0);
    // One line in total: being shut out is reported once, and the two changes that are not saved
    // add nothing.
    const std::string text = err.Take();
    EXPECT_EQ(LineCount(text), 1) << text;
    EXPECT_NE(text.find("another game"), std::string::npos) << text;
    EXPECT_EQ(ReadFile(File()), stored);
    EXPECT_TRUE(fs::exists(dir_ / "settings.json.tmp-1-1"));
    ::close(other);
    // Once the other game is gone, the next start is the writer again.
    Settings& next = Reopen();
    next.SetInt64("score", 7);
    // As the writer again, the store may tidy up: with the lock free, nobody can be in the middle
    // of the save this file came from.
    EXPECT_FALSE(fs::exists(dir_ / "settings.json.tmp-1-1"));
    EXPECT_EQ(Reopen().GetInt64("score"), 7);
}

TEST_F(SettingsTest, KeptFilesAreNeverOverwritten) {
    WriteFile(dir_ / "settings.json.corrupt-1", "first");
    WriteFile(File(), "second");
    {
        // Only swallows the expected warning, to keep it out of the test output.
        StderrCapture err;
        Reopen();
    }
    WriteFile(File(), "third");
    {
        StderrCapture err;
        Reopen();
    }
    EXPECT_EQ(ReadFile(dir_ / "settings.json.corrupt-1"), "first");
    // Number 1 was taken before the store first opened, so the bad files move on to the next free
    // numbers, 2 and then 3.
    EXPECT_EQ(ReadFile(dir_ / "settings.json.corrupt-2"), "second");
    EXPECT_EQ(ReadFile(dir_ / "settings.json.corrupt-3"), "third");
}

// `entry` is the JSON of one whole entry, type and value together, so a case can also get the
// entry's own shape wrong.
struct BadValueCase {
    const char* name;
    const char* entry;
};

TEST_F(SettingsTest, BadValueInAGoodFileIsDroppedAloneWithOneWarning) {
    // Printing this one in the warning would run out of stack.
    const std::string deeplyNested =
        R"({"type":"int","value":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
    // The numeric cases sit just past a limit: 4294967296 is 2^32, -2147483649 is one below the
    // smallest int, 9223372036854775808 is one above the largest int64, and 1e300 fits a double
    // but not a float. The text of an int64 must be digits with at most a minus sign, so a plus, a
    // space or trailing letters are refused. The nested entry is held by pointer, which works
    // because its string outlives the table.
    const std::vector<BadValueCase> cases = {
        {"int as string", R"({"type":"int","value":"5"})"},
        {"int with fraction", R"({"type":"int","value":1.5})"},
        {"int above 32 bits", R"({"type":"int","value":4294967296})"},
        {"int below 32 bits", R"({"type":"int","value":-2147483649})"},
        {"int64 as a number", R"({"type":"int64","value":5})"},
        {"int64 with junk", R"({"type":"int64","value":"12abc"})"},
        {"int64 with plus", R"({"type":"int64","value":"+12"})"},
        {"int64 with space", R"({"type":"int64","value":" 12"})"},
        {"int64 empty", R"({"type":"int64","value":""})"},
        {"int64 overflow", R"({"type":"int64","value":"9223372036854775808"})"},
        {"float as word", R"({"type":"float","value":"fast"})"},
        {"float out of range", R"({"type":"float","value":1e300})"},
        {"float as null", R"({"type":"float","value":null})"},
        {"string as number", R"({"type":"string","value":3})"},
        {"unknown type", R"({"type":"bool","value":true})"},
        {"type not a string", R"({"type":1,"value":1})"},
        {"no type", R"({"value":1})"},
        {"no value", R"({"type":"int"})"},
        {"bare number", "7"},
        {"array", "[1]"},
        {"deeply nested value", deeplyNested.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::OpenInMemory();
        // The bad entry stands between two good ones, so a parser that stops at it loses "score"
        // and one that discards what it has read loses "before".
        WriteFile(File(), Doc(R"("before":{"type":"int","value":3},"bad":)" + std::string(c.entry) +
                              R"(,"score":{"type":"int64","value":"-9223372036854775808"})"));
        StderrCapture err;
        Settings& s = Reopen();
        std::string text = err.Take();
        EXPECT_EQ(LineCount(text), 1) << text;
        EXPECT_NE(text.find("'bad'"), std::string::npos) << text;
        EXPECT_FALSE(s.HasKey("bad"));
        EXPECT_EQ(s.GetInt("before"), 3);
        EXPECT_EQ(s.GetInt64("score"), kInt64Min);
        // The file as a whole is sound, so it is not moved aside as a corrupt one would be.
        EXPECT_EQ(DirEntries(dir_), std::vector<std::string>{"settings.json"});
    }
}

TEST_F(SettingsTest, LeftoverTempFileFromACrashIsIgnoredAndRemoved) {
    WriteFile(File(), Doc(R"("soundplay":{"type":"int","value":1})"));
    WriteFile(dir_ / "settings.json.tmp", R"({"version":1,"val)");  // as older versions named it
    // The cut-off JSON in both temporary files must be neither read in place of the good file nor
    // reported, only removed.
    WriteFile(dir_ / "settings.json.tmp-4242-3", R"({"vers)");
    StderrCapture err;
    EXPECT_EQ(Reopen().GetInt("soundplay"), 1);
    EXPECT_EQ(err.Take(), "");
    EXPECT_EQ(DirEntries(dir_), std::vector<std::string>{"settings.json"});
}

// Checks the promise of a failed save: the value holds in memory, the old file survives, one warning.
void ExpectFailedSaveKeepsOldFile(Settings& s, const fs::path& file) {
    // The caller must already have made saving fail, with 1 stored and no earlier failure
    // reported: writing 2 then differs from the file, and the one warning is still to come.
    const std::string old = ReadFile(file);
    StderrCapture err;
    s.SetInt("soundplay", 2);
    std::string text = err.Take();
    EXPECT_EQ(LineCount(text), 1) << text;
    EXPECT_EQ(s.GetInt("soundplay"), 2);
    EXPECT_EQ(ReadFile(file), old);
}

TEST_F(SettingsTest, FailedSaveKeepsTheValueInMemoryAndTheOldFile) {
    Settings& s = Reopen();
    s.SetInt("soundplay", 1);
    {
        // Writes fail only within this block, so the reopen below works normally and finds the 1
        // from the file, not the 2 that stayed in memory.
        WritesFail full;
        ExpectFailedSaveKeepsOldFile(s, File());
    }
    EXPECT_EQ(DirEntries(dir_), std::vector<std::string>{"settings.json"}) << "the cut temporary file stayed";
    EXPECT_EQ(Reopen().GetInt("soundplay"), 1);
}

TEST_F(SettingsTest, SavesThatKeepFailingWarnOnceUntilOneSucceeds) {
    Settings& s = Reopen();
    {
        WritesFail full;
        StderrCapture err;
        // Three failed saves in a row give one line, so a full disk does not fill the log.
        for (int i = 0; i < 3; ++i) s.SetInt("soundplay", i);
        EXPECT_EQ(LineCount(err.Take()), 1);
    }
    {
        StderrCapture err;
        // This save succeeds, prints nothing and ends the silence, so the next failure counts as
        // new.
        s.SetInt("soundplay", 7);
        EXPECT_EQ(err.Take(), "");
    }
    {
        WritesFail full;
        StderrCapture err;
        s.SetInt("soundplay", 8);
        EXPECT_EQ(LineCount(err.Take()), 1) << "a new failure after a good save is reported again";
    }
    // The 8 lived only in memory, so reopening finds the last value that was saved.
    EXPECT_EQ(Reopen().GetInt("soundplay"), 7);
}

TEST_F(SettingsTest, DataDirectoryThatCannotBeMadeWarnsOnceAndKeepsChangesInMemory) {
    // A regular file stands where a parent directory would be needed, so creating the path fails
    // for root as well. The one warning covers the open and both changes after it.
    WriteFile(dir_ / "file", "x");
    StderrCapture err;
    Settings::Open((dir_ / "file" / "data").string());
    Settings& s = Settings::Current();
    s.SetInt("soundplay", 1);
    s.SetInt64("score", 3);
    EXPECT_EQ(LineCount(err.Take()), 1);
    EXPECT_EQ(s.GetInt("soundplay"), 1);
    EXPECT_EQ(s.GetInt64("score"), 3);
}

TEST_F(SettingsTest, ReadOnlyDirectoryKeepsTheValueInMemoryAndTheOldFile) {
    Settings& s = Reopen();
    // Saved while the directory is still writable, because the later checks need an old file that
    // holds 1.
    s.SetInt("soundplay", 1);
    if (!MakeReadOnly(fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec))
        GTEST_SKIP() << "running as root on a file system without an immutable flag";
    // The settings file itself is untouched by the new mode; what fails is adding or renaming
    // entries in its directory.
    ExpectFailedSaveKeepsOldFile(s, File());
    EXPECT_EQ(DirEntries(dir_), std::vector<std::string>{"settings.json"});
    EXPECT_EQ(Reopen().GetInt("soundplay"), 1);
}

TEST_F(SettingsTest, BadFileThatCannotBeMovedAsideIsNeverOverwritten) {
    WriteFile(File(), "not json");
    if (!MakeReadOnly(fs::perms::owner_read | fs::perms::owner_exec))
        GTEST_SKIP() << "running as root on a file system without an immutable flag";
    StderrCapture err;
    Settings& s = Reopen();
    EXPECT_EQ(LineCount(err.Take()), 1);
    // Saving would be possible again from here on, so the file surviving the next change is the
    // store's own refusal and not the file system's.
    GiveWriteAccessBack();
    s.SetInt("soundplay", 1);
    EXPECT_EQ(s.GetInt("soundplay"), 1);
    EXPECT_EQ(ReadFile(File()), "not json");
}

TEST_F(SettingsTest, EveryChangeEmitsASettingsWriteEvent) {
    Settings& s = Reopen();
    engine::TraceRecorder trace;
    s.SetInt("soundplay", 1);
    s.SetInt("soundplay", 1);
    s.SetFloat("soundvolume", 0.25f);
    s.SetString("name", "ann");
    s.SetInt64("score", kTwo53 + 1);
    s.DeleteKey("name");
    // Deleting an absent key changes nothing and leaves no event, so the seven calls give six.
    // Setting soundplay to the same value again does leave one, unlike a reactive property.
    s.DeleteKey("absent");

    const std::vector<json> expected = {
        {{"key", "soundplay"}, {"value", 1}},      {{"key", "soundplay"}, {"value", 1}},
        {{"key", "soundvolume"}, {"value", 0.25}}, {{"key", "name"}, {"value", "ann"}},
        {{"key", "score"}, {"value", kTwo53 + 1}}, {{"key", "name"}, {"value", nullptr}},
    };
    auto events = trace.Events("settings_write");
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i]["key"], expected[i]["key"]) << i;
        EXPECT_EQ(events[i]["value"], expected[i]["value"]) << i;
    }
    // Had the event held a double, the JSON comparison above would have converted both sides to
    // double and passed. Reading it as an int64 shows the last digit.
    EXPECT_EQ(events[4]["value"].get<std::int64_t>(), kTwo53 + 1);
}

TEST(SettingsParseTest, SerializedValuesParseBackUnchanged) {
    Settings::Values values;
    for (std::size_t i = 0; i < kRoundTrips.size(); ++i) values[KeyOf(i)] = kRoundTrips[i];
    std::string error;
    std::vector<std::string> dropped;
    auto parsed = Settings::Parse(Settings::Serialize(values), &error, &dropped);
    ASSERT_TRUE(parsed.has_value()) << error;
    EXPECT_TRUE(dropped.empty());
    // Equal sizes and each original key found together mean that nothing was lost and nothing
    // added.
    ASSERT_EQ(parsed->size(), values.size());
    for (const auto& [key, value] : values) EXPECT_TRUE(SameValue(parsed->at(key), value)) << key;
}

// A token the JSON parser refuses on its own costs only its value (or its entry, for a name); the
// structure of the file still decides whether it is a settings file at all.
TEST(SettingsParseTest, AValueTheParserRefusesIsDroppedAlone) {
    struct Case {
        const char* what;
        std::string text;
        bool parses;
        std::size_t kept;  // values read beside "score"
    };
    const std::string score = R"("score":{"type":"int64","value":"42"})";
    const Case cases[] = {
        {"a float beyond a double",
         R"({"version":1,"values":{"f":{"type":"float","value":1e999},)" + score + "}}", true, 0},
        {"a negative one", R"({"version":1,"values":{"f":{"type":"float","value":-1e400},)" + score + "}}",
         true, 0},
        {"invalid UTF-8 in a value",
         "{\"version\":1,\"values\":{\"s\":{\"type\":\"string\",\"value\":\"a\xff\"}," + score + "}}", true,
         0},
        {"a lone surrogate",
         R"({"version":1,"values":{"s":{"type":"string","value":"\udc00"},)" + score + "}}", true, 0},
        {"invalid UTF-8 in a name",
         "{\"version\":1,\"values\":{\"n\xc0\":{\"type\":\"int\",\"value\":1}," + score + "}}", true, 0},
        {"a good pair of surrogates stays",
         R"({"version":1,"values":{"s":{"type":"string","value":"\ud83d\ude00"},)" + score + "}}", true, 1},
        {"a broken file stays broken",
         R"({"version":1,"values":{"f":{"type":"float","value":1e999},)" + score, false, 0},
        {"the version itself", R"({"version":1e999,"values":{)" + score + "}}", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        std::vector<std::string> dropped;
        auto parsed = Settings::Parse(c.text, &error, &dropped);
        ASSERT_EQ(parsed.has_value(), c.parses) << error;
        if (!parsed) continue;
        EXPECT_EQ(std::get<std::int64_t>(parsed->at("score")), 42);
        EXPECT_EQ(parsed->size(), c.kept + 1);
        // Each text that parses has one entry beside "score", and it is either kept or dropped:
        // kept 0 means one dropped, kept 1 means none.
        EXPECT_EQ(dropped.size(), 1 - c.kept);
    }
}

// What the game writes it can read: compact, and never beyond the cap (the old file stays).
TEST_F(SettingsTest, NothingIsWrittenThatTheNextStartWouldRefuse) {
    Settings& s = Reopen();
    s.SetInt64("score", 42);
    const std::string before = ReadFile(File());
    // The first newline is also the last byte, so the document is a single line with its line end.
    EXPECT_EQ(before.find('\n'), before.size() - 1) << "one line: " << before;
    StderrCapture err;
    // The text alone fills the cap, so with its key, quotes and the other value the document must
    // exceed it. The save is refused with one warning.
    s.SetString("huge", std::string(engine::SettingsFile::kMaxBytes, 'x'));
    EXPECT_EQ(LineCount(err.Take()), 1);
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_EQ(s.GetString("huge").size(), engine::SettingsFile::kMaxBytes) << "the change holds in memory";
}

}  // namespace
