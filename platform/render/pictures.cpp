#include "platform/render/pictures.h"

#include <fnmatch.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/content/resources.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/render/texture_cache.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Borders and areas larger than this are not a picture's (the largest pictures are a few thousand pixels).
constexpr double kLargestCoordinate = 1 << 16;

struct NamedAreas {
  std::optional<PictureArea> one;
  std::vector<PictureArea> list;
};

// One picture as asked for. Its texture and sprites are held by those who draw them, not here: a picture
// no screen shows any more is released with its scene, and read again when a later one asks for it. What
// is missing or unreadable is remembered, so that it is reported once.
struct Picture {
  bool unavailable = false;
  std::string file;
  std::weak_ptr<Texture> texture;
  std::optional<SpriteBorder> border;
  std::vector<std::pair<PictureCut, std::weak_ptr<Sprite>>> sprites;
};

// What is known of the current content folder's pictures.
struct Art {
  std::string root;
  bool listRead = false;
  // By the picture's path in the resources folder without its extension; keys may hold "*".
  std::map<std::string, SpriteBorder, std::less<>> borders;
  std::map<std::string, std::map<std::string, NamedAreas, std::less<>>, std::less<>> areas;
  std::map<std::string, Picture, std::less<>> pictures;
};

Art& Current() {
  static Art art;
  const std::string root = Resources::Root();
  if (art.root != root) {
    art = Art{};
    art.root = root;
  }
  return art;
}

std::string WithoutExtension(std::string_view path) {
  return fs::path(std::string(path)).replace_extension().generic_string();
}

// The entry of `key` in a map whose keys may stand for several pictures through "*" (one folder name).
template <typename Map>
auto Find(const Map& map, const std::string& key) -> decltype(&map.begin()->second) {
  if (auto it = map.find(key); it != map.end()) return &it->second;
  for (const auto& [pattern, value] : map)
    if (pattern.find('*') != std::string::npos && fnmatch(pattern.c_str(), key.c_str(), FNM_PATHNAME) == 0)
      return &value;
  return nullptr;
}

// Four numbers of the list, each finite and within a picture's size; false for anything else.
bool FourNumbers(const Json& value, bool sizesAtLeastZero, float (&out)[4]) {
  if (!value.is_array() || value.size() != 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    if (!value[i].is_number()) return false;
    const double number = value[i].get<double>();
    if (!std::isfinite(number) || std::fabs(number) > kLargestCoordinate) return false;
    if (sizesAtLeastZero && number < 0) return false;
    out[i] = static_cast<float>(number);
  }
  return true;
}

void ReadBorders(Art& art, const Json& slices) {
  if (!slices.is_object()) {
    Log::Warning("The picture list ", Pictures::kSliceList, " has no object of borders under \"slices\"");
    return;
  }
  for (const auto& [key, value] : slices.items()) {
    float b[4];
    if (!FourNumbers(value, true, b)) {
      Log::Warning("The picture list ", Pictures::kSliceList, " gives '", key,
                   "' borders that are not four numbers from 0 (left, top, right, bottom); it is drawn unsliced");
      continue;
    }
    art.borders[WithoutExtension(key)] = SpriteBorder{b[0], b[3], b[2], b[1]};
  }
}

std::optional<PictureArea> AreaOf(const Json& value) {
  float a[4];
  if (!FourNumbers(value, false, a) || a[2] < 0 || a[3] < 0) return std::nullopt;
  return PictureArea{a[0], a[1], a[2], a[3]};
}

void ReadAreas(Art& art, const Json& areas) {
  if (!areas.is_object()) {
    Log::Warning("The picture list ", Pictures::kSliceList, " has no object of areas under \"areas\"");
    return;
  }
  for (const auto& [picture, named] : areas.items()) {
    if (!named.is_object()) continue;
    auto& entry = art.areas[WithoutExtension(picture)];
    for (const auto& [name, value] : named.items()) {
      NamedAreas& out = entry[name];
      if ((out.one = AreaOf(value))) continue;
      bool wellFormed = value.is_array() && !value.empty();
      for (const Json& item : value.is_array() ? value : Json::array()) {
        auto area = AreaOf(item);
        if (!area) wellFormed = false;
        if (!wellFormed) break;
        out.list.push_back(*area);
      }
      if (!wellFormed) {
        out.list.clear();
        Log::Warning("The picture list ", Pictures::kSliceList, " gives the area '", name, "' of '", picture,
                     "' as something else than [x, y, width, height] or a list of those; it is left out");
      }
    }
  }
}

