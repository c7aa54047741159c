#pragma once
// What the game asks of the SDL back end, declared without SDL's headers so that the game
// itself links none of SDL. The back end is built as two modules the game loads on demand:
// the desktop one (window, renderer, images, audio, rumble) only for a window or a
// screenshot, the text one (the window's font, for measuring) for headless runs, whose
// screens lay out exactly as the window's do. Builds that link the back end in (tests,
// benches) reach the same entry points directly.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Engine;
class IInputSource;
class InputRecording;
class ITextMeasurer;
}  // namespace engine

namespace calyx {
class IHaptic;
}

namespace engine::sdl {

struct WindowRunOptions {
    std::string contentDir;      // art under <content>/art, sounds under <content>
    // The game's parsed <content>/art/manifest.json; null: the back end reads it itself.
    std::shared_ptr<const nlohmann::json> artManifest;
    std::string settingsPath;    // window.json; empty: not remembered
    int width = 0, height = 0;   // 0: the remembered size
    int maxFrames = 0;           // 0: until the window is closed
    bool hidden = false;
    bool audio = true;
    // Keep the engine's own clock (a replay's fixed or recorded steps) instead of the real one.
    bool keepClock = false;
};

struct ScreenshotOptions {
    std::string contentDir;
    std::shared_ptr<const nlohmann::json> artManifest;  // as in WindowRunOptions
    std::string outputPath;
    int width = 1280, height = 720;
    int frames = 1;  // the frame written (1 = the first frame)
};

// An engine running in a window (see WindowRunner).
class IWindowRun {
public:
    virtual ~IWindowRun() = default;
    virtual bool Ok() const = 0;
    virtual int Run(const std::function<void(int)>& beforeStep, const std::function<bool()>& stopAfter) = 0;
    virtual bool IsFullscreen() const = 0;
    virtual void SetFullscreen(bool bOn) = 0;
    virtual void RequestQuit() = 0;
    virtual int FocusLosses() const = 0;
    virtual void SetGameInput(IInputSource* input) = 0;
    virtual const InputRecording& RecordDeviceInput() = 0;
};

class IDesktopBackend {
public:
    virtual std::unique_ptr<IWindowRun> OpenWindow(Engine& engine, const WindowRunOptions& options) const = 0;
    // Frame `frames` drawn offscreen and written as a PNG (see RunScreenshot).
    virtual bool Screenshot(Engine& engine, const ScreenshotOptions& options,
                            const std::function<void(int)>& beforeStep) const = 0;
    virtual bool ShowErrorBox(const std::string& title, const std::string& text) const = 0;
    virtual std::unique_ptr<calyx::IHaptic> MakeHaptic() const = 0;
    // <data directory>/window.json
    virtual std::string WindowSettingsPath() const = 0;

protected:
    ~IDesktopBackend() = default;
};

class ITextBackend {
public:
    // Measures with the window's font; null when the font can't be opened (logged).
    virtual std::unique_ptr<ITextMeasurer> MakeMeasurer() const = 0;

protected:
    ~ITextBackend() = default;
};

// Bumped whenever the interfaces above change, so a stale module is refused, not called.
constexpr int kBackendInterfaceVersion = 1;

}  // namespace engine::sdl

extern "C" {
// The modules' entry points: null when `version` is not the one they were built with.
const engine::sdl::IDesktopBackend* duskmere_desktop_backend(int version);
const engine::sdl::ITextBackend* duskmere_text_backend(int version);
}
