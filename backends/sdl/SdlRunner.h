#pragma once
// Runs an engine in a window: the window and its presenter, SDL input, SDL_mixer audio and
// the real clock capped at 60 frames a second (vsync where the driver has it, a sleep
// otherwise). Also the window-less screenshot run: the fixed clock, an offscreen software
// renderer, frame F written as a PNG — the same pixels on every run.

#include <functional>
#include <memory>
#include <string>

#include "backends/sdl/DesktopBackend.h"
#include "backends/sdl/OffscreenTarget.h"
#include "engine/input/EventInputSource.h"
#include "backends/sdl/SdlAudioDevice.h"
#include "backends/sdl/SdlInput.h"
#include "backends/sdl/SdlPresenter.h"
#include "backends/sdl/SdlSystem.h"
#include "backends/sdl/SdlWindow.h"
#include "backends/sdl/UiLayer.h"

namespace engine {
class Engine;
}

namespace engine::sdl {

class WindowRunner {
public:
    WindowRunner(Engine& engine, const WindowRunOptions& options);
    ~WindowRunner();  // unhooks everything from the engine
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    bool Ok() const { return m_window && m_window->Ok(); }

    // Steps until the window is closed or maxFrames ran; beforeStep(frame) runs first in
    // each frame (bots queue their input there). Returns the frames run.
    // stopAfter, when given, is asked after each frame and ends the run when true.
    int Run(const std::function<void(int)>& beforeStep = {}, const std::function<bool()>& stopAfter = {});

    SdlWindow& Window() { return *m_window; }
    SdlPresenter& Presenter() { return *m_presenter; }
    SdlInput& Input() { return *m_input; }
    SdlAudioDevice& Audio() { return *m_audio; }
    // Input that drives the game instead of the devices (a bot's queue, a replay); the
    // window still answers its keys and the close button. Null: the devices. Not owned.
    void SetGameInput(IInputSource* input);
    // Records what the devices deliver from now on, with each frame's time step; the
    // recording lives as long as the runner.
    const InputRecording& RecordDeviceInput();
    // Ends Run after the current frame, as the window's close button does.
    void RequestQuit() { m_quitRequested = true; }

private:
    Engine& m_engine;
    WindowRunOptions m_options;
    SdlSystem m_system;
    std::unique_ptr<SdlWindow> m_window;
    std::unique_ptr<SdlPresenter> m_presenter;
    std::unique_ptr<UiLayer> m_ui;  // after the presenter: it uses its text
    std::unique_ptr<SdlInput> m_input;
    std::unique_ptr<SdlAudioDevice> m_audio;
    IInputSource* m_gameInput = nullptr;
    std::unique_ptr<RecordingInput> m_recorder;
    int m_screenshots = 0;
    bool m_quitRequested = false;
};

// Steps the engine frames - 1 times without drawing, then draws frame `frames` offscreen
// and writes it. The engine's clock should be the fixed one. beforeStep as above; layers
// are added to the presenter for the drawn frame (the UI). False when nothing was written.
bool RunScreenshot(Engine& engine, const ScreenshotOptions& options, const std::function<void(int)>& beforeStep = {},
                   const std::function<void(SdlPresenter&)>& configure = {});

}  // namespace engine::sdl