// Reads the slice list once per content folder. Without one no picture has borders or areas.
Art& WithList() {
  Art& art = Current();
  if (art.listRead) return art;
  art.listRead = true;
  const std::string file = Resources::Resolve(Pictures::kSliceList, "json");
  if (file.empty()) return art;
  const std::optional<std::string> text = ReadFile(file);
  const Json list = text ? Json::parse(*text, nullptr, false) : Json();
  if (!list.is_object()) {
    Log::Warning("The picture list ", file, " couldn't be read as a JSON object: pictures are drawn unsliced");
    return art;
  }
  if (auto slices = list.find("slices"); slices != list.end()) ReadBorders(art, *slices);
  if (auto areas = list.find("areas"); areas != list.end()) ReadAreas(art, *areas);
  return art;
}

Picture& Open(Art& art, std::string_view resourcePath) {
  if (auto it = art.pictures.find(resourcePath); it != art.pictures.end()) return it->second;
  Picture& picture = art.pictures[std::string(resourcePath)];
  picture.file = Resources::Resolve(resourcePath, "texture");
  if (picture.file.empty()) {
    Log::Warning("No picture '", resourcePath, "' in the content set (", art.root, ")");
    picture.unavailable = true;
    return picture;
  }
  const std::shared_ptr<Texture> texture = TextureCache::Load(picture.file);  // an unreadable file is reported there
  if (!texture) {
    picture.unavailable = true;
    return picture;
  }
  picture.texture = texture;
  const std::string key = WithoutExtension(fs::path(picture.file).lexically_relative(art.root).generic_string());
  if (const SpriteBorder* border = Find(art.borders, key)) {
    if (border->left + border->right <= static_cast<float>(texture->Width()) &&
        border->top + border->bottom <= static_cast<float>(texture->Height()))
      picture.border = *border;
    else
      Log::Warning("The borders listed for the picture '", resourcePath, "' are wider than its ", texture->Width(),
                   "x", texture->Height(), " pixels; it is drawn unsliced");
  }
  return picture;
}

const NamedAreas* FindAreas(std::string_view picture, std::string_view name) {
  const Art& art = WithList();
  const auto* named = Find(art.areas, WithoutExtension(picture));
  if (!named) return nullptr;
  auto it = named->find(name);
  return it == named->end() ? nullptr : &it->second;
}

}  // namespace

std::shared_ptr<Sprite> Pictures::Load(std::string_view resourcePath, const PictureCut& cut) {
  Picture& picture = Open(WithList(), resourcePath);
  if (picture.unavailable) return nullptr;
  for (const auto& [made, kept] : picture.sprites)
    if (made == cut)
      if (auto sprite = kept.lock()) return sprite;
  std::shared_ptr<Texture> texture = picture.texture.lock();
  if (!texture) {
    // Released since: read again (the file was readable before; if it no longer is, that is reported once).
    texture = TextureCache::Load(picture.file);
    picture.texture = texture;
    if (!texture) {
      picture.unavailable = true;
      return nullptr;
    }
  }
  const int width = texture->Width(), height = texture->Height();
  float pixelsPerUnit = cut.pixelsPerUnit;
  // Written as the scale of the picture over its reference, so a picture of the reference size keeps the
  // pixels per unit exactly.
  if (cut.keep == PictureCut::Keep::Width)
    pixelsPerUnit = cut.pixelsPerUnit * (static_cast<float>(width) / static_cast<float>(std::max(1, cut.referencePixels)));
  else if (cut.keep == PictureCut::Keep::Height)
    pixelsPerUnit = cut.pixelsPerUnit * (static_cast<float>(height) / static_cast<float>(std::max(1, cut.referencePixels)));
  auto sprite = Sprite::Create(texture, SDL_Rect{0, 0, width, height}, cut.pivot, pixelsPerUnit, std::string(resourcePath));
  if (sprite && picture.border) sprite->SetBorder(*picture.border);
  std::erase_if(picture.sprites, [&](const auto& entry) { return entry.second.expired(); });
  picture.sprites.emplace_back(cut, sprite);
  return sprite;
}

std::optional<PictureArea> Pictures::Area(std::string_view picture, std::string_view name) {
  const NamedAreas* areas = FindAreas(picture, name);
  return areas ? areas->one : std::nullopt;
}

std::vector<PictureArea> Pictures::Areas(std::string_view picture, std::string_view name) {
  const NamedAreas* areas = FindAreas(picture, name);
  return areas ? areas->list : std::vector<PictureArea>{};
}

void Pictures::Clear() {
  Art& art = Current();
  art = Art{};
}

}  // namespace Platform
