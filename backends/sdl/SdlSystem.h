#pragma once
// Brings SDL and its helper libraries up for as long as one instance lives. Nested
// instances share the first one's start-up; the last one out shuts everything down.

#include <string>

#include "backends/sdl/SdlBasics.h"

namespace engine::sdl {

class SdlSystem {
public:
    enum Subsystems : unsigned {
        kNone = 0,
        kVideo = 1u << 0,
        kAudio = 1u << 1,
        kControllers = 1u << 2,
    };

    explicit SdlSystem(unsigned subsystems = kNone);
    ~SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;

    // False when a requested subsystem could not start (the reason is logged).
    bool Ok() const { return m_ok; }
    bool HasVideo() const { return (m_started & kVideo) != 0; }
    bool HasAudio() const { return (m_started & kAudio) != 0; }
    bool HasControllers() const { return (m_started & kControllers) != 0; }

private:
    unsigned m_started = 0;
    bool m_ok = true;
};

// Tells the player something went wrong before any window is up: a message box where the
// desktop offers one (waits until it is closed), nothing otherwise. False without a box.
bool ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace engine::sdl
