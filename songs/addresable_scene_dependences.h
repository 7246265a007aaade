#pragma once
// The content object that lists, per scene, the content keys the scene depends on (object templates,
// pictures). The content loader loads them before the scene is loaded.
//
// Stored form (a JSON file): {"m_scenes": [{"m_scene": "Menu", "m_paths": ["Logo", "Kovo_2/ui/bg_{lang}.png"]}]};
// keys may leave out the edition prefix and may hold "{lang}".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kovo {

class AddresableSceneDependences {
 public:
  struct Entry {
    std::string m_scene;
    std::vector<std::string> m_paths;
  };

  // Scene names are unique in it.
  std::vector<Entry> m_scenes;

  // The first entry whose scene name equals `sceneName` ignoring case, or null.
  const Entry* GetSceneDependences(std::string_view sceneName) const;

  // Reads the stored form. Throws std::runtime_error naming what is wrong when it is not that form.
  static AddresableSceneDependences FromJson(std::string_view json);
  // The list the game ships: the built-in resource "SceneDependences". Empty (and logged) when it is missing
  // or unreadable, so every scene then loads without dependencies.
  static AddresableSceneDependences LoadShipped();
};

}  // namespace Kovo
