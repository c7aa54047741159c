#include "app/BackendModules.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace duskmere::app {
namespace {

namespace fs = std::filesystem;

const engine::sdl::IDesktopBackend* g_linkedDesktop = nullptr;
const engine::sdl::ITextBackend* g_linkedText = nullptr;

// One module, loaded once and kept for the life of the process (its code may still be
// on the stack of objects that outlive any scope here).
template <typename Interface>
struct Module {
    std::once_flag once;
    const Interface* entry = nullptr;
    std::string error;
};

// The module's path beside the executable, or empty with `error` saying why there is none.
std::string PathBesideExecutable(const char* file, std::string& error) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        error = "can't tell where the executable is (/proc/self/exe: " + ec.message() + ")";
        return {};
    }
    return (exe.parent_path() / file).string();
}

constexpr const char* kTextModule = "duskmere-text.so";

template <typename Interface>
const Interface* Load(Module<Interface>& module, const char* file, const char* symbol, std::string& error) {
    std::call_once(module.once, [&] {
        std::error_code ec;
        const std::string path = PathBesideExecutable(file, module.error);
        if (path.empty()) return;
        void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            module.error = "can't load the back end " + path + ": " + (why ? why : "unknown error") +
                           (fs::exists(path, ec) ? "" : " (it belongs beside the executable; rebuild or reinstall)");
            return;
        }
        using Entry = const Interface* (*)(int);
        auto fn = reinterpret_cast<Entry>(dlsym(handle, symbol));
        module.entry = fn ? fn(engine::sdl::kBackendInterfaceVersion) : nullptr;
        if (!module.entry) module.error = "the back end " + path + " was built for another version of the game";
    });
    error = module.error;
    return module.entry;
}

}  // namespace

const engine::sdl::IDesktopBackend* DesktopBackend(std::string& error) {
    if (g_linkedDesktop) return g_linkedDesktop;
    static Module<engine::sdl::IDesktopBackend> module;
    return Load(module, "duskmere-sdl.so", "duskmere_desktop_backend", error);
}

const engine::sdl::ITextBackend* TextBackend(std::string& error) {
    if (g_linkedText) return g_linkedText;
    static Module<engine::sdl::ITextBackend> module;
    return Load(module, kTextModule, "duskmere_text_backend", error);
}

bool TextBackendPresent(std::string& error) {
    if (g_linkedText) return true;
    const std::string path = PathBesideExecutable(kTextModule, error);
    if (path.empty()) return false;
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return true;
    error = "can't load the back end " + path + ": no such file (it belongs beside the executable; rebuild or reinstall)";
    return false;
}

void UseLinkedBackends(const engine::sdl::IDesktopBackend* desktop, const engine::sdl::ITextBackend* text) {
    g_linkedDesktop = desktop;
    g_linkedText = text;
}

}  // namespace duskmere::app
