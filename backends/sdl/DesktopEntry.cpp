#include "backends/sdl/ControllerHaptic.h"
#include "backends/sdl/DesktopBackend.h"
#include "backends/sdl/SdlRunner.h"
#include "backends/sdl/SdlSystem.h"
#include "backends/sdl/WindowSettings.h"

namespace engine::sdl {
namespace {

class SdlWindowRun : public IWindowRun {
public:
    SdlWindowRun(Engine& engine, const WindowRunOptions& options) : m_runner(engine, options) {}
    bool Ok() const override { return m_runner.Ok(); }
    int Run(const std::function<void(int)>& beforeStep, const std::function<bool()>& stopAfter) override {
        return m_runner.Run(beforeStep, stopAfter);
    }
    bool IsFullscreen() const override { return m_runner.Ok() && m_runner.Window().IsFullscreen(); }
    void SetFullscreen(bool bOn) override {
        if (m_runner.Ok() && bOn != m_runner.Window().IsFullscreen()) m_runner.Window().ToggleFullscreen();
    }
    void RequestQuit() override { m_runner.RequestQuit(); }
    int FocusLosses() const override { return m_runner.Ok() ? m_runner.Input().FocusLosses() : 0; }
    void SetGameInput(IInputSource* input) override { m_runner.SetGameInput(input); }
    const InputRecording& RecordDeviceInput() override { return m_runner.RecordDeviceInput(); }

private:
    mutable WindowRunner m_runner;
};

class SdlDesktop final : public IDesktopBackend {
public:
    std::unique_ptr<IWindowRun> OpenWindow(Engine& engine, const WindowRunOptions& options) const override {
        return std::make_unique<SdlWindowRun>(engine, options);
    }
    bool Screenshot(Engine& engine, const ScreenshotOptions& options,
                    const std::function<void(int)>& beforeStep) const override {
        return RunScreenshot(engine, options, beforeStep);
    }
    bool ShowErrorBox(const std::string& title, const std::string& text) const override {
        return engine::sdl::ShowErrorBox(title, text);
    }
    std::unique_ptr<calyx::IHaptic> MakeHaptic() const override { return std::make_unique<ControllerHaptic>(); }
    std::string WindowSettingsPath() const override { return WindowSettings::DefaultPath(); }
};

}  // namespace
}  // namespace engine::sdl

extern "C" const engine::sdl::IDesktopBackend* duskmere_desktop_backend(int version) {
    static const engine::sdl::SdlDesktop kDesktop;
    return version == engine::sdl::kBackendInterfaceVersion ? &kDesktop : nullptr;
}
