#include "platform/core/application.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/log.h"

extern char** environ;

namespace Platform {
namespace {

struct AppState {
  std::string persistentPath;
  std::string contentPath;
  std::string language;
  bool headless = false;
  bool quit = false;
  int targetFrameRate = 60;
  int sleepTimeout = -2;
  int vSyncCount = 0;
  std::function<bool(const std::string&)> openUrl;
};

// Built on the first call, so it is ready even when another file's static initializer uses it.
AppState& State() {
  static AppState state;
  return state;
}

// An empty variable counts as unset, and without either one the folder is relative to the working
// directory.
std::string DefaultPersistentPath() {
  // The desktop's user data folder, as the XDG base directory rules give it.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kovo";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kovo";
  return "kovo-data";
}

// The language part of a locale name: "pt_BR.UTF-8", "pt-BR" and "pt" all give "pt"; "C" and "POSIX" give
// nothing, as they name no language.
std::string LanguagePart(std::string_view locale) {
  std::string code(locale.substr(0, locale.find_first_of("_-.@")));
  for (char& c : code) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (code == "c" || code == "posix") return {};
  return code;
}

// The first language the desktop prefers. SDL knows the platform's ways of saying it; the environment
// variables are the fallback when SDL finds nothing (or only the "C" locale).
std::string PreferredLocale() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string first;
    for (const SDL_Locale* l = locales; l->language && first.empty(); ++l) first = LanguagePart(l->language);
    SDL_free(locales);
    if (!first.empty()) return first;
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value && !LanguagePart(value).empty()) return value;
  }
  return {};
}

}  // namespace

const std::string& Application::PersistentDataPath() {
  AppState& s = State();
  if (s.persistentPath.empty()) SetPersistentDataPath(DefaultPersistentPath());
  return s.persistentPath;
}

void Application::SetPersistentDataPath(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) Log::Error("Persistent-data directory ", path, " couldn't be created: ", ec.message());
  // The path is kept even when creating the folder failed, so later reads return it without trying
  // again.
  State().persistentPath = path;
}

const std::string& Application::ContentPath() { return State().contentPath; }
void Application::SetContentPath(const std::string& path) { State().contentPath = path; }

const std::string& Application::Version() {
  static const std::string version = KOVO_VERSION;
  return version;
}

bool Application::IsDevelopmentBuild() {
#ifdef KOVO_DEVELOPMENT
  return true;
#else
  return false;
#endif
}

bool Application::IsHeadless() { return State().headless; }
void Application::SetHeadless(bool headless) { State().headless = headless; }

std::string Application::SystemLanguage() {
  AppState& s = State();
  if (!s.language.empty()) return s.language;
  const std::string locale = PreferredLocale();
  return locale.empty() ? "English" : LanguageOfLocale(locale);
}

std::string Application::LanguageOfLocale(std::string_view locale) {
  static constexpr std::pair<std::string_view, const char*> kNames[] = {
      {"en", "English"}, {"fr", "French"},  {"de", "German"},  {"it", "Italian"}, {"pt", "Portuguese"},
      {"ru", "Russian"}, {"es", "Spanish"}, {"nl", "Dutch"},   {"pl", "Polish"},  {"ja", "Japanese"},
      {"zh", "Chinese"}, {"ko", "Korean"},  {"tr", "Turkish"}, {"sv", "Swedish"}, {"uk", "Ukrainian"}};
  const std::string code = LanguagePart(locale);
  for (const auto& [c, name] : kNames)
    if (code == c) return name;
  return "Unknown";
}

void Application::SetSystemLanguage(const std::string& languageName) { State().language = languageName; }

void Application::Quit() { State().quit = true; }
bool Application::QuitRequested() { return State().quit; }
void Application::ClearQuitRequest() { State().quit = false; }

bool Application::OpenURL(const std::string& url) {
  AppState& s = State();
  // An installed handler replaces everything below, including the scheme check, and its answer is
  // returned as it is.
  if (s.openUrl) return s.openUrl(url);
  // Only addresses a browser, mail program or store handles; never a local program or file.
  static const char* kSchemes[] = {"http://", "https://", "mailto:", "market://"};
  bool allowed = false;
  for (const char* scheme : kSchemes)
    if (url.rfind(scheme, 0) == 0) allowed = true;
  if (!allowed || url.find_first_of("\n\r") != std::string::npos) {
    Log::Warning("OpenURL refused an address with an unsupported scheme: ", url);
    return false;
  }
  Log::Info("OpenURL: ", url);
  // A headless run reports success for an accepted address but starts no program.
  if (s.headless) return true;
  // Started without a shell, so the address is one argument whatever it holds.
  std::string program = "xdg-open";
  // The argument list must end with a null pointer, and its strings must outlive the spawn call.
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // The spawn call returns its error number directly, with 0 meaning success. It also searches
  // PATH for the program.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("OpenURL: xdg-open is not available");
    return false;
  }
  // Reap it later without blocking the frame: a detached waiter is not worth a thread for this.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}

void Application::SetOpenURLHandler(std::function<bool(const std::string&)> handler) {
  State().openUrl = std::move(handler);
}

int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
int Application::VSyncCount() { return State().vSyncCount; }
void Application::SetVSyncCount(int count) { State().vSyncCount = count; }
int Application::SleepTimeout() { return State().sleepTimeout; }
void Application::SetSleepTimeout(int value) { State().sleepTimeout = value; }

}  // namespace Platform
