#pragma once
// Facts about the running application and the device, and the few things it can ask of the platform.
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

class Application {
 public:
  // Directory for files the game keeps between runs; created on first use.
  static const std::string& PersistentDataPath();
  static void SetPersistentDataPath(const std::string& path);
  // Directory of the shipped content (bundles, settings).
  static const std::string& ContentPath();
  static void SetContentPath(const std::string& path);
  static const std::string& Version();
  static bool IsDevelopmentBuild();
  static bool IsHeadless();
  static void SetHeadless(bool headless);
  // The device language as an English name ("English", "French", "Russian", ...; "Unknown" for a language
  // without a name here): the first of the desktop's preferred locales (SDL_GetPreferredLocales), else the
  // environment (LC_ALL, LC_MESSAGES, LANG), else "English"; unless overridden.
  static std::string SystemLanguage();
  static void SetSystemLanguage(const std::string& languageName);
  // The language a locale name ("ja_JP.UTF-8", "pt-BR", "es") is in, as SystemLanguage names it.
  static std::string LanguageOfLocale(std::string_view locale);

  // Asks the loop to end after the current frame.
  static void Quit();
  static bool QuitRequested();
  static void ClearQuitRequest();

  // Opens a web, mail or store address with the desktop's handler. Other schemes are refused and logged,
  // so text from outside can never start a program. Headless runs only log the address.
  static bool OpenURL(const std::string& url);
  // Replaces the handler (tests record the address instead).
  static void SetOpenURLHandler(std::function<bool(const std::string&)> handler);

  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  // Vertical sync: 0 off (frames paced by the target frame rate), 1 on. Windowed runs apply it.
  static int VSyncCount();
  static void SetVSyncCount(int count);
  // Screen sleep setting: -1 never sleep, -2 system setting.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  static int SleepTimeout();
  static void SetSleepTimeout(int value);
};

}  // namespace Platform
