/*
 * Lets the player pick one MP3 file and hands its path to a callback. ChooseMp3 marks a picker as
 * open, then starts RunNative on a thread for zenity or kdialog, or shows the drop prompt when
 * neither is on PATH. RunNative starts the program, collects its output through a pipe, reaps it
 * and answers. Both routes clear the open mark before they answer.
 */
#include "platform/device/file_dialog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/device/file_drop_prompt.h"

extern char** environ;

namespace Platform {
namespace {

// Shared by the main thread and the dialog's thread. A std::thread destroyed while joinable ends
// the program, so after a native dialog CloseAll has to run before this static state goes.
struct DialogState {
  std::mutex mutex;
  std::thread thread;  // guarded by mutex
  pid_t child = -1;    // guarded by mutex
  bool open = false;   // guarded by mutex
};

DialogState& State() {
  static DialogState state;
  return state;
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string all(path);
  // For "/usr/bin:/bin" the folders start at 0 and 9, then start becomes 14, past the size of 13,
  // and the loop ends. Empty entries are skipped.
  for (size_t start = 0; start <= all.size();) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    const std::string folder = all.substr(start, end - start);
    if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs the dialog program and reads the chosen path from its standard output.
void RunNative(std::vector<std::string> argv, FileDialog::Answer answer) {
  DialogState& s = State();
  int out[2];
  std::string chosen;
  if (::pipe2(out, O_CLOEXEC) == 0) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both pipe ends are close-on-exec, but the duplicate made here is not, so the dialog keeps
    // just its standard output.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // A group of its own, so that closing the dialog ends every process it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    // Started without a shell: the texts are arguments, whatever they hold.
    const int spawned = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(out[1]);
    if (spawned == 0) {
      {
        std::lock_guard lock(s.mutex);
        s.child = pid;
      }
      char buffer[4096];
      // A read gives 0 only when every write end is closed, which is why this process closed its
      // own copy first.
      for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        chosen.append(buffer, static_cast<size_t>(n));
        if (chosen.size() > 64 * 1024) break;  // no path is that long
      }
      int status = 0;
      // Reaps the child so that no zombie stays behind; a signal that interrupts the wait just
      // repeats it.
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      {
        std::lock_guard lock(s.mutex);
        s.child = -1;
      }
      // Cancelling ends the dialog with another status and no output.
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) chosen.clear();
    } else {
      Log::Warning("The file dialog ", argv[0], " couldn't be started");
    }
    ::close(out[0]);
  }
  while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
  if (chosen.find('\n') != std::string::npos) chosen.clear();  // one file was asked for
  {
    std::lock_guard lock(s.mutex);
    s.open = false;
  }
  // Runs with the mutex released. Every failure above, from the pipe to the exit status, arrives
  // here as an empty path, so the caller still hears back.
  answer(chosen);
}

}  // namespace

FileDialog::Kind FileDialog::Available() {
  if (OnPath("zenity")) return Kind::Zenity;
  if (OnPath("kdialog")) return Kind::Kdialog;
  return Kind::InGame;
}

void FileDialog::ChooseMp3(const Texts& texts, Answer answer, const std::string& startFolder) {
  DialogState& s = State();
  {
    std::lock_guard lock(s.mutex);
    if (s.open) {
      Log::Warning("A file dialog is open already");
      answer("");
      return;
    }
    s.open = true;
  }
  const Kind kind = Available();
  if (kind == Kind::InGame) {
    FileDropPrompt::Open(texts.prompt, texts.cancel, [answer](const std::string& path) {
      {
        std::lock_guard lock(State().mutex);
        State().open = false;
      }
      answer(path);
    });
    return;
  }
  std::vector<std::string> argv;
  // The slash at the end makes the dialog open inside the folder instead of taking its last part
  // as a file name.
  const std::string folder = startFolder.empty() ? std::string() : startFolder + "/";
  if (kind == Kind::Zenity) {
    argv = {"zenity", "--file-selection", "--title=" + texts.title, "--file-filter=MP3 | *.mp3 *.MP3 *.Mp3"};
    if (!folder.empty()) argv.push_back("--filename=" + folder);
  } else {
    // kdialog wants the patterns before the filter's name, the reverse of zenity. Its start folder
    // is positional, so "." holds the place when none is given.
    argv = {"kdialog", "--title", texts.title, "--getopenfilename", folder.empty() ? "." : folder, "*.mp3 *.MP3|MP3"};
  }
  std::lock_guard lock(s.mutex);
  // Assigning to a thread that is still joinable would end the program.
  if (s.thread.joinable()) s.thread.join();  // the last dialog's thread, already done
  s.thread = std::thread(RunNative, std::move(argv), std::move(answer));
}

void FileDialog::CloseAll() {
  DialogState& s = State();
  std::thread thread;
  {
    std::lock_guard lock(s.mutex);
    // The dialog leads its own process group, so the negated pid signals the whole group.
    if (s.child > 0) ::kill(-s.child, SIGTERM);
    // The thread is moved out and joined after the lock is released, because RunNative needs the
    // same mutex to finish.
    thread = std::move(s.thread);
  }
  if (thread.joinable()) thread.join();
  FileDropPrompt::Close();
}

}  // namespace Platform
