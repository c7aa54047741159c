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
    static constexpr const char* mk_sSlotSprite = "rings/slot_open";
    static constexpr const char* mk_sSlotSelectedSprite = "rings/slot_selected";
    static constexpr const char* mk_sSlotClosedSprite = "rings/slot_closed";
    static constexpr const char* mk_sPathDotSprite = "rings/path_dot";
    static constexpr const char* mk_sCentreSprite = "rings/centre";
    static constexpr const char* mk_sMoveSound = "Rings/Tick";
    // Distance between two path dots, in world units.
    static constexpr float mk_fPathDotSpacing = 0.32f;

    // Registers a builder for every board of the library.
    static void RegisterBoardScenes(engine::Engine& kEngine, const ContentLibrary& kContent);
    // Builds one board's objects into the scene being loaded (the board is copied).
    static void Build(engine::Engine& kEngine, const BoardData& kBoard);
};

// Free-function form used by the scene setup.
void RegisterBoardScenes(engine::Engine& kEngine, const ContentLibrary& kContent);

}  // namespace duskmere
