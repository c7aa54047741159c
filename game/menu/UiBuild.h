#pragma once
// Small builders for the screens made in code: rectangles, images and labels under a parent.

#include <string>

#include "engine/math/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
class Engine;
class Image;
class RectTransform;
class Component;
}  // namespace engine

namespace duskmere::ui {

// A rectangle anchored at one point of its parent (0..1), of a size in canvas units.
engine::RectTransform* Rect(engine::Engine& kEngine, engine::Component* kParent, std::string sName,
                            engine::Vector2 vAnchor, engine::Vector2 vSize, engine::Vector2 vPosition = {});
// A rectangle covering its parent.
engine::RectTransform* Fill(engine::Engine& kEngine, engine::Component* kParent, std::string sName);
engine::Image* AddImage(engine::RectTransform* rt, engine::SpritePtr kSprite, engine::Color cColor = engine::Color::White());
engine::Text* AddText(engine::RectTransform* rt, std::string sText, float fSize, engine::Color cColor,
                      engine::TextAnchor eAlign = engine::TextAnchor::MiddleCenter);

}  // namespace duskmere::ui
