// Headless screenshots show the stand-in clients' overlays: the full-screen ad over a white game
// screen, the banner strip, the sign-in dialog and the leaderboard with the local player's row.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/ads/BannerView.hpp"
#include "engine/ads/RewardBasedVideoAd.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/PngImage.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/social/GameServicesPlatform.hpp"
#include "engine/social/Social.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIManager.hpp"
#include "engine/ui/UISystem.hpp"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Plain ints leave room for the -1 marker of a point off the picture, and print as numbers in
// failure messages.
struct Rgb {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// The tolerance holds for each channel by itself and includes its limit: against {41, 46, 61},
// {45, 42, 61} is near and {46, 46, 61} is not.
bool Near(Rgb a, Rgb b, int tolerance = 4) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A screenshot read back from its PNG file.
class Shot {
public:
    // A file that does not load leaves image_ empty. At() reads it without checking, so Ok() has
    // to be true before a pixel is asked for.
    explicit Shot(const std::string& path) : image_(engine::PngImage::Load(path)) {}
    bool Ok() const { return image_.has_value(); }
    // Fractions of a pixel are cut off, not rounded. A point outside the picture gives {-1, -1,
    // -1}, which is near none of the colours the tests expect.
    Rgb At(float fx, float fy) const {
        const int x = static_cast<int>(fx), y = static_cast<int>(fy);
        if (!image_->Contains(x, y)) return {-1, -1, -1};
        const engine::PngImage::Pixel v = image_->At(x, y);
        return {v.r, v.g, v.b};
    }

private:
    std::optional<engine::PngImage> image_;
};

// A headless 540x960 game with one white canvas, on which each test opens overlays and reads
// colours back from PNG files. The game services platform is a singleton that outlives a test, so
// it is reset both before and after. The tests close overlays or sign in by direct calls, so no
// input is injected.
class OverlayScreenshot : public ::testing::Test {
protected:
    // Text is drawn but not checked here (its fonts open as it is first drawn); the panels are.
    OverlayScreenshot() : renderer({true, 540, 960}) {
        GameServicesPlatform::Instance().Reset();
        GameServicesPlatform::Activate();
        input.SetPollSdl(false);
        rt.AddSystem(&input);
        rt.AddSystem(&ui);
        rt.AddSystem(&renderer);
        // The game beneath: a white screen.
        SceneObject* game = rt.CreateObject("Game");
        game->AddComponent<Canvas>();
        SceneObject* white = rt.CreateObject("White");
        white->GetTransform().SetParent(&game->GetTransform(), false);
        // Anchored to both corners with no offsets, so the white image fills the whole canvas and
        // any uncovered point reads as white.
        white->AddComponent<RectTransform>()->Stretch({0, 0}, {1, 1}, {0, 0}, {0, 0});
        white->AddComponent<Image>()->color = {1, 1, 1, 1};

        // mkdtemp replaces the X's in place, so it needs this writable string. If it fails, dir_
        // stays empty: the tests assert on that and the destructor then deletes nothing.
        std::string pattern = (fs::temp_directory_path() / "overlay-shot-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        // Copied before setenv, which may invalidate the pointer from getenv. An unset USER stays
        // nullopt, so the destructor can unset it again instead of leaving it empty.
        if (const char* old = std::getenv("USER")) oldUser_ = old;
        ::setenv("USER", "shooter", 1);
    }
    ~OverlayScreenshot() override {
        Social::SetActivePlatform(nullptr);
        GameServicesPlatform::Instance().Reset();
        // The scene objects go while the UI, input and renderer still exist: members are destroyed
        // in reverse order, so rt would otherwise be the last to go.
        rt.Scenes().UnloadAll();
        if (!dir_.empty()) fs::remove_all(dir_);
        if (oldUser_) {
            ::setenv("USER", oldUser_->c_str(), 1);
        } else {
            ::unsetenv("USER");
        }
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt.RunFrame(Runtime::kFixedDelta);
    }
    // Waits on the runtime's own clock, so it ends only if that clock advances. The 1e-9 keeps
    // rounding in the summed frame times from costing an extra frame.
    void RunSeconds(double s) {
        const double end = rt.Time() + s;
        while (rt.Time() + 1e-9 < end) Frames();
    }
    // The picture goes through a file, so the checks see what was really saved. A second shot of
    // the same name in one test would replace the first.
    std::unique_ptr<Shot> Screenshot(const std::string& name) {
        const std::string path = (fs::path(dir_) / (name + ".png")).string();
        EXPECT_TRUE(renderer.SaveScreenshot(path));
        return std::make_unique<Shot>(path);
    }
    // A point of a UI object, as fractions of its screen rect from its top-left corner.
    Vec2 PointIn(const std::string& name, float fx, float fy) {
        SceneObject* obj = rt.Find(name);
        EXPECT_NE(obj, nullptr) << name;
        // ASSERT_ macros need a void function, so a missing object is recorded and a point off the
        // picture is returned. The fractions may leave 0 to 1 to reach a neighbour of the object.
        if (!obj) return {-1, -1};
        auto rect = obj->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_TRUE(rect.has_value()) << name;
        if (!rect) return {-1, -1};
        return {rect->x + fx * rect->w, rect->y + fy * rect->h};
    }
    Rgb At(const Shot& shot, Vec2 p) { return shot.At(p.x, p.y); }

    Runtime rt;
    Renderer renderer;
    Input input;
    UISystem ui;
    std::string dir_;
    std::optional<std::string> oldUser_;
};

const Rgb kWhite{255, 255, 255};

TEST_F(OverlayScreenshot, TheAdScreenCoversTheGameAndTheBannerSitsAtTheBottom) {
    ASSERT_TRUE(renderer.Ok());
    ASSERT_FALSE(dir_.empty());
    BannerView banner("unit", AdSize::SmartBanner, AdPosition::Bottom);
    banner.LoadAd(AdRequest::Builder().Build());
    banner.Show();
    RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
    video.LoadAd(AdRequest::Builder().Build(), "unit");
    // One wait serves both requests, the banner's and the video's; the extra 0.1 seconds puts it
    // clearly past the fill time.
    RunSeconds(AdNetwork::kFillSeconds + 0.1);

    auto before = Screenshot("banner");
    ASSERT_TRUE(before->Ok());
    EXPECT_TRUE(Near(before->At(270, 300), kWhite)) << before->At(270, 300);
    EXPECT_TRUE(Near(At(*before, PointIn("AdBannerStrip", 0.02f, 0.5f)), {41, 46, 61}))
        << "the banner strip: " << At(*before, PointIn("AdBannerStrip", 0.02f, 0.5f));
    // Row 880 is 80 pixels above the bottom edge, so the strip has to end below it.
    EXPECT_TRUE(Near(before->At(10, 960 - 80), kWhite)) << "the strip is no higher than its height";

    video.Show();
    Frames();
    auto shot = Screenshot("rewarded");
    ASSERT_TRUE(shot->Ok());
    // The shade over everything, the card in the middle, the close button at the top right.
    for (Vec2 p : {Vec2{5, 5}, Vec2{10, 480}, Vec2{530, 900}, Vec2{270, 950}}) {
        // White sums to 765, so little of it may come through. The last point is near the bottom,
        // where the banner sits: its bare colour {41, 46, 61} sums to 148 and would fail as well.
        const Rgb c = At(*shot, p);
        EXPECT_LT(c.r + c.g + c.b, 120) << "the game shows through at " << p.x << "," << p.y << ": " << c;
    }
    EXPECT_TRUE(Near(At(*shot, PointIn("AdCard", 0.5f, 0.8f)), {41, 46, 61}))
        << "the card: " << At(*shot, PointIn("AdCard", 0.5f, 0.8f));
    EXPECT_TRUE(Near(At(*shot, PointIn("AdCloseButton", 0.12f, 0.5f)), {89, 89, 102}))
        << "the close button: " << At(*shot, PointIn("AdCloseButton", 0.12f, 0.5f));

    AdOverlay::Get().Close();
    Frames();
    auto after = Screenshot("closed");
    // The same point was white before the ad opened, so the white here means the game is visible
    // again.
    EXPECT_TRUE(Near(after->At(270, 300), kWhite)) << "the ad screen stayed after its close";
}

TEST_F(OverlayScreenshot, TheSignInDialogAndTheLeaderboardScreenDrawOverTheGame) {
    ASSERT_TRUE(renderer.Ok());
    ASSERT_FALSE(dir_.empty());
    Social::LocalUser().Authenticate(nullptr);
    Frames();
    auto dialog = Screenshot("signin");
    ASSERT_TRUE(dialog->Ok());
    EXPECT_TRUE(Near(At(*dialog, PointIn("SignInCard", 0.5f, 0.6f)), {33, 38, 51}))
        << "the dialog card: " << At(*dialog, PointIn("SignInCard", 0.5f, 0.6f));
    EXPECT_TRUE(Near(At(*dialog, PointIn("SignInButton", 0.06f, 0.5f)), {51, 158, 87}))
        << "SignInButton: " << At(*dialog, PointIn("SignInButton", 0.06f, 0.5f));
    const Rgb shade = dialog->At(10, 10);
    // The limit is looser than the 120 used for the ad: the game behind the dialog has to be
    // dimmed, not hidden.
    EXPECT_LT(shade.r + shade.g + shade.b, 200) << "the game is not dimmed: " << shade;
    // Has to come before the leaderboard, which is shown only to a signed-in player.
    GameServicesPlatform::Instance().Dialog().SignIn();
    Frames();

    // The rival's 900 beats the local 40, which puts the rival's row directly above the local one
    // for the check below.
    GameServicesPlatform::Instance().Leaderboard().Report("board", "rival", 900);
    Social::ReportScore(40, "board", nullptr);
    Frames();
    Social::ShowLeaderboardUI();
    Frames();
    auto board = Screenshot("leaderboard");
    ASSERT_TRUE(board->Ok());
    const Rgb card = At(*board, PointIn("LeaderboardCard", 0.5f, 0.6f));
    EXPECT_TRUE(Near(card, {33, 38, 51})) << "the card: " << card;
    // The local player's row is tinted; the rival's row above it is plain card.
    const Rgb local = At(*board, PointIn("LeaderboardLocalRow", 0.005f, 0.5f));
    // Plain card {33, 38, 51} gives 33 - 51 = -18, so only a clearly warmer tint passes.
    EXPECT_GT(local.r - local.b, 40) << "the local row is not highlighted: " << local;
    // A height of -0.5 is half a row above the local row's top edge, inside the row before it.
    const Vec2 rivalRow = PointIn("LeaderboardLocalRow", 0.005f, -0.5f);
    EXPECT_TRUE(Near(At(*board, rivalRow), {33, 38, 51})) << "the rival's row: " << At(*board, rivalRow);
}

}  // namespace
