#pragma once
// What differs between the hosts the game runs on: a desktop process, WebAssembly under node (the
// headless test build) and a browser tab. Everything else in the engine is the same code on all.
#include <functional>
#include <memory>
#include <string>

namespace engine::platform {

// One pass of the application's loop. The host calls Frame until it returns false, then Finish once.
class FrameLoop {
public:
    virtual ~FrameLoop() = default;
    virtual bool Frame() = 0;
    // Tears the application down; returns its exit status.
    virtual int Finish() = 0;
};

// A process runs the loop to its end and returns Finish's status. A browser tab owns its own loop:
// the loop is handed to the page's animation frames, kept on the heap, and this returns 0 at once.
int RunFrameLoop(std::unique_ptr<FrameLoop> loop);

// True where presenting a frame already waits for the display (a browser's animation frames), so
// the engine must not wait on its own as well.
bool HostPacesFrames();

// Whether work may run on a thread beside the game's (a WebAssembly build has no threads).
bool HasThreads();

// True where the host may take the GPU's context away and give it back empty (a browser tab): the
// renderer then keeps each texture's pixels, to make it again.
bool RendererCanBeLost();

// Whether a window is better drawn by SDL's own software renderer, straight into the window, than
// through the GPU's API: where no GPU can be reached, that API would draw on the processor anyway
// (Mesa's llvmpipe: an LLVM compiler and a thread per core, about 95 MB resident) to make the same
// 2D picture the software renderer makes alone. SDL_RENDER_DRIVER, when set, decides instead.
bool PreferSoftwareWindow();

// Whether the host has a vibration motor to drive, and a short vibration of `ms` milliseconds on it.
bool CanVibrate();
void Vibrate(int ms);

// Where a share went: to the host's share sheet (which shows itself; a cancel there counts too),
// onto its clipboard, refused by the clipboard, or nowhere (the host has neither).
enum class ShareOutcome { Sheet, Copied, Refused, Nowhere };
// Passes a line of text on: the share sheet where the host has one, else the clipboard. `done`
// hears where it went, on the game's thread: at once on the desktop, once the browser has
// answered in a tab.
void Share(const std::string& text, std::function<void(ShareOutcome)> done);
// The origin ("https://host:port") of the page the game runs in, in a browser tab; empty elsewhere.
std::string PageOrigin();

// The TrueType files for the game's text, regular and bold; empty when the host has none.
void FontFiles(std::string* regular, std::string* bold);
// Why FontFile found nothing, for the message that says so.
std::string NoFontReason();
// The files FontFiles found last time, kept where the host keeps caches, while both are still
// regular files: a start can take them without waiting for a look-up (which may then run beside
// the game and keep its answer for the next start). False when none are kept or they are gone.
bool RememberedFontFiles(std::string* regular, std::string* bold);

// Where settings and the local leaderboard live when no directory is given. `note`, when given,
// receives a line for the player when the place is a fallback they would not expect.
std::string DefaultDataDir(std::string* note = nullptr);

// Called once a file under the data directory is complete (written and renamed into place), so a
// host whose file system is not durable by itself can store it.
void DataWritten();

// False where another instance of the game owns the stored data the host gave this one (a second
// browser tab on the page's storage): it may read that data but must not act on what it holds for
// later, such as runs waiting to be sent. A desktop process answers with its directory's lock.
bool OwnsStoredData();

// Plays the replay in `path` with the game's replay player, for the player to watch (`window`
// false: headless, to its end), while the game stays where it is: a process of its own on the
// desktop; a browser tab plays it in its place and comes back. False when it cannot be started.
bool WatchReplay(const std::string& path, bool window);

// Shows (or hides) the host's way to type into the field that is open (TextEntry), holding
// `value`: the desktop's text input, a text field over the page in a browser (whose typing comes
// back as the whole value).
void ShowTextField(bool show, const std::string& value);

}  // namespace engine::platform
