#pragma once
// The save file on disk. A save goes to a temporary file that replaces the file in one rename, after the
// previous file was kept as a backup; a file that cannot be read is set aside under a new name (never
// overwritten) and the backup is read instead. Every such event is logged.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kovo {

class SaveFileStore {
 public:
  // Writes `data` to `path` so that readers see the old or the new content, never a mix; the default is
  // Platform::WriteFileAtomic. Tests replace it to make writes fail.
  using Writer = std::function<bool(const std::string& path, std::string_view data, bool flushToDisk,
                                    std::string* error)>;

  struct Options {
    // The save file ("prefs.json" in the persistent-data directory).
    std::string path;
    // Store enciphered text (release builds) rather than plain JSON (development builds).
    bool encipher = false;
    // Pass phrase of the cipher; required when `encipher` is set.
    std::string passPhrase;
    // Flush each save to the disk before it replaces the file.
    bool flushToDisk = true;
    // Empty means Platform::WriteFileAtomic.
    Writer writer;
  };

  enum class ReadOutcome {
    Loaded,              // the file read well
    RestoredFromBackup,  // the file was unreadable (and set aside) or missing; the backup read well
    NoFile,              // there is no file: a first run
    Unreadable,          // neither the file nor a backup read; both were set aside
  };

  struct ReadResult {
    ReadOutcome outcome = ReadOutcome::NoFile;
    // The stored JSON object when the outcome is Loaded or RestoredFromBackup.
    nlohmann::json document;
    // Names the unreadable files were moved to.
    std::vector<std::string> setAside;
  };

  explicit SaveFileStore(Options options);

  const std::string& Path() const { return _options.path; }
  std::string BackupPath() const { return _options.path + ".bak"; }
  const Options& GetOptions() const { return _options; }
  void SetFlushToDisk(bool flush) { _options.flushToDisk = flush; }
  void SetWriter(Writer writer) { _options.writer = std::move(writer); }
  // True when saves can be written and read: a build that enciphers needs its pass phrase.
  bool IsConfigured() const;

  // Reads the file, falling back on the backup as described above.
  ReadResult Read();
  enum class WriteOutcome {
    Written,
    EncodeFailed,  // nothing was written: no pass phrase, or the random source failed
    WriteFailed,   // the disk refused the write (full, read-only, ...); the previous file is intact
  };
  // Encodes the JSON text (enciphered, or as it stands) and replaces the file with it, keeping the
  // previous file as the backup. On failure the previous file is left as it was and the reason is in
  // `error`.
  WriteOutcome Write(std::string_view json, std::string* error = nullptr);
  // The file's text for a JSON text, as Write stores it.
  std::optional<std::string> Encode(std::string_view json, std::string* error = nullptr) const;
  // The JSON object in a file's text; nothing (and the reason) when it cannot be deciphered or parsed.
  std::optional<nlohmann::json> Decode(std::string_view text, std::string* error = nullptr) const;
  // Removes the file, its backup and any leftover temporary file.
  static void Delete(const std::string& path);

 private:
  // Points the backup name at the current file; the later rename over the file then leaves the backup
  // holding the previous content without copying it.
  void KeepBackup();
  // Moves an unreadable file to "<name>.damaged-<UTC time>[-n]"; returns the new name, or empty.
  std::string SetAside(const std::string& path, const std::string& reason);
  // Reads and decodes one file; nothing when it is missing or unreadable.
  std::optional<nlohmann::json> ReadOne(const std::string& path, std::string* error) const;

  Options _options;
  // The file on disk is one this store read or wrote; only such a file may become the backup.
  bool _fileIsGood = false;
};

}  // namespace Kovo
