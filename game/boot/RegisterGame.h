#pragma once
// Everything the game registers with an engine, in one place: the scenes ("GameLevel" and
// one background scene per board) and the templates copied at run time. And the
// process-wide data tables, on an object kept across scene loads, as the boot makes them.

#include <memory>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace duskmere {

class ContentLibrary;

void RegisterGame(engine::Engine& kEngine, std::shared_ptr<const ContentLibrary> kContent);

// The kept objects: one serving the enemy, tower, power-up and level tables, one holding the
// audio, effects, colour, haptics and controller services. Returns the tables' object.
engine::GameObject* CreateDataTables(engine::Engine& kEngine, std::shared_ptr<const ContentLibrary> kContent);

}  // namespace duskmere
