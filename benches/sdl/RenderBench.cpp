// One frame of a busy match drawn by the software renderer at 1920x1080: 300 enemies,
// 40 towers, 300 particles and a range disc, through the main camera.

#include <benchmark/benchmark.h>

#include <string>

#include "backends/sdl/OffscreenTarget.h"
#include "backends/sdl/SdlPresenter.h"
#include "backends/sdl/SdlSystem.h"
#include "duskmere/BuildConfig.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

void BuildMatch(Engine& e) {
    GameObject* cam = e.CreateGameObject("Main Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->GetTransform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->SetOrthographicSize(6);
    const char* kinds[] = {"enemies/HalfStep/walk_0", "enemies/BigFoot/walk_0", "enemies/AngryBird/walk_0"};
    for (int i = 0; i < 300; ++i) {
        GameObject* go = e.CreateGameObject("Enemy");
        float a = static_cast<float>(i) * 0.37f, r = 1.0f + static_cast<float>(i % 45) * 0.1f;
        go->GetTransform()->SetPosition({r * std::cos(a), r * std::sin(a), 0});
        auto* s = go->AddComponent<SpriteRenderer>();
        s->SetSprite(MakeSprite(kinds[i % 3]));
        s->SetFlipX(i % 2 == 0);
        s->SetSortingOrder(i % 5);
    }
    for (int i = 0; i < 40; ++i) {
        GameObject* go = e.CreateGameObject("Tower");
        float a = static_cast<float>(i) * 2 * kPi / 40, r = i % 2 ? 2.2f : 4.5f;
        go->GetTransform()->SetPosition({r * std::cos(a), r * std::sin(a), 0});
        go->GetTransform()->SetLocalEulerAngles({0, 0, a * kRad2Deg});
        go->AddComponent<SpriteRenderer>()->SetSprite(MakeSprite("towers/Base/level_" + std::to_string(i % 3)));
    }
    GameObject* disc = e.CreateGameObject("Range");
    disc->GetTransform()->SetLocalScale({5, 5, 1});
    auto* m = disc->AddComponent<MeshRenderer>();
    m->SetMesh(Mesh::Disc());
    m->SetColor({0.4f, 0.8f, 1, 0.2f});
    GameObject* fx = e.CreateGameObject("Sparks");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->SetSeed(1);
    ps->SetRateOverTime(0);
    ps->AddBurst(0, 300);
    ps->SetLoop(false);
    ps->SetStartLifetime(100.0f);
    ps->SetStartSpeed({0.5f, 3});
    ps->SetStartSize({0.05f, 0.2f});
    ps->SetRandomDirection(true);
    ps->Play();
    e.Run(30);
}

void BM_RenderBusyFrame1080p(benchmark::State& state) {
    sdl::SdlSystem system;
    Engine e;
    BuildMatch(e);
    sdl::OffscreenTarget target(1920, 1080);
    sdl::SdlPresenter presenter(target.Renderer(), sdl::ArtCatalogue(std::string(duskmere::build::kSourceContentDir) + "/art"));
    presenter.Textures().Catalogue().LoadManifest();
    presenter.Draw(e);  // textures load outside the timing
    for (auto _ : state) presenter.Draw(e);
    state.counters["drawn"] = presenter.LastStats().drawn;
    state.counters["drawCalls"] = presenter.LastStats().drawCalls;
}
BENCHMARK(BM_RenderBusyFrame1080p)->Unit(benchmark::kMillisecond);

}  // namespace
