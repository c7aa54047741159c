#pragma once
// A player for headless matches. The runner calls Step once per frame, before the frame
// runs; input the bot queues is pumped in that frame, and it may also call the match
// managers directly, as the menus would.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Engine;
class QueuedInput;
}  // namespace engine

namespace duskmere {

class GameplayManager;
class TutorialManager;

struct BotContext {
    BotContext(engine::Engine& engine, GameplayManager& match, engine::QueuedInput& input, int frame = 0)
        : kEngine(engine), kMatch(match), kInput(input), iFrame(frame) {}

    engine::Engine& kEngine;
    GameplayManager& kMatch;
    engine::QueuedInput& kInput;
    // Frames run since the match started.
    int iFrame = 0;
    // The match's tutorials, once found (a scene search is too dear for every step).
    engine::Ref<TutorialManager> kTutorial;
};

class IBot {
public:
    virtual ~IBot() = default;
    virtual std::string_view Name() const = 0;
    virtual void Step(BotContext& kContext) = 0;
    // A bot that plays the start screen through input itself; the others have the runner
    // press Play for them through the start screen's operation.
    virtual bool PressesPlayItself() const { return false; }
};

// While a tutorial holds the match, does the one thing it teaches (builds on the taught
// slot, upgrades the tower there, turns a ring a step), as every player must to go on;
// true while a tutorial holds the match.
bool DoTutorialLesson(BotContext& kContext);

// Plays nothing but the lessons of the tutorials.
class IdleBot : public IBot {
public:
    std::string_view Name() const override { return "idle"; }
    void Step(BotContext& kContext) override {
        if (kContext.iFrame % 30 == 0) DoTutorialLesson(kContext);
    }
};

// The bot of that name, or null.
std::unique_ptr<IBot> MakeBot(std::string_view sName);
// Every name MakeBot knows.
std::vector<std::string_view> BotNames();

}  // namespace duskmere
