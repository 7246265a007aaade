#pragma once
// The desktop's file picker for one MP3 file: the desktop's native dialog through "zenity" or "kdialog"
// when one is installed (run as its own process, off the main thread, the file name read from its
// output), else the in-game prompt that takes a file dropped on the window (file_drop_prompt.h).
#include <functional>
#include <memory>
#include <string>

namespace Platform {

class FileDialog {
 public:
  enum class Kind { Zenity, Kdialog, InGame };
  struct Texts {
    std::string title;    // the dialog's title
    std::string prompt;   // the in-game prompt's message
    std::string cancel;   // its button
  };
  // The answer: the chosen file's path, or empty when the player cancelled. Called on the dialog's own
  // thread (native dialogs) or the main thread (the in-game prompt).
  using Answer = std::function<void(const std::string& path)>;

  // Which picker this desktop offers: the first of zenity and kdialog found on PATH, else the prompt.
  static Kind Available();
  // Main thread. Opens the picker; while one is open, a second request is refused with an empty answer.
  static void ChooseMp3(const Texts& texts, Answer answer, const std::string& startFolder);
  // Closes an open native dialog (its answer is empty) and waits for its thread (shut-down, tests).
  static void CloseAll();
};

}  // namespace Platform
