/*
 * Drives an engine from a desktop window, or offscreen for a single picture. WindowRunner's
 * constructor builds the window, presenter, UI layer, input and audio and plugs them into the
 * engine; Run then steps the engine until something asks it to stop, and the destructor unplugs
 * them. A game input or a recorder can take the device input's place as the engine's source.
 * RunScreenshot borrows the engine's presenter slot for its last step and then gives it back.
 */
#include "backends/sdl/SdlRunner.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/platform/DataDirectory.h"

namespace engine::sdl {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// Milliseconds since the process started (Linux), or -1 where that can't be told.
double MillisecondsSinceStart() {
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1;
    char buf[1024];
    std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    // Field 22 (start time in clock ticks since boot) follows the command name's ')'.
    const char* p = std::strrchr(buf, ')');
    // Starting from the last ')' keeps spaces or brackets inside the command name from shifting
    // the count. Each pass moves p to the space before the next field: the first reaches field 3,
    // the twentieth field 22. A short line makes p null and ends the loop.
    for (int field = 2; p && field < 22; ++field) p = std::strchr(p + 1, ' ');
    if (!p) return -1;
    const double startTicks = std::strtod(p + 1, nullptr);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
    // Both times count from boot, suspend included. At 100 ticks a second, a start at tick 12345
    // is 123450 ms, so a clock reading of 123500 ms gives 50.
    return nowMs - startTicks * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

ArtCatalogue Art(const std::string& contentDir, const std::shared_ptr<const nlohmann::json>& manifest) {
    ArtCatalogue art(contentDir.empty() ? std::string("art") : contentDir + "/art");
    if (manifest)
        art.ReadManifest(*manifest, art.Directory() + "/manifest.json");
    else
        art.LoadManifest();
    return art;
}

}  // namespace

WindowRunner::WindowRunner(Engine& engine, const WindowRunOptions& options)
    : m_engine(engine), m_options(options),
      m_system(SdlSystem::kVideo | SdlSystem::kControllers | (options.audio ? SdlSystem::kAudio : 0u)) {
    SdlWindow::Options w;
    w.settingsPath = options.settingsPath;
    w.width = options.width;
    w.height = options.height;
    w.hidden = options.hidden;
    m_window = std::make_unique<SdlWindow>(w);
    // Without a window the remaining members stay null and the engine is left untouched; Run then
    // returns 0, and the destructor tests each pointer before using it.
    if (!m_window->Ok()) return;
    m_presenter = std::make_unique<SdlPresenter>(m_window->Renderer(), Art(options.contentDir, options.artManifest), m_window->DpiScale());
    // Rasterised art is kept between runs, and art not kept yet is rasterised on a worker:
    // no frame waits on an SVG.
    m_presenter->Textures().SetRasterCache(RasterCache(DataDirectory::Path() + "/cache/art"));
    m_presenter->Textures().SetBackgroundLoading(true);
    m_ui = std::make_unique<UiLayer>(engine, m_presenter->Text());
    m_presenter->AddLayer(m_ui.get());
    m_input = std::make_unique<SdlInput>(m_window.get());
    m_input->SetKeyHook([this](SDL_Scancode s) {
        if (s != SDL_SCANCODE_F12) return;
        std::string path = fmt::format("{}/screenshot-{}.png", DataDirectory::Path(), ++m_screenshots);
        if (SaveRendererPng(m_window->Renderer(), path)) Log::Message("WindowRunner - Screenshot(). Wrote {}", path);
    });
    m_audio = std::make_unique<SdlAudioDevice>(options.contentDir);
    // If the device is not wanted or does not open, the engine keeps the audio device it had.
    if (options.audio && m_audio->Open()) AudioSystem::Of(engine).SetDevice(m_audio.get());
    m_window->UpdateScreen(engine);
    engine.SetInputSource(m_input.get());
    engine.SetPresenter(m_presenter.get());
}

WindowRunner::~WindowRunner() {
    // Each hook is cleared only if it still points at this runner's object, so one installed by
    // other code since then survives. This must happen here, before the members are destroyed and
    // the engine's pointers dangle.
    if (m_input && m_engine.InputSource() == m_input.get()) m_engine.SetInputSource(nullptr);
    if (m_gameInput && m_engine.InputSource() == m_gameInput) m_engine.SetInputSource(nullptr);
    if (m_recorder && m_engine.InputSource() == m_recorder.get()) m_engine.SetInputSource(nullptr);
    if (m_presenter && m_engine.Presenter() == m_presenter.get()) m_engine.SetPresenter(nullptr);
    if (AudioSystem* a = AudioSystem::Find(m_engine); a && m_audio && &a->Device() == m_audio.get()) {
        // Voices still playing stop with the device; the engine falls back to silence.
        a->SetDevice(nullptr);
    }
}

void WindowRunner::SetGameInput(IInputSource* input) {
    if (!Ok()) return;
    m_gameInput = input;
    m_engine.SetInputSource(input ? input : m_input.get());
}

const InputRecording& WindowRunner::RecordDeviceInput() {
    if (!m_recorder && m_input) {
        m_recorder = std::make_unique<RecordingInput>(*m_input);
        m_recorder->SetRecordDeltas(true);
        // A game input keeps its place as the engine's source; the recorder wraps the device input
        // and takes over only when none is set.
        if (Ok() && !m_gameInput) m_engine.SetInputSource(m_recorder.get());
    }
    static const InputRecording kNone;
    return m_recorder ? m_recorder->Recording() : kNone;
}

int WindowRunner::Run(const std::function<void(int)>& beforeStep, const std::function<bool()>& stopAfter) {
    if (!Ok()) return 0;
    // With vsync the present waits for the screen; without it the clock sleeps.
    if (!m_options.keepClock)
        m_engine.SetClock(std::make_unique<RealClock>(0.1f, m_window->NeedsFramePacing() ? kFrameSeconds : 0.0f));
    int frames = 0;
    // A maxFrames of zero or less means no limit.
    while (!m_input->QuitRequested() && !m_quitRequested && (m_options.maxFrames <= 0 || frames < m_options.maxFrames)) {
        float scale = m_window->DpiScale();
        if (scale != m_presenter->DpiScale()) m_presenter->SetDpiScale(scale);
        if (m_gameInput) {
            // While a game input is set the engine does not poll SdlInput, so SDL's queue is
            // drained here to keep resizes and the close button working.
            m_input->PumpWindowOnly();
            m_window->UpdateScreen(m_engine);
        }
        if (beforeStep) beforeStep(frames);
        m_engine.Step();
        // The count goes up after the step, so beforeStep sees 0 for the first frame, and a frame
        // that stopAfter ends on is still counted.
        if (++frames == 1) Log::Debug("WindowRunner - Run(). First frame shown {:.0f} ms after start", MillisecondsSinceStart());
        if (stopAfter && stopAfter()) break;
    }
    return frames;
}

bool RunScreenshot(Engine& engine, const ScreenshotOptions& options, const std::function<void(int)>& beforeStep,
                   const std::function<void(SdlPresenter&)>& configure) {
    SdlSystem system;
    OffscreenTarget target(options.width, options.height);
    if (!target.Ok()) return false;
    SdlPresenter presenter(target.Renderer(), Art(options.contentDir, options.artManifest), 1.0f);
    presenter.SetPresentToScreen(false);
    UiLayer ui(engine, presenter.Text());
    presenter.AddLayer(&ui);
    if (configure) configure(presenter);
    // Undrawn frames never reach Draw, which would set this size, so it is set up front for the
    // game to see from the first step.
    engine.Screen().SetSize(options.width, options.height);
    IPresenter* previous = engine.Presenter();
    int frames = std::max(options.frames, 1);
    engine.SetPresenter(nullptr);
    for (int i = 0; i < frames; ++i) {
        // With frames = 3, steps 0 and 1 run without a presenter and step 2 draws; a request below
        // 1 still runs and draws one frame.
        if (i == frames - 1) engine.SetPresenter(&presenter);
        if (beforeStep) beforeStep(i);
        engine.Step();
    }
    // The local presenter dies on return, so the engine must let go of it first.
    engine.SetPresenter(previous);
    return target.SavePng(options.outputPath);
}

}  // namespace engine::sdl
