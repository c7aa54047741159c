#include "framework/calyx/audio/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/calyx/audio/PlayerOptions.h"

namespace calyx {

using engine::AudioClipPtr;
using engine::AudioSource;

namespace {

IPlayerOptions& Options() { return PlayerOptions::Get(); }

void AddSource(engine::GameObject& oRoot, float fSpatialBlend, bool bLoop, float fMin, float fMax) {
    AudioSource* kSource = oRoot.AddComponent<AudioSource>();
    kSource->SetSpatialBlend(fSpatialBlend);
    kSource->SetLoop(bLoop);
    kSource->SetMinDistance(fMin);
    kSource->SetMaxDistance(fMax);
}

// A free source for a one-shot, or null (warned) when every source of the pool is busy.
AudioSource* FreeOneShotSource(ElasticPool<AudioSource>& kPool, std::string_view sOperation,
                               const AudioClipPtr& sndClip) {
    AudioSource* kSource = kPool.GetFreeElement();
    if (!kSource) engine::Log::Warning("AudioManager - {}(). No free source for {}", sOperation, sndClip->Name());
    return kSource;
}

}  // namespace

AudioManager::~AudioManager() {
    if (ms_kInstance == this) ms_kInstance = nullptr;
}

void AudioManager::RegisterDefaultTemplates(engine::Engine& kEngine) {
    engine::TemplateRegistry& kTemplates = kEngine.Templates();
    if (!kTemplates.Has(mk_sMusicSourceTemplate))
        kTemplates.Register(mk_sMusicSourceTemplate,
                            [](engine::GameObject& o) { AddSource(o, 0.0f, true, 1.0f, 500.0f); });
    if (!kTemplates.Has(mk_sSFXSourceTemplate))
        kTemplates.Register(mk_sSFXSourceTemplate, [](engine::GameObject& o) { AddSource(o, 0.0f, false, 1.0f, 500.0f); });
    // Board-sized rolloff: heard fully within a ring, fading out past the board's edge.
    if (!kTemplates.Has(mk_s3DSFXSourceTemplate))
        kTemplates.Register(mk_s3DSFXSourceTemplate, [](engine::GameObject& o) { AddSource(o, 1.0f, false, 5.0f, 60.0f); });
}

AudioSource* AudioManager::MoldOrDefault(SourceRef& kMold, const char* sTemplate) {
    if (AudioSource* k = kMold.Get()) return k;
    engine::GameObject* o = GetEngine().Instantiate(sTemplate, GetTransform());
    if (!o) return nullptr;
    o->SetActive(false);
    kMold = o->GetComponent<AudioSource>();
    return kMold.Get();
}

void AudioManager::OnCreate() {
    if (ms_kInstance && ms_kInstance != this) {
        GetEngine().Destroy(this);
        return;
    }
    ms_kInstance = this;
    ms_bIsMusicPaused = false;
    RegisterDefaultTemplates(GetEngine());

    if (AudioSource* kMold = MoldOrDefault(m_kMusicSourceMold, mk_sMusicSourceTemplate)) {
        if (engine::GameObject* o = GetEngine().Instantiate(*kMold->GetGameObject(), GetTransform())) {
            o->SetName("MusicSource");
            o->SetActive(true);
            m_kMusicSource = pooling::CorrespondingComponent(*kMold, *o);
        }
    }
    if (AudioSource* kMusic = m_kMusicSource.Get()) {
        m_fMusicVolume = kMusic->Volume();
        kMusic->SetVolume(0);
    } else {
        engine::Log::Error("AudioManager - Init(). Can't make the music source.");
    }

    if (AudioSource* kMold = MoldOrDefault(m_kSFXSourceMold, mk_sSFXSourceTemplate))
        m_pAudioSources = std::make_unique<ElasticPool<AudioSource>>(kMold, static_cast<int>(m_iSFXPoolSize),
                                                                     m_iSFXPoolSize, GetTransform());
    if (AudioSource* kMold = MoldOrDefault(m_k3DSFXSourceMold, mk_s3DSFXSourceTemplate)) {
        m_p3DAudioSources = std::make_unique<ElasticPool<AudioSource>>(kMold, static_cast<int>(m_i3DSFXPoolSize),
                                                                       m_i3DSFXPoolSize, GetTransform());
        m_f3DSFXMinDistance = kMold->MinDistance();
        m_f3DSFXMaxDistance = kMold->MaxDistance();
    }

    // Every source may loop at once; beyond that the list grows.
    m_aLoops.reserve(std::max<std::size_t>(64, m_iSFXPoolSize + m_i3DSFXPoolSize));

    if (!m_tListener) {
        engine::GameObject* o = GetEngine().CreateGameObject("AudioListener", GetTransform());
        o->AddComponent<engine::AudioListener>();
        m_tListener = o->GetTransform();
    }
}

void AudioManager::OnFrame() {
    const float v = Options().Volume();
    if (v == m_fAppliedMasterVolume) return;
    m_fAppliedMasterVolume = v;
    engine::AudioSystem::Of(GetEngine()).Device().SetMasterVolume(v);
}

void AudioManager::OnDestroy() {
    if (ms_kInstance == this) ms_kInstance = nullptr;
}

// ---- options ---------------------------------------------------------------------------

bool AudioManager::IsMusicActive() { return Options().Music(); }
bool AudioManager::IsSoundActive() { return Options().Sound(); }
bool AudioManager::IsAudioActive() { return Options().Music() || Options().Sound(); }

void AudioManager::TurnAudio(bool bOn) {
    TurnMusic(bOn);
    TurnSFX(bOn);
}

void AudioManager::TurnMusic(bool bOn) {
    AudioManager* k = ms_kInstance;
    if (!k || bOn == Options().Music()) return;
    Options().SetMusic(bOn);
    if (AudioSource* kMusic = k->m_kMusicSource.Get(); kMusic && kMusic->Clip())
        k->StartMusicRoutine(bOn ? k->FadeIn() : k->FadeOut());
    if (!Options().Save()) engine::Log::Warning("AudioManager - TurnMusic(). The profile was not saved.");
}

void AudioManager::TurnSFX(bool bOn) {
    AudioManager* k = ms_kInstance;
    if (!k || bOn == Options().Sound()) return;
    // Flat sounds stop at once; positional ones are short and play out.
    if (!bOn && k->m_pAudioSources)
        for (AudioSource* kSource : k->m_pAudioSources->GetUsedElements()) kSource->Stop();
    Options().SetSound(bOn);
    if (!Options().Save()) engine::Log::Warning("AudioManager - TurnSFX(). The profile was not saved.");
}

// ---- music -----------------------------------------------------------------------------

AudioSource* AudioManager::MusicSource() { return ms_kInstance ? ms_kInstance->m_kMusicSource.Get() : nullptr; }

void AudioManager::StartMusicRoutine(engine::Routine kRoutine) {
    if (m_hMusic.IsRunning()) engine::Component::StopRoutine(m_hMusic);
    m_hMusic = StartRoutine(std::move(kRoutine));
}

void AudioManager::PlayMusic(AudioClipPtr sndClip, bool bFade, bool bLoop) {
    AudioManager* k = ms_kInstance;
    if (!k || !sndClip) return;
    AudioSource* kMusic = k->m_kMusicSource.Get();
    if (!kMusic) return;
    if (!Options().Music()) {
        // Turning music on later fades this clip in.
        kMusic->SetClip(std::move(sndClip));
        return;
    }
    ms_bIsMusicPaused = false;
    kMusic->SetLoop(bLoop);
    k->StartMusicRoutine(k->PlayMusicRoutine(std::move(sndClip), bFade));
}

engine::Routine AudioManager::PlayMusicRoutine(AudioClipPtr sndClip, bool bFade) {
    if (!IsAudioActive() || !IsMusicActive() || !m_kMusicSource) co_return;
    if (bFade && m_kMusicSource->IsPlaying()) co_await FadeOut();
    AudioSource* kMusic = m_kMusicSource.Get();
    if (!kMusic) co_return;
    kMusic->SetClip(std::move(sndClip));
    kMusic->Play();
    if (!bFade) {
        kMusic->SetVolume(m_fMusicVolume);
        co_return;
    }
    kMusic->SetVolume(0);
    co_await FadeIn();
}

engine::Routine AudioManager::FadeIn() {
    AudioSource* kMusic = m_kMusicSource.Get();
    if (!kMusic) co_return;
    if (!kMusic->IsPlaying()) kMusic->Play();
    const float fDuration = m_fMusicFadeInDuration;
    if (fDuration > 0) {
        float x = kMusic->Volume() * fDuration;
        while (x <= fDuration) {
            kMusic->SetVolume(m_fMusicVolume * x / fDuration);
            co_await engine::NextFrame();
            kMusic = m_kMusicSource.Get();
            if (!kMusic) co_return;
            x += GetEngine().Time().UnscaledDeltaTime();
        }
    }
    kMusic->SetVolume(m_fMusicVolume);
}

engine::Routine AudioManager::FadeOut() {
    AudioSource* kMusic = m_kMusicSource.Get();
    if (!kMusic) co_return;
    const float fDuration = m_fMusicFadeOutDuration;
    if (fDuration > 0) {
        const float s = kMusic->Volume();
        float x = (1.0f - s) * fDuration;
        while (x <= fDuration) {
            kMusic->SetVolume(s * (1.0f - x / fDuration));
            co_await engine::NextFrame();
            kMusic = m_kMusicSource.Get();
            if (!kMusic) co_return;
            x += GetEngine().Time().UnscaledDeltaTime();
        }
    }
    kMusic->Stop();
}

void AudioManager::StopMusic() {
    AudioManager* k = ms_kInstance;
    if (!k) return;
    if (AudioSource* kMusic = k->m_kMusicSource.Get(); kMusic && kMusic->IsPlaying())
        k->StartMusicRoutine(k->FadeOut());
}

void AudioManager::PauseMusic() {
    AudioManager* k = ms_kInstance;
    if (!k) return;
    if (AudioSource* kMusic = k->m_kMusicSource.Get(); kMusic && kMusic->IsPlaying()) {
        ms_bIsMusicPaused = true;
        kMusic->Pause();
    }
}

void AudioManager::ResumeMusic() {
    AudioManager* k = ms_kInstance;
    if (!k) return;
    ms_bIsMusicPaused = false;
    if (AudioSource* kMusic = k->m_kMusicSource.Get()) kMusic->UnPause();
}

// ---- one-shots -------------------------------------------------------------------------

void AudioManager::PlayOneShot(AudioSource* kSource, const AudioClipPtr& sndClip, float fVolumeScale,
                               Callback fnCallback, bool b3D, bool bRestoreDistances, float fMin, float fMax) {
    ElasticPool<AudioSource>* kPool = b3D ? m_p3DAudioSources.get() : m_pAudioSources.get();
    const float fBase = kPool && kPool->Mold() ? kPool->Mold()->Volume() : 1.0f;
    kSource->GetGameObject()->SetActive(true);
    kSource->SetLoop(false);
    kSource->SetClip(sndClip);
    kSource->SetVolume(fBase * fVolumeScale);
    kSource->Play();
    StartRoutine(OneShot(kSource, std::move(fnCallback), b3D, bRestoreDistances, fMin, fMax));
}

engine::Routine AudioManager::OneShot(SourceRef kSource, Callback fnCallback, bool b3D, bool bRestoreDistances,
                                      float fMin, float fMax) {
    // A frame loop, not a predicate wait: GCC 12 destroys a co_await operand's captured
    // shared state twice.
    while (kSource && kSource->IsPlaying()) co_await engine::NextFrame();
    AudioSource* k = kSource.Get();
    if (!k) co_return;
    k->GetGameObject()->SetActive(false);
    if (b3D) k->GetTransform()->SetLocalPosition({});
    if (bRestoreDistances) {
        k->SetMinDistance(fMin);
        k->SetMaxDistance(fMax);
    }
    if (fnCallback) fnCallback();
}

void AudioManager::PlaySFX(const AudioClipPtr& sndClip, float fVolumeScale, Callback fnCallback) {
    AudioManager* k = ms_kInstance;
    if (!k || !sndClip || !Options().Sound() || !k->m_pAudioSources) return;
    AudioSource* kSource = FreeOneShotSource(*k->m_pAudioSources, "PlaySFX", sndClip);
    if (!kSource) return;
    k->PlayOneShot(kSource, sndClip, fVolumeScale, std::move(fnCallback), false, false, 0, 0);
}

void AudioManager::PlaySFX(AudioClipVariants* kVariants, float fVolumeScale, Callback fnCallback) {
    if (!kVariants || !ms_kInstance) return;
    PlaySFX(kVariants->GetClip(ms_kInstance->GetEngine().Random()), fVolumeScale, std::move(fnCallback));
}

void AudioManager::PlaySFXAt(const AudioClipPtr& sndClip, engine::Vector3 vPosition, float fVolumeScale,
                             Callback fnCallback) {
    AudioManager* k = ms_kInstance;
    if (!k || !sndClip || !Options().Sound() || !k->m_p3DAudioSources) return;
    AudioSource* kSource = FreeOneShotSource(*k->m_p3DAudioSources, "PlaySFXAt", sndClip);
    if (!kSource) return;
    kSource->GetTransform()->SetPosition(vPosition);
    k->PlayOneShot(kSource, sndClip, fVolumeScale, std::move(fnCallback), true, false, 0, 0);
}

void AudioManager::PlaySFXAt(AudioClipVariants* kVariants, engine::Vector3 vPosition, float fVolumeScale,
                             Callback fnCallback) {
    if (!kVariants || !ms_kInstance) return;
    PlaySFXAt(kVariants->GetClip(ms_kInstance->GetEngine().Random()), vPosition, fVolumeScale, std::move(fnCallback));
}

void AudioManager::PlaySFXAt(const AudioClipPtr& sndClip, engine::Vector3 vPosition, float fMinDistance,
                             float fMaxDistance, float fVolumeScale, Callback fnCallback) {
    AudioManager* k = ms_kInstance;
    if (!k || !sndClip || !Options().Sound() || !k->m_p3DAudioSources) return;
    AudioSource* kSource = FreeOneShotSource(*k->m_p3DAudioSources, "PlaySFXAt", sndClip);
    if (!kSource) return;
    const float fSavedMin = kSource->MinDistance();
    const float fSavedMax = kSource->MaxDistance();
    kSource->SetMinDistance(fMinDistance);
    kSource->SetMaxDistance(fMaxDistance);
    kSource->GetTransform()->SetPosition(vPosition);
    k->PlayOneShot(kSource, sndClip, fVolumeScale, std::move(fnCallback), true, true, fSavedMin, fSavedMax);
}

// ---- loops -----------------------------------------------------------------------------

AudioManager::SourceRef AudioManager::StartLoop(AudioSource* kSource, const AudioClipPtr& sndClip,
                                                engine::Transform* tOwner) {
    kSource->GetGameObject()->SetActive(true);
    kSource->SetClip(sndClip);
    kSource->SetLoop(true);
    kSource->Play();
    SourceRef kRef(kSource);
    engine::RoutineHandle h = StartRoutine(FollowLoop(kRef, tOwner));
    // An owner already inactive ends the loop at once.
    if (!h.IsRunning()) return {};
    m_aLoops.push_back({kRef, h});
    return kRef;
}

engine::Routine AudioManager::FollowLoop(SourceRef kSource, engine::Ref<engine::Transform> tOwner) {
    for (;;) {
        AudioSource* k = kSource.Get();
        engine::Transform* t = tOwner.Get();
        if (!k || !k->IsPlaying() || !t || !t->GetGameObject()->ActiveInHierarchy()) {
            ForgetLoop(kSource);
            ReleaseLoopSource(kSource.Get());
            co_return;
        }
        k->GetTransform()->SetPosition(t->Position());
        co_await engine::NextFrame();
    }
}

void AudioManager::ForgetLoop(const SourceRef& kSource) {
    std::erase_if(m_aLoops, [&](const LoopEntry& e) { return e.kSource.Raw() == kSource.Raw() || !e.kSource; });
}

void AudioManager::ReleaseLoopSource(AudioSource* kSource) {
    if (!kSource) return;
    kSource->Stop();
    kSource->GetTransform()->SetLocalPosition({});
    kSource->GetGameObject()->SetActive(false);
    kSource->SetClip(nullptr);
    kSource->SetLoop(false);
    if (kSource->SpatialBlend() != 0) {
        kSource->SetMinDistance(m_f3DSFXMinDistance);
        kSource->SetMaxDistance(m_f3DSFXMaxDistance);
    }
}

AudioManager::SourceRef AudioManager::LoopSFX(const AudioClipPtr& sndClip) {
    AudioManager* k = ms_kInstance;
    if (!k || !sndClip || !Options().Sound() || !k->m_pAudioSources) return {};
    AudioSource* kSource = k->m_pAudioSources->GetFreeElement();
    if (!kSource) return {};
    return k->StartLoop(kSource, sndClip, k->GetTransform());
}

AudioManager::SourceRef AudioManager::LoopSFX(AudioClipVariants* kVariants) {
    if (!kVariants || !ms_kInstance) return {};
    return LoopSFX(kVariants->GetClip(ms_kInstance->GetEngine().Random()));
}

AudioManager::SourceRef AudioManager::LoopSFXAt(const AudioClipPtr& sndClip, engine::Transform* tOwner) {
    AudioManager* k = ms_kInstance;
    if (!k || !sndClip || !tOwner || !Options().Sound() || !k->m_p3DAudioSources) return {};
    AudioSource* kSource = k->m_p3DAudioSources->GetFreeElement();
    if (!kSource) return {};
    kSource->GetTransform()->SetPosition(tOwner->Position());
    return k->StartLoop(kSource, sndClip, tOwner);
}

AudioManager::SourceRef AudioManager::LoopSFXAt(AudioClipVariants* kVariants, engine::Transform* tOwner) {
    if (!kVariants || !ms_kInstance) return {};
    return LoopSFXAt(kVariants->GetClip(ms_kInstance->GetEngine().Random()), tOwner);
}

AudioManager::SourceRef AudioManager::LoopSFXAt(const AudioClipPtr& sndClip, engine::Transform* tOwner,
                                                float fMinDistance, float fMaxDistance) {
    AudioManager* k = ms_kInstance;
    if (!k || !sndClip || !tOwner || !Options().Sound() || !k->m_p3DAudioSources) return {};
    AudioSource* kSource = k->m_p3DAudioSources->GetFreeElement();
    if (!kSource) return {};
    kSource->SetMinDistance(fMinDistance);
    kSource->SetMaxDistance(fMaxDistance);
    kSource->GetTransform()->SetPosition(tOwner->Position());
    return k->StartLoop(kSource, sndClip, tOwner);
}

void AudioManager::StopSFXLoop(SourceRef& kSource) {
    AudioSource* kRaw = kSource.Get();
    kSource.Reset();
    AudioManager* k = ms_kInstance;
    if (!kRaw) return;
    if (!k) {
        kRaw->Stop();
        return;
    }
    // The follower must not outlive its loop: the source may serve another loop at once.
    for (const LoopEntry& e : k->m_aLoops)
        if (e.kSource.Raw() == kRaw && e.hFollower.IsRunning()) k->engine::Component::StopRoutine(e.hFollower);
    k->ForgetLoop(SourceRef(kRaw));
    k->ReleaseLoopSource(kRaw);
}

// ---- pause -----------------------------------------------------------------------------

void AudioManager::ForEachSourceInUse(const std::function<void(AudioSource&)>& fn) const {
    for (const auto* kPool : {m_pAudioSources.get(), m_p3DAudioSources.get()})
        if (kPool)
            for (AudioSource* k : kPool->GetUsedElements()) fn(*k);
}

void AudioManager::PauseAllSFX() {
    if (ms_kInstance) ms_kInstance->ForEachSourceInUse([](AudioSource& k) { k.Pause(); });
}

void AudioManager::ResumeAllSFX() {
    if (ms_kInstance) ms_kInstance->ForEachSourceInUse([](AudioSource& k) { k.UnPause(); });
}

// ---- listener --------------------------------------------------------------------------

void AudioManager::SetTarget(engine::Transform* tTarget) {
    AudioManager* k = ms_kInstance;
    if (!k) return;
    const bool bHadTarget = static_cast<bool>(k->m_tTarget);
    k->m_tTarget = tTarget;
    if (tTarget && (!bHadTarget || !k->m_hListener.IsRunning())) k->m_hListener = k->StartRoutine(k->FollowTarget());
}

void AudioManager::RemoveTarget() {
    if (ms_kInstance) ms_kInstance->m_tTarget.Reset();
}

bool AudioManager::HasTarget() { return ms_kInstance && ms_kInstance->m_tTarget; }

engine::Routine AudioManager::FollowTarget() {
    while (engine::Transform* t = m_tTarget.Get()) {
        if (engine::Transform* tListener = m_tListener.Get()) tListener->SetPosition(t->Position());
        co_await engine::NextFrame();
    }
    if (engine::Transform* tListener = m_tListener.Get()) tListener->SetPosition({});
}

// ---- clips -----------------------------------------------------------------------------

AudioClipPtr AudioManager::FindClip(const std::string& sName) {
    if (!ms_kInstance) {
        engine::Log::Warning("AudioManager - FindClip(). No manager to look up {}", sName);
        return nullptr;
    }
    return engine::AudioSystem::Of(ms_kInstance->GetEngine()).FindClip(sName);
}

// ---- music trigger ---------------------------------------------------------------------

void PlayMusicTrigger::OnCreate() {
    if (!AudioManager::Instance()) return;
    AudioSource* kMusic = AudioManager::MusicSource();
    if (m_bOverride || AudioManager::IsMusicPaused() || !kMusic || !kMusic->Clip() || !kMusic->IsPlaying())
        AudioManager::PlayMusic(m_kClip, m_bFade, true);
}

}  // namespace calyx
