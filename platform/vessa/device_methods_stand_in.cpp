// "com.orbelin.vessa.FacadeAndroidMethods": the SDK's device functions, done with the desktop's own
// pieces. Quitting ends the game's loop; mail opens the desktop's mail program; vibration is the rumble of
// a game controller; the music folder and the MP3 list come from the desktop's folders and recent files;
// an MP3 is valid when its frames decode; the private copy goes to the SDK's folder; the file picker is
// the desktop's dialog, answering with the engine message "FileResult"; free space comes from statvfs;
// the older editions' data are the files "legacy/kovo1.json" and "legacy/kovo2.json" of the SDK's folder.
#include <charconv>
#include <filesystem>

#include "platform/android/engine_messages.h"
#include "platform/android/java_class.h"
#include "platform/android/main_loop_queue.h"
#include "platform/audio/mp3_file_info.h"
#include "platform/core/application.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"
#include "platform/core/utf8.h"
#include "platform/device/controller_rumble.h"
#include "platform/device/desktop_folders.h"
#include "platform/device/disk_space.h"
#include "platform/device/file_dialog.h"
#include "platform/device/mp3_files.h"
#include "platform/device/private_copy.h"
#include "platform/net/url_encoding.h"
#include "platform/vessa/records/local_text.h"
#include "platform/vessa/vessa_classes.h"

namespace Platform::VessaClasses {
namespace {

constexpr const char* kClassName = "com.orbelin.vessa.FacadeAndroidMethods";
constexpr size_t kMaximumLegacyBytes = 4 << 20;

struct DeviceOptions {
  std::string dataDirectory;
  std::string receiver;
};

// A plain mail address: no spaces, separators or controls that could change the mail address's meaning.
bool IsMailAddress(const std::string& address) {
  const auto at = address.find('@');
  if (at == std::string::npos || at == 0 || at + 1 >= address.size() || address.find('@', at + 1) != std::string::npos)
    return false;
  for (unsigned char c : address)
    if (c <= ' ' || c == '?' || c == '&' || c == '#' || c == '%' || c == '/' || c == '\\' || c == ',' || c == ';' || c == 0x7F)
      return false;
  return true;
}

// A tag text as one field of the picker's answer: the fields' separator and line breaks become spaces.
std::string Field(std::string text) {
  for (char& c : text)
    if (c == ';' || c == '\n' || c == '\r') c = ' ';
  return Utf8::IsValid(text) ? text : std::string();
}

std::string DecimalSeconds(float seconds) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, seconds).ptr;
  return std::string(text, end);
}

// The picker's answer (four fields separated by ";"): the file's address, its title, its length in
// seconds and its genre. The address is a "file://" one, so a ";" in a folder's name cannot split it.
std::string PickerAnswer(const std::string& path) {
  auto tags = ReadMp3Tags(path);
  const std::string address = "file://" + PercentEncode(path, "/");
  return address + ";" + Field(tags ? tags->title : "") + ";" + DecimalSeconds(tags ? tags->durationSeconds : 0) + ";" +
         Field(tags ? tags->genre : "");
}

// The nearest folder of `path` that exists: free space is the disk's, whether or not the game's own
// folder is made yet.
std::string ExistingFolder(std::filesystem::path path) {
  std::error_code ec;
  while (!path.empty() && !std::filesystem::exists(path, ec) && path.has_parent_path() && path != path.parent_path())
    path = path.parent_path();
  return path.string();
}

std::string LegacyText(const std::string& file) {
  std::error_code ec;
  if (std::filesystem::file_size(file, ec) > kMaximumLegacyBytes && !ec) {
    Log::Warning("Older edition's data ", file, " is too large to be read");
    return "";
  }
  auto text = ReadFile(file);
  if (!text) return "";
  if (!Utf8::IsValid(*text)) {
    Log::Warning("Older edition's data ", file, " is not UTF-8 text and is not handed over");
    return "";
  }
  return *text;
}

}  // namespace

