#pragma once
// The player's own song folders in the Classic list: after the catalogue's rows, a heading, one row per
// playable folder (chosen, previewed and played like any song) and one line per folder that cannot be played,
// with the reason in the player's language. While the folders are still being imported a progress line shows how far it got, and the
// rows come in when it ends; a frame only compares two counters until then.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "song_import/song_folder_importer.h"

namespace Platform {
class GameObject;
class RichLabel;
class Transform;
}  // namespace Platform

namespace Kovo {

class SongListController;

class SongFolderRows : public Platform::Component {
 public:
  // Makes the heading above the folders' rows under the list's parent.
  using HeadingTemplate = std::function<void(Platform::Transform& parent, const std::string& text)>;
  // Makes the line of a folder that cannot be played: its name and why.
  using BrokenTemplate =
      std::function<void(Platform::Transform& parent, const std::string& name, const std::string& reason)>;

  SongListController* controller = nullptr;
  HeadingTemplate headingTemplate;
  BrokenTemplate brokenTemplate;
  // The progress line and its text, shown while the import runs.
  Platform::GameObject* progressLine = nullptr;
  Platform::RichLabel* progressLabel = nullptr;

  // The folders' rows are in the list (false while the import runs, and in the Local list).
  bool RowsAdded() const { return _added; }
  // The language-table key of the reason shown for a kind of problem.
  static std::string_view ReasonKey(Tools::ImportProblem problem);

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowProgress();
  void AddRows();

  bool _waiting = false;
  bool _added = false;
  int _shownDone = -1;
  int _shownTotal = -1;
};

}  // namespace Kovo
