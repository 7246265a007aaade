#pragma once
// Pictures of the content set: built-in resources of type "texture" ("ui/popup_panel" is
// resources/ui/popup_panel.png), turned into sprites that are shared while anything draws them (a picture
// nobody holds any more is released, with its scene, and read again when asked for later). The content build
// lists, beside the pictures, the nine-slice borders of the stretchable ones and named areas inside some of
// them (the slots of a frame); a sprite comes with its borders, and the areas are looked up here. A picture
// that is missing or unreadable is reported once, with its path, and then answered with nothing without
// asking the disk again. Everything is forgotten when the content folder changes. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace Platform {

class Sprite;
class Texture;

// A rectangle inside a picture, in its pixels: x and y of the top-left corner from the picture's top-left
// corner, width and height.
struct PictureArea {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PictureArea&) const = default;
};

// How a picture is cut into a sprite.
struct PictureCut {
  // Which side of the picture keeps its world size whatever the picture's own size: the sprite's pixels
  // per unit then grow with the picture's pixels on that side over `referencePixels`.
  enum class Keep { Pixels, Width, Height };

  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  Keep keep = Keep::Pixels;
  int referencePixels = 0;

  bool operator==(const PictureCut&) const = default;
};

class Pictures {
 public:
  // The resource the content build writes the borders and areas into:
  //   {"slices": {"ui/popup_panel.png": [left, top, right, bottom], ...},
  //    "areas": {"ui/frame.png": {"name": [x, y, width, height], "list": [[x, y, width, height], ...]}, ...}}
  // Keys are the pictures' paths in the resources folder; "*" stands for one folder ("skins/*/hud.png").
  static constexpr std::string_view kSliceList = "ui/slices";

  // The picture at a resource path as a sprite named after the path, with its borders; the same sprite for
  // the same cut while it is held. Null when the content set has no readable picture there (reported on the
  // first request only).
  static std::shared_ptr<Sprite> Load(std::string_view resourcePath, const PictureCut& cut = {});
  // A named area of a picture (its path with or without the extension, as listed), when the list has a
  // well-formed one.
  static std::optional<PictureArea> Area(std::string_view picture, std::string_view name);
  // A named list of areas of a picture; empty when the list has none or a malformed one.
  static std::vector<PictureArea> Areas(std::string_view picture, std::string_view name);
  // Forgets every picture and the slice list (sprites stay valid where they are used); the next requests
  // read the files again and report what is missing again.
  static void Clear();
};

}  // namespace Platform
