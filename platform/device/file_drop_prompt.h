#pragma once
// The in-game file picker of a desktop without a native dialog: a panel above every scene asking for an
// MP3 file to be dropped on the game's window, with a Cancel button (the back key cancels too). The
// first file dropped while it shows is the answer. Main thread only.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Platform {

class FileDropPrompt : public Component {
 public:
  static constexpr int kSortingOrder = 30020;
  static constexpr const char* kObjectName = "FileDropPrompt";

  // Shows the prompt; `answer` hears the dropped file's path, or empty when cancelled.
  static void Open(std::string message, std::string cancelText, std::function<void(const std::string&)> answer);
  // Closes a showing prompt with an empty answer.
  static void Close();
  static FileDropPrompt* Instance();

  // What a file dropped on the window does (the SDL event handler calls it; tests too).
  void Drop(const std::string& path);
  void Cancel();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Answer(const std::string& path, bool destroy);
  std::string _message;
  std::string _cancelText;
  std::function<void(const std::string&)> _answer;
  Subscription _drops;
  bool _justOpened = true;
};

}  // namespace Platform