void RegisterDeviceMethods(const VessaSdk::Options& options) {
  DeviceOptions o{options.dataDirectory.empty() ? Application::PersistentDataPath() : options.dataDirectory,
                  options.messageReceiver};
  JavaClassDefinition definition{.name = kClassName};
  auto& m = definition.staticMethods;
  m["closeApp"] = [](JavaArgs args) {
    RequireArgumentCount(kClassName, "closeApp", args, 0);
    Application::Quit();
    return JavaValue();
  };
  m["sendComment"] = [](JavaArgs args) {
    RequireArgumentCount(kClassName, "sendComment", args, 5);
    RequireActivity(kClassName, "sendComment", args[0]);
    (void)args[1].AsString();  // the chooser's title: the desktop opens its mail program straight away
    const std::string& address = args[2].AsString();
    if (!IsMailAddress(address)) throw JavaException("java.lang.IllegalArgumentException", "not a mail address: " + address);
    const std::string mail = "mailto:" + address + "?subject=" + PercentEncode(args[3].AsString()) +
                             "&body=" + PercentEncode(args[4].AsString());
    if (!Application::OpenURL(mail)) Log::Warning("The mail program couldn't be opened");
    return JavaValue();
  };
  m["vibrate"] = [](JavaArgs args) {
    RequireArgumentCount(kClassName, "vibrate", args, 3);
    RequireActivity(kClassName, "vibrate", args[0]);
    return JavaValue(static_cast<std::int32_t>(ControllerRumble::Vibrate(args[1].AsLong(), args[2].AsInt())));
  };
  m["getMusicDirectoryPath"] = [](JavaArgs args) {
    RequireArgumentCount(kClassName, "getMusicDirectoryPath", args, 0);
    return JavaValue(DesktopFolders::Music());
  };
  m["isValidMp3"] = [](JavaArgs args) {
    RequireArgumentCount(kClassName, "isValidMp3", args, 1);
    auto path = LocalPathOf(args[0].AsString());
    return JavaValue(path && IsValidMp3File(*path));
  };
  m["getMp3Files"] = [](JavaArgs args) {
    RequireArgumentCount(kClassName, "getMp3Files", args, 1);
    RequireActivity(kClassName, "getMp3Files", args[0]);
    const auto files = FindMp3Files({.musicFolder = DesktopFolders::Music(), .recentFiles = DesktopFolders::RecentFiles()});
    std::string joined;
    for (size_t i = 0; i < files.size(); ++i) joined += (i ? ";" : "") + files[i];
    return JavaValue(joined);
  };
  m["copyMp3ToPersistentDataPath"] = [o](JavaArgs args) {
    RequireArgumentCount(kClassName, "copyMp3ToPersistentDataPath", args, 2);
    RequireActivity(kClassName, "copyMp3ToPersistentDataPath", args[0]);
    auto copy = CopyIntoFolder(args[1].AsString(), o.dataDirectory + "/LocalSongs");
    if (!copy.ok) throw JavaException("java.io.IOException", copy.error);
    return JavaValue(copy.path);
  };
  m["getLegacyConfig"] = [o](JavaArgs args) {
    RequireArgumentCount(kClassName, "getLegacyConfig", args, 1);
    RequireActivity(kClassName, "getLegacyConfig", args[0]);
    return JavaValue(LegacyText(o.dataDirectory + "/legacy/kovo1.json"));
  };
  m["getLegacyConfigKovo2"] = [o](JavaArgs args) {
    RequireArgumentCount(kClassName, "getLegacyConfigKovo2", args, 1);
    RequireActivity(kClassName, "getLegacyConfigKovo2", args[0]);
    return JavaValue(LegacyText(o.dataDirectory + "/legacy/kovo2.json"));
  };
  m["showFileDialog"] = [o](JavaArgs args) {
    RequireArgumentCount(kClassName, "showFileDialog", args, 1);
    RequireActivity(kClassName, "showFileDialog", args[0]);
    // The picker belongs to the main loop; its answer comes back as an engine message, or not at all
    // when the player cancels.
    MainLoopQueue::Post([receiver = o.receiver] {
      const std::string lang = VessaText::LanguageCode();
      FileDialog::Texts texts{std::string(VessaText::Get(VessaText::Word::ChooseMp3, lang)),
                              std::string(VessaText::Get(VessaText::Word::DropMp3, lang)),
                              std::string(VessaText::Get(VessaText::Word::Cancel, lang))};
      FileDialog::ChooseMp3(texts, [receiver](const std::string& path) {
        if (path.empty()) {
          Log::Info("File picker: nothing was chosen");
          return;
        }
        EngineMessages::Send(receiver, "FileResult", PickerAnswer(path));
      }, DesktopFolders::Music());
    });
    return JavaValue();
  };
  m["getFreeDiskSpace"] = [o](JavaArgs args) {
    RequireArgumentCount(kClassName, "getFreeDiskSpace", args, 1);
    // In mebibytes: internal storage is the game's data folder, external the user's music folder.
    const std::string folder = args[0].AsBoolean() ? DesktopFolders::Music() : o.dataDirectory;
    return JavaValue(static_cast<std::int32_t>(FreeMegabytes(ExistingFolder(folder))));
  };
  JavaRuntime::Register(std::move(definition));
}

}  // namespace Platform::VessaClasses
