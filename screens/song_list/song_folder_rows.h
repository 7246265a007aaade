#pragma once
// The player's own song folders in the Classic list: after the catalogue's rows, a heading, one row per
// playable folder (chosen, previewed and played like any song) and one line per folder that cannot be played,
// with the reason. While the folders are still being imported a progress line shows how far it got, and the
// rows come in when it ends; a frame only compares two counters until then.
#include <functional>
#include <string>

#include "platform/core/component.h"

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
