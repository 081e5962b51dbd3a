/*
 * Tests the Social calls against the game services platform without any view: requests go in
 * through Social, the dialog and screen objects are driven directly, and answers are collected in
 * Result callbacks. Answers come through a queue, so tests check that nothing has arrived inside
 * the call and then run a frame. The platform is a singleton, which is why the fixture resets it
 * before and after each test and gives each test its own temporary directory. The recorded
 * "social" trace is a second witness to which requests succeeded and in what order.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/TextEntry.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/social/GameServicesPlatform.hpp"
#include "engine/social/Social.hpp"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Sets an environment variable (or unsets it, for nullopt) for the length of a scope.
class EnvVar {
public:
    // The old value is copied before setenv or unsetenv runs, since either may invalidate the
    // pointer that getenv returned.
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvVar() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly after someone else had set it.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Kept as a pointer, not copied, so the name must outlive this object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

// A callback's result, and whether it came at all.
struct Result {
    // Stays nullopt until the callback runs, so "answered false" and "not answered" can be told
    // apart.
    std::optional<bool> ok;
    // The returned function holds this object's address, so the Result must stay in place and
    // alive until the answer has come.
    std::function<void(bool)> Callback() {
        return [this](bool v) { ok = v; };
    }
};

class SocialTest : public testing::Test {
protected:
    void SetUp() override {
        Social::SetActivePlatform(nullptr);
        GameServicesPlatform::Instance().Reset();
        // mkdtemp replaces the X's in the buffer it is given, so the pattern must be a writable
        // string, and dir_ is taken from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "social-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        Social::SetActivePlatform(nullptr);
        GameServicesPlatform::Instance().Reset();
        fs::remove_all(dir_);
    }
    // Steps the runtime by hand with a fixed delta, so queued answers arrive at a known point in
    // the test.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.RunFrame(Runtime::kFixedDelta);
    }
    // Sets the data directory before activating, so leaderboard.json lands in the test's temporary
    // directory.
    GameServicesPlatform& Activate() {
        GameServicesPlatform::SetDataDir(dir_.string());
        return GameServicesPlatform::Activate();
    }
    // Signs in through the dialog.
    void SignIn() {
        // Lives on this function's stack, so the frame that delivers the answer has to run before
        // returning.
        Result r;
        Social::LocalUser().Authenticate(r.Callback());
        GameServicesPlatform::Instance().Dialog().SignIn();
        Frames(1);
        ASSERT_EQ(r.ok, true);
    }
    // Reduces each "social" event to its name and outcome, in recorded order, so that tests can
    // compare whole sequences.
    std::vector<std::pair<std::string, bool>> SocialTrace() const {
        std::vector<std::pair<std::string, bool>> out;
        for (const auto& l : trace.Events("social")) out.emplace_back(l["what"], l["ok"]);
        return out;
    }

    Runtime rt;
    TraceRecorder trace;
    fs::path dir_;
    // Set while the fixture is constructed, so USER is already "tester" when SetUp runs, and put
    // back when the fixture is destroyed.
    EnvVar user_{"USER", "tester"};
};

using TraceLines = std::vector<std::pair<std::string, bool>>;

TEST_F(SocialTest, WithNoPlatformEverythingFailsThroughTheQueue) {
    Result auth, report;
    EXPECT_FALSE(Social::LocalUser().Authenticated());
    EXPECT_EQ(Social::LocalUser().UserName(), "");
    Social::LocalUser().Authenticate(auth.Callback());
    Social::ReportScore(10, "board", report.Callback());
    EXPECT_FALSE(auth.ok.has_value()) << "answered inside the call";
    EXPECT_FALSE(report.ok.has_value()) << "answered inside the call";
    Social::ShowLeaderboardUI();
    Frames(1);
    EXPECT_EQ(auth.ok, false);
    EXPECT_EQ(report.ok, false);
    EXPECT_FALSE(GameServicesPlatform::Instance().Screen().Showing());
    // The leaderboard was asked for last but is traced first: it fails inside the call, while the
    // other two are traced when the queue runs in the next frame.
    EXPECT_EQ(SocialTrace(),
              (TraceLines{{"leaderboard", false}, {"authenticate", false}, {"report", false}}));
}

TEST_F(SocialTest, ActivateMakesTheClientTheSocialPlatform) {
    auto config = GameServicesClientConfiguration::Builder()
                      .AddOauthScope("profile")
                      .AddOauthScope("email")
                      .RequestServerAuthCode(false)
                      .RequestIdToken()
                      .RequestEmail()
                      .EnableSavedGames()
                      .Build();
    // The configuration is handed over before Activate, and the checks below read it back from the
    // activated platform.
    GameServicesPlatform::InitializeInstance(config);
    GameServicesPlatform::Instance().DebugLogEnabled = true;
    GameServicesPlatform& platform = GameServicesPlatform::Activate();
    EXPECT_EQ(&platform, &GameServicesPlatform::Instance());
    EXPECT_EQ(Social::ActivePlatform(), &platform);
    EXPECT_TRUE(platform.Initialized());
    const auto& c = platform.Configuration();
    EXPECT_EQ(c.Scopes(), (std::vector<std::string>{"profile", "email"}));
    // The argument of RequestServerAuthCode is the force-refresh flag, not an on/off switch:
    // passing false still requests the code, with ForceRefresh false.
    EXPECT_TRUE(c.ServerAuthCodeRequested());
    EXPECT_FALSE(c.ForceRefresh());
    EXPECT_TRUE(c.IdTokenRequested());
    EXPECT_TRUE(c.EmailRequested());
    EXPECT_TRUE(c.SavedGamesEnabled());

    const auto plain = GameServicesClientConfiguration::Builder().Build();
    EXPECT_TRUE(plain.Scopes().empty());
    EXPECT_FALSE(plain.ServerAuthCodeRequested() || plain.IdTokenRequested() || plain.EmailRequested() ||
                 plain.SavedGamesEnabled());
    EXPECT_TRUE(
        GameServicesClientConfiguration::Builder().RequestServerAuthCode(true).Build().ForceRefresh());
}

TEST_F(SocialTest, SignInWithNetworkOffFailsAtOnceWithoutADialog) {
    Activate();
    rt.SetNetworkReachable(false);
    Result r;
    Social::LocalUser().Authenticate(r.Callback());
    // With no network the dialog is never put up, yet the failure still waits for the next frame
    // like other answers.
    EXPECT_FALSE(GameServicesPlatform::Instance().Dialog().Showing());
    EXPECT_FALSE(r.ok.has_value());
    Frames(1);
    EXPECT_EQ(r.ok, false);
    EXPECT_FALSE(Social::LocalUser().Authenticated());
    EXPECT_EQ(SocialTrace(), (TraceLines{{"authenticate", false}}));
}

TEST_F(SocialTest, TheDialogDecidesTheSignIn) {
    // One way of answering the dialog. The network state is applied after the dialog is up and
    // just before the button, so the third case loses the connection between the request and the
    // answer.
    struct Case {
        const char* what;
        bool pressSignIn;
        bool networkAtAnswer;
        bool expectOk;
    };
    const Case cases[] = {
        {"SignInButton", true, true, true},
        {"SignInCancelButton", false, true, false},
        {"network lost while the dialog was up", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case signed out; a sign-in left from the case before would be answered
        // without a dialog. The trace is cleared too, so the last check sees one event.
        GameServicesPlatform::Instance().Reset();
        rt.SetNetworkReachable(true);
        trace.Clear();
        auto& platform = Activate();
        Result r;
        Social::LocalUser().Authenticate(r.Callback());
        ASSERT_TRUE(platform.Dialog().Showing());
        EXPECT_EQ(platform.Dialog().PlayerName(), "tester");
        // Several frames pass to show that time alone does not answer the request.
        Frames(3);
        EXPECT_FALSE(r.ok.has_value()) << "answered before the player did";
        rt.SetNetworkReachable(c.networkAtAnswer);
        if (c.pressSignIn) {
            platform.Dialog().SignIn();
        } else {
            platform.Dialog().Cancel();
        }
        EXPECT_FALSE(platform.Dialog().Showing());
        EXPECT_FALSE(r.ok.has_value()) << "answered inside the button press";
        Frames(1);
        EXPECT_EQ(r.ok, c.expectOk);
        EXPECT_EQ(Social::LocalUser().Authenticated(), c.expectOk);
        EXPECT_EQ(Social::LocalUser().UserName(), c.expectOk ? "tester" : "");
        EXPECT_EQ(SocialTrace(), (TraceLines{{"authenticate", c.expectOk}}));
    }
}

TEST_F(SocialTest, CallsWhileTheDialogIsUpShareItsAnswer) {
    auto& platform = Activate();
    Result a, b;
    // Counts the change notifications that arrive while the dialog is showing: true adds 1 and
    // false adds 0. A second Authenticate that opened the dialog again would make it 2.
    int opens = 0;
    auto sub =
        platform.Dialog().OnChanged().Subscribe([&](const Unit&) { opens += platform.Dialog().Showing(); });
    Social::LocalUser().Authenticate(a.Callback());
    Social::LocalUser().Authenticate(b.Callback());
    EXPECT_EQ(opens, 1);
    platform.Dialog().SignIn();
    Frames(1);
    EXPECT_EQ(a.ok, true);
    EXPECT_EQ(b.ok, true);
    // Signed in already: no dialog, true through the queue.
    Result c;
    Social::LocalUser().Authenticate(c.Callback());
    EXPECT_FALSE(platform.Dialog().Showing());
    EXPECT_FALSE(c.ok.has_value());
    Frames(1);
    EXPECT_EQ(c.ok, true);
}

// The first sign-in asks for the name, from the system's user name; what is typed keeps to the
// names the game keeps, an empty one signs nobody in, and the chosen name is kept for the next.
TEST_F(SocialTest, TheFirstSignInAsksForANameAndKeepsIt) {
    auto& platform = Activate();
    // With no stored name the dialog asks for one; a stored name would skip the text field.
    Settings::Current().SetString(GameServicesPlatform::kNameKey, "");
    Result r;
    Social::LocalUser().Authenticate(r.Callback());
    SignInDialog& dialog = platform.Dialog();
    ASSERT_TRUE(dialog.AsksName());
    TextEntry& entry = TextEntry::Current();
    ASSERT_TRUE(entry.Active());
    EXPECT_EQ(dialog.TypedName(), "tester");
    // "tester" has six letters, so the last four erases act on an empty field and must do nothing.
    for (int i = 0; i < 10; ++i) entry.Erase();
    EXPECT_EQ(dialog.TypedName(), "");
    // Tried first with an empty field and then with three spaces; both count as no name and leave
    // the dialog open.
    dialog.SignIn();
    entry.Type("   ");
    dialog.SignIn();
    EXPECT_TRUE(dialog.Showing()) << "no name, no sign-in";
    // Continues after the three spaces typed above. The control byte, the two-byte accented letter
    // and the DEL are dropped. The literal is split because "\x01A" would be read as the single
    // escape \x1A.
    entry.Type(
        "\x01"
        "Ann\xc3\xa9 B\x7f");
    EXPECT_EQ(dialog.TypedName(), "   Ann B") << "printable ASCII only";
    // The field already holds 8 characters, so 24 of the 100 fit before the limit of 32.
    entry.Type(std::string(100, 'x'));
    EXPECT_EQ(dialog.TypedName().size(), 32u) << "at most a name's length";
    // The spaces at both ends go when the name is accepted, so "  Ann B " is stored as "Ann B".
    entry.Set("  Ann B ");
    entry.Submit();  // the Enter key
    EXPECT_FALSE(dialog.Showing());
    EXPECT_FALSE(entry.Active()) << "the field closes with the dialog";
    Frames(1);
    EXPECT_EQ(r.ok, true);
    EXPECT_EQ(Social::LocalUser().UserName(), "Ann B");
    EXPECT_EQ(Settings::Current().GetString(GameServicesPlatform::kNameKey), "Ann B");

    // Signing out leaves the stored name in the settings, so the next dialog shows it instead of
    // asking.
    platform.SignOut();
    Result again;
    Social::LocalUser().Authenticate(again.Callback());
    EXPECT_FALSE(dialog.AsksName()) << "asked once";
    EXPECT_EQ(dialog.PlayerName(), "Ann B");
    entry.Type("ignored");
    EXPECT_EQ(dialog.PlayerName(), "Ann B") << "typing goes nowhere without a field";
    dialog.SignIn();
    Frames(1);
    EXPECT_EQ(again.ok, true);
}

TEST_F(SocialTest, ThePlayerNameComesFromTheEnvironment) {
    struct Case {
        std::optional<std::string> user;
        std::optional<std::string> logname;
        std::string expected;
    };
    // USER comes before LOGNAME, and "Player" is the last resort. A value with nothing left after
    // cleaning counts as missing, which is why "\n\t" falls through to "bob". In the escape
    // sequence the ESC and BEL bytes are dropped and the printable rest stays; 100 letters are cut
    // to 32.
    const Case cases[] = {
        {"alice", "bob", "alice"},
        {std::nullopt, "bob", "bob"},
        {"", "bob", "bob"},
        {"\n\t", "bob", "bob"},
        {std::nullopt, std::nullopt, "Player"},
        {" ", "", "Player"},
        {"\x1b]0;pwned\x07", std::nullopt, "]0;pwned"},
        {std::string(100, 'n'), std::nullopt, std::string(32, 'n')},
    };
    for (const auto& c : cases) {
        // Scoped to one turn of the loop, so both variables are back to their earlier values
        // before the next case starts.
        EnvVar user("USER", c.user);
        EnvVar logname("LOGNAME", c.logname);
        EXPECT_EQ(GameServicesPlatform::PlayerNameFromEnvironment(), c.expected);
    }
}

TEST_F(SocialTest, ReportsNeedASignedInPlayerAndTheNetwork) {
    auto& platform = Activate();
    Result notSignedIn;
    Social::ReportScore(5, "board", notSignedIn.Callback());
    Frames(1);
    EXPECT_EQ(notSignedIn.ok, false);

    SignIn();
    rt.SetNetworkReachable(false);
    Result offline;
    Social::ReportScore(5, "board", offline.Callback());
    EXPECT_FALSE(offline.ok.has_value());
    Frames(1);
    EXPECT_EQ(offline.ok, false);
    // A refused score leaves no trace on the board or on disk; the file is expected once a report
    // has succeeded.
    EXPECT_TRUE(platform.Leaderboard().Entries("board").empty());
    EXPECT_FALSE(fs::exists(dir_ / "leaderboard.json"));

    rt.SetNetworkReachable(true);
    Result online;
    Social::ReportScore(5, "board", online.Callback());
    EXPECT_FALSE(online.ok.has_value());
    Frames(1);
    EXPECT_EQ(online.ok, true);
    EXPECT_EQ(platform.Leaderboard().Entries("board"), (std::vector<LocalLeaderboard::Entry>{{"tester", 5}}));
    EXPECT_TRUE(fs::exists(dir_ / "leaderboard.json"));
    // The "authenticate" entry comes from the SignIn helper, between the report refused for want
    // of a player and the one refused for want of a network.
    EXPECT_EQ(SocialTrace(),
              (TraceLines{{"report", false}, {"authenticate", true}, {"report", false}, {"report", true}}));
}

TEST_F(SocialTest, TheLeaderboardFlowShowsRankedRowsWithTheLocalPlayerMarked) {
    {
        // Writes the file through a separate leaderboard whose scope ends before the platform is
        // activated, so the rows checked below come from disk.
        LocalLeaderboard seed;
        seed.Open((dir_ / "leaderboard.json").string());
        seed.Report("board", "rival", 300);
        seed.Report("board", "tester", 50);
        seed.Report("board", "newbie", 10);
    }
    auto& platform = Activate();
    // Not signed in: no screen.
    Social::ShowLeaderboardUI();
    EXPECT_FALSE(platform.Screen().Showing());

    SignIn();
    Result report;
    Social::ReportScore(120, "board", report.Callback());
    Frames(1);
    ASSERT_EQ(report.ok, true);
    Social::ShowLeaderboardUI();
    ASSERT_TRUE(platform.Screen().Showing());
    // ShowLeaderboardUI takes no board name; the board just reported to is the one expected.
    EXPECT_EQ(platform.Screen().BoardId(), "board");
    // The new 120 replaces tester's seeded 50. It is still below 300 and above 10, so tester is
    // second, and the last field marks that row as the local player's.
    const std::vector<LeaderboardScreen::Row> expected = {
        {1, "rival", 300, false}, {2, "tester", 120, true}, {3, "newbie", 10, false}};
    EXPECT_EQ(platform.Screen().Rows(), expected);
    platform.Screen().Close();
    EXPECT_FALSE(platform.Screen().Showing());
    EXPECT_EQ(SocialTrace(),
              (TraceLines{
                  {"leaderboard", false}, {"authenticate", true}, {"report", true}, {"leaderboard", true}}));
}

TEST_F(SocialTest, TheLeaderboardFileFollowsTheSettingsDirectory) {
    // Activated directly rather than through the fixture's helper, which would set a data
    // directory and hide the fallback tested here.
    auto& platform = GameServicesPlatform::Activate();
    EXPECT_EQ(platform.LeaderboardPath(), "") << "in-memory settings, in-memory leaderboard";
    Settings::Open(dir_.string());
    EXPECT_EQ(fs::path(platform.LeaderboardPath()), dir_ / "leaderboard.json");
    GameServicesPlatform::SetDataDir((dir_ / "elsewhere").string());
    EXPECT_EQ(fs::path(platform.LeaderboardPath()), dir_ / "elsewhere" / "leaderboard.json");
    // An empty string removes the explicit directory, and the path follows the settings directory
    // again.
    GameServicesPlatform::SetDataDir("");
    EXPECT_EQ(fs::path(platform.LeaderboardPath()), dir_ / "leaderboard.json");
}

}  // namespace

namespace {

// The client's debug logging is its own: lines on stderr, never the game's debug log or trace.
TEST_F(SocialTest, DebugLoggingGoesToStderrAndNeverToTheGamesLog) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        GameServicesPlatform::Instance().Reset();
        trace.Clear();
        Activate();
        GameServicesPlatform::Instance().DebugLogEnabled = enabled;
        // Capture starts before the sign-in and ends before the checks, so the three logged
        // actions fall inside it and failure messages do not.
        testing::internal::CaptureStderr();
        SignIn();
        Social::ReportScore(7, "board", nullptr);
        Frames(1);
        Social::ShowLeaderboardUI();
        const std::string err = testing::internal::GetCapturedStderr();
        // The flag sits on the shared instance, so it is turned off again before the checks.
        GameServicesPlatform::Instance().DebugLogEnabled = false;
        // Checked with logging on and off: the client's lines must not reach the game's log in
        // either case.
        EXPECT_EQ(trace.Count("log"), 0) << "client lines in the game's debug log";
        if (enabled) {
            EXPECT_NE(err.find("[game services] signed in as tester\n"), std::string::npos) << err;
            EXPECT_NE(err.find("[game services] reported 7 to board\n"), std::string::npos) << err;
            EXPECT_NE(err.find("[game services] leaderboard board shown\n"), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

}  // namespace
