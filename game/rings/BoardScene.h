#pragma once
// Turns the boards of the content into background scenes: one scene per board, named after
// it (the level's BackgroundLevelName), holding the rings with their colliders, slots and
// path elements, the spawn points with their paths, and Bodrin's place on ring 1.

#include <string>

#include "game/content/BoardData.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace duskmere {

class ContentLibrary;

class BoardScene {
public:
    static constexpr const char* mk_sSlotSprite = "Rings/slot";
    static constexpr const char* mk_sMoveSound = "Rings/CircleMove";

    // Registers a builder for every board of the library.
    static void RegisterBoardScenes(engine::Engine& kEngine, const ContentLibrary& kContent);
    // Builds one board's objects into the scene being loaded (the board is copied).
    static void Build(engine::Engine& kEngine, const BoardData& kBoard);
};

// Free-function form used by the scene setup.
void RegisterBoardScenes(engine::Engine& kEngine, const ContentLibrary& kContent);

}  // namespace duskmere
