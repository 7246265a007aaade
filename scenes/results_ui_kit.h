#pragma once
// The building blocks the results scenes are made of: pictures and sounds of the content set, interface
// elements placed by their centre in their parent's rectangle, buttons with the content's art, and the
// animations of the stars, the coin count-in and the panels.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/ui/font_material.h"
#include "platform/ui/text_anchor.h"

namespace Platform {
class AnimatorController;
class AudioClip;
class Button;
class Camera;
class Font;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class RichLabel;
class Sprite;
class Transform;
}  // namespace Platform

namespace Kovo {

class ResultsUiKit {
 public:
  // A picture of the content set by its resource path ("ui/star_full"), with its nine-slice borders when
  // the art lists them; null (logged) when the content set has no such picture.
  static std::shared_ptr<Platform::Sprite> Sprite(const std::string& resourcePath);
  // A sound of the content set ("sounds/star_pop"); null (logged) when missing or unreadable.
  static std::shared_ptr<Platform::AudioClip> Sound(const std::string& resourcePath);

  // An element whose centre sits at `centre` of its parent's rectangle (from the parent's bottom-left
  // corner; for a root element, of the 1080x1920 canvas).
  static Platform::RectTransform& Place(Platform::GameObject& object, Platform::Vector2 centre, Platform::Vector2 size);
  static Platform::GameObject& Element(const std::string& name, Platform::Transform& parent, Platform::Vector2 centre,
                                       Platform::Vector2 size);
  // An element filling its parent.
  static Platform::GameObject& Fill(const std::string& name, Platform::Transform& parent);
  // A picture of the content set (sliced when it has borders), or a flat `fallback` colour without one.
  static Platform::Image& Picture(const std::string& name, Platform::Transform& parent, const std::string& resourcePath,
                                  Platform::Vector2 centre, Platform::Vector2 size,
                                  Platform::Color fallback = Platform::Color(0.2f, 0.2f, 0.3f));

  // How a text looks.
  struct TextStyle {
    float size = 48;
    Platform::Color color = Platform::Color::White();
    Platform::TextAnchor alignment = Platform::TextAnchor::MiddleCenter;
    bool bold = true;
    // Outline width in canvas units (0: none), with a soft drop shadow.
    float outline = 4;
    Platform::Color outlineColor{0.05f, 0.05f, 0.12f, 1};
  };
  static Platform::RichLabel& Text(const std::string& name, Platform::Transform& parent, const std::string& text,
                                   Platform::Vector2 centre, Platform::Vector2 size, const TextStyle& style);
  // A text of the language table by key (GameTexts), shown in the language of the run once it starts.
  static Platform::RichLabel& LocalizedText(const std::string& name, Platform::Transform& parent,
                                            std::string_view textKey, Platform::Vector2 centre, Platform::Vector2 size,
                                            const TextStyle& style);

  // A round picture button ("ui/btn_next") with the text of a language-table key under it, or none for an
  // empty key.
  static Platform::Button& RoundButton(const std::string& name, Platform::Transform& parent, const std::string& art,
                                       Platform::Vector2 centre, float diameter, std::string_view captionKey,
                                       std::function<void()> onClick);
  // A wide nine-slice button ("ui/btn_wide_green") with the text of a language-table key on it.
  static Platform::Button& WideButton(const std::string& name, Platform::Transform& parent, const std::string& art,
                                      Platform::Vector2 centre, Platform::Vector2 size, std::string_view textKey,
                                      std::function<void()> onClick);
  // A full-screen dimming picture that catches every pointer under a popup.
  static Platform::Image& Dimmer(Platform::Transform& parent, float alpha);

  // The world behind the interface: an orthographic camera over the canvas and a backdrop picture, so
  // particles drawn by the camera show between the backdrop and the interface.
  static Platform::Camera& Backdrop(const std::string& resourcePath);
  // World position of a canvas point for the backdrop's camera.
  static Platform::Vector3 CanvasToWorld(Platform::Vector2 canvasPoint, float z = -1);
  // A one-shot burst of sparks at a world position.
  static Platform::ParticleSystem& Sparks(const std::string& name, Platform::Vector3 worldPosition,
                                          Platform::Color color, int count);

  // Animations: a star that lands with a bounce and fires "ActivateParticle" as it lands (trigger "Show");
  // a panel that grows in (trigger "Show"); a coin that pops once per counted coin, firing "CountOff"
  // (trigger "start", integer "coins"); a popup body that pops in whenever it shows.
  static std::shared_ptr<const Platform::AnimatorController> StarAnimation();
  static std::shared_ptr<const Platform::AnimatorController> PanelAnimation();
  static std::shared_ptr<const Platform::AnimatorController> CoinAnimation();
  static std::shared_ptr<const Platform::AnimatorController> PopupAnimation();
};

}  // namespace Kovo
