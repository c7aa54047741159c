#pragma once
// The player's sound and haptic options as the framework sees them. The profile lives in
// the game, above this layer, so the game installs an adapter over its profile; until
// one is installed every option reads as on and nothing is saved.

#include <memory>

namespace calyx {

class IPlayerOptions {
public:
    virtual ~IPlayerOptions() = default;
    virtual bool Music() const = 0;
    virtual void SetMusic(bool bOn) = 0;
    virtual bool Sound() const = 0;
    virtual void SetSound(bool bOn) = 0;
    virtual bool Haptic() const = 0;
    virtual void SetHaptic(bool bOn) = 0;
    // The overall volume, 0..1.
    virtual float Volume() const { return 1; }
    // Writes the profile; false if it was not written.
    virtual bool Save() = 0;
};

class PlayerOptions {
public:
    // The installed options, or the in-memory defaults.
    static IPlayerOptions& Get();
    // Replaces the installed options (null goes back to the in-memory defaults).
    static void Install(std::unique_ptr<IPlayerOptions> kOptions);
    // Back to fresh in-memory defaults, for tests.
    static void ResetForTests();
};

// Options kept in memory only: every option on, Save does nothing.
class MemoryPlayerOptions : public IPlayerOptions {
public:
    bool Music() const override { return m_bMusic; }
    void SetMusic(bool bOn) override { m_bMusic = bOn; }
    bool Sound() const override { return m_bSound; }
    void SetSound(bool bOn) override { m_bSound = bOn; }
    bool Haptic() const override { return m_bHaptic; }
    void SetHaptic(bool bOn) override { m_bHaptic = bOn; }
    float Volume() const override { return m_fVolume; }
    void SetVolume(float fVolume) { m_fVolume = fVolume; }
    bool Save() override {
        ++m_iSaves;
        return true;
    }
    int SaveCount() const { return m_iSaves; }

private:
    bool m_bMusic = true;
    bool m_bSound = true;
    bool m_bHaptic = true;
    float m_fVolume = 1;
    int m_iSaves = 0;
};

}  // namespace calyx
