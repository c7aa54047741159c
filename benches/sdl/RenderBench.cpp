// Frames drawn by SDL's software renderer at 1920x1080.
//
// BM_BareGeometry1080p is the yardstick: 640 textured 64x64 quads from one texture in one
// SDL_RenderGeometry call. BM_RenderBusyFrame1080p draws a busy match: level 3's board
// (both rings, Bodrin, slots and paths) after two minutes of the greedy bot, its HUD, and
// a crowd of 300 enemies, 40 towers, 300 particles and a range disc on top. Its
// `ratioToBare` counter is the busy frame's CPU time over the bare frame's, both measured
// in the same iterations so that the load of a shared machine falls on both alike;
// `allocationsPerFrame` counts operator new calls during the busy frame's Draw.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "app/MatchSetup.h"
#include "benches/support/CountingAllocator.h"
#include "backends/sdl/OffscreenTarget.h"
#include "backends/sdl/SdlPresenter.h"
#include "backends/sdl/SdlSystem.h"
#include "backends/sdl/UiLayer.h"
#include "duskmere/BuildConfig.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/input/EventInputSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/bots/IBot.h"
#include "game/match/GameplayManager.h"


namespace {

using namespace engine;

constexpr int kWidth = 1920, kHeight = 1080;
// The reference quads are turned a little: SDL's software renderer copies axis-aligned
// quads as rectangles, which would measure its blitter instead of its triangles.
constexpr float kTurn = 0.5f;

std::string ArtDir() { return std::string(duskmere::build::kSourceContentDir) + "/art"; }

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// 640 quads of 64x64 pixels in a 32 x 20 grid over the screen, one texture, one call.
class BareGeometry {
public:
    explicit BareGeometry(SDL_Texture* texture) : m_texture(texture) {
        const SDL_Color white{255, 255, 255, 255};
        const float c = std::cos(kTurn), sn = std::sin(kTurn);
        for (int i = 0; i < 640; ++i) {
            const float x = 32 + static_cast<float>(i % 32) * 59.0f, y = 32 + static_cast<float>(i / 32) * 51.0f;
            const int base = static_cast<int>(m_vertices.size());
            const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const SDL_FPoint& t : uv) {
                const float dx = (t.x - 0.5f) * 64, dy = (t.y - 0.5f) * 64;
                m_vertices.push_back({{x + c * dx - sn * dy, y + sn * dx + c * dy}, white, t});
            }
            m_indices.insert(m_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    void Draw(SDL_Renderer* r) const {
        SDL_RenderGeometry(r, m_texture, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                           static_cast<int>(m_indices.size()));
    }

private:
    SDL_Texture* m_texture;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
};

const char* kBareSprite = "enemies/HalfStep/walk_0";

void BM_BareGeometry1080p(benchmark::State& state) {
    sdl::SdlSystem system;
    sdl::OffscreenTarget target(kWidth, kHeight);
    sdl::TextureCache textures(target.Renderer(), sdl::ArtCatalogue(ArtDir()));
    textures.Catalogue().LoadManifest();
    BareGeometry bare(textures.Get(kBareSprite).texture);
    for (auto _ : state) bare.Draw(target.Renderer());
}
BENCHMARK(BM_BareGeometry1080p)->Unit(benchmark::kMillisecond);

void AddCrowd(Engine& e) {
    const char* kinds[] = {"enemies/HalfStep/walk_0", "enemies/BigFoot/walk_0", "enemies/AngryBird/walk_0"};
    for (int i = 0; i < 300; ++i) {
        GameObject* go = e.CreateGameObject("Crowd Enemy");
        float a = static_cast<float>(i) * 0.37f, r = 1.0f + static_cast<float>(i % 45) * 0.1f;
        go->GetTransform()->SetPosition({r * std::cos(a), r * std::sin(a), 0});
        auto* s = go->AddComponent<SpriteRenderer>();
        s->SetSprite(MakeSprite(kinds[i % 3]));
        s->SetFlipX(i % 2 == 0);
        s->SetSortingLayer(10);
        s->SetSortingOrder(i % 5);
    }
    for (int i = 0; i < 40; ++i) {
        GameObject* go = e.CreateGameObject("Crowd Tower");
        float a = static_cast<float>(i) * 2 * kPi / 40, r = i % 2 ? 2.2f : 4.5f;
        go->GetTransform()->SetPosition({r * std::cos(a), r * std::sin(a), 0});
        go->GetTransform()->SetLocalEulerAngles({0, 0, a * kRad2Deg});
        auto* s = go->AddComponent<SpriteRenderer>();
        s->SetSprite(MakeSprite("towers/Base/level_" + std::to_string(i % 3)));
        s->SetSortingLayer(10);
    }
    GameObject* disc = e.CreateGameObject("Crowd Range");
    disc->GetTransform()->SetLocalScale({5, 5, 1});
    auto* m = disc->AddComponent<MeshRenderer>();
    m->SetMesh(Mesh::Disc());
    m->SetColor({0.4f, 0.8f, 1, 0.2f});
    m->SetSortingLayer(10);
    GameObject* fx = e.CreateGameObject("Crowd Sparks");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->SetSeed(1);
    ps->SetRateOverTime(0);
    ps->AddBurst(0, 300);
    ps->SetLoop(false);
    ps->SetStartLifetime(1000.0f);
    ps->SetStartSpeed({0.5f, 3});
    ps->SetStartSize({0.05f, 0.2f});
    ps->SetRandomDirection(true);
    fx->AddComponent<ParticleSystemRenderer>()->SetSortingLayer(40);
    ps->Play();
}

// Level 3 after two minutes of the greedy bot, with the crowd added.
class BusyMatch {
public:
    bool Prepare() {
        m_dir = std::filesystem::temp_directory_path() / ("duskmere-render-bench-" + std::to_string(::getpid()));
        duskmere::app::Options o;
        o.dataDir = m_dir.string();
        o.contentDir = duskmere::build::kSourceContentDir;
        o.seed = 1;
        m_engine = std::make_unique<Engine>(std::make_unique<FixedClock>(1.0f / 60.0f));
        m_engine->Random().Seed(o.seed);
        m_engine->SetInputSource(&m_input);
        m_engine->Screen().SetSize(kWidth, kHeight);
        std::ostringstream err;
        if (duskmere::app::PrepareMatch(o, 3, *m_engine, err, m_prepared) != 0) return false;
        m_bot = duskmere::MakeBot("greedy");
        duskmere::GameplayManager* match = m_prepared.match.Get();
        for (int i = 0; i < 600 && match->IsLoading(); ++i) m_engine->Step();
        if (!duskmere::app::StartThroughStartScreen(*m_engine, *match)) return false;
        for (int frame = 0; frame < 120 * 60 && m_prepared.match; ++frame) {
            duskmere::BotContext context{*m_engine, *match, m_input, frame};
            m_bot->Step(context);
            m_engine->Step();
        }
        if (!m_prepared.match) return false;
        AddCrowd(*m_engine);
        for (int i = 0; i < 10; ++i) m_engine->Step();
        return true;
    }
    Engine& E() { return *m_engine; }
    ~BusyMatch() {
        if (m_engine) m_engine->SetInputSource(nullptr);
        m_engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

private:
    std::filesystem::path m_dir;
    QueuedInput m_input;
    std::unique_ptr<Engine> m_engine;
    duskmere::app::PreparedMatch m_prepared;
    std::unique_ptr<duskmere::IBot> m_bot;
};

// Where the busy frame is drawn: the software renderer's memory surface, or, with
// DUSKMERE_BENCH_RENDERER=opengl (say) and a display, a hidden window of that driver, to
// compare a GPU renderer before and after a change.
class BenchTarget {
public:
    BenchTarget() {
        const char* driver = std::getenv("DUSKMERE_BENCH_RENDERER");
        if (!driver || !*driver) {
            m_offscreen = std::make_unique<sdl::OffscreenTarget>(kWidth, kHeight);
            return;
        }
        m_video = std::make_unique<sdl::SdlSystem>(sdl::SdlSystem::kVideo);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        m_window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        if (m_window) m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    }
    ~BenchTarget() {
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_window) SDL_DestroyWindow(m_window);
    }
    SDL_Renderer* Renderer() const { return m_offscreen ? m_offscreen->Renderer() : m_renderer; }
    // Waits until the frame is drawn (a GPU works behind the calls).
    void Finish() const {
        if (m_offscreen) return;
        Uint32 pixel;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(m_renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }

private:
    std::unique_ptr<sdl::OffscreenTarget> m_offscreen;
    std::unique_ptr<sdl::SdlSystem> m_video;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
};

void BM_RenderBusyFrame1080p(benchmark::State& state) {
    sdl::SdlSystem system;
    BusyMatch match;
    if (!match.Prepare()) {
        state.SkipWithError("level 3 did not load or start");
        return;
    }
    Engine& e = match.E();
    BenchTarget target;
    if (!target.Renderer()) {
        state.SkipWithError("no renderer of DUSKMERE_BENCH_RENDERER");
        return;
    }
    sdl::SdlPresenter presenter(target.Renderer(), sdl::ArtCatalogue(ArtDir()));
    presenter.Textures().Catalogue().LoadManifest();
    presenter.SetPresentToScreen(false);
    sdl::UiLayer ui(e, presenter.Text());
    presenter.AddLayer(&ui);
    BareGeometry bare(presenter.Textures().Get(kBareSprite).texture);
    presenter.Draw(e);  // textures load outside the timing
    presenter.Draw(e);  // the board is kept from here on
    double busySeconds = 0, bareSeconds = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        double t0 = ThreadSeconds();
        const std::uint64_t before = duskmere::bench::Allocations();
        presenter.Draw(e);
        allocations += duskmere::bench::Allocations() - before;
        target.Finish();
        double t1 = ThreadSeconds();
        state.PauseTiming();
        bare.Draw(target.Renderer());
        target.Finish();
        bareSeconds += ThreadSeconds() - t1;
        busySeconds += t1 - t0;
        state.ResumeTiming();
    }
    state.counters["drawn"] = presenter.LastStats().drawn;
    state.counters["drawCalls"] = presenter.LastStats().drawCalls;
    state.counters["ratioToBare"] = bareSeconds > 0 ? busySeconds / bareSeconds : 0;
    state.counters["allocationsPerFrame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    presenter.RemoveLayer(&ui);
}
BENCHMARK(BM_RenderBusyFrame1080p)->Unit(benchmark::kMillisecond);

}  // namespace
