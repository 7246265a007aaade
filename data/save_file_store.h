#pragma once
// The save file on disk. A save goes to a temporary file that replaces the file in one rename, after the
// previous file was kept as a backup; a file that cannot be read is set aside under a new name (never
// overwritten) and the backup is read instead. A file that read only in part is kept under such a name too
// before anything replaces it, and never becomes the backup. Every such event is logged.
//
// Either stored form reads in every build: plain JSON (a JSON object starts with "{" after optional
// blanks, which Base64 never does) or enciphered text. Saves write the build's own form.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/json_fields.h"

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
    // Pass phrase of the cipher; required when `encipher` is set, and to read an enciphered file.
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
    Locked,              // the file is enciphered and no pass phrase is configured: left alone, saves held
  };

  struct ReadResult {
    ReadOutcome outcome = ReadOutcome::NoFile;
    // The stored JSON object when the outcome is Loaded or RestoredFromBackup.
    nlohmann::json document;
    // Keys given twice in the stored object (the last value is in `document`).
    JsonFields::DroppedMembers dropped;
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
  // The file last read held members the record could not take: keeps a copy of it under
  // "<name>.damaged-<UTC time>[-n]" (the file itself stays until the next save replaces it) and keeps it
  // out of the backup. Returns the copy's name; when no copy can be made, saves are refused until one is.
  std::string KeepDamagedCopy(const std::string& reason);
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
  // The JSON object in a file's text of either form, keys given twice noted in `dropped`; nothing (and the
  // reason) when it cannot be deciphered or parsed.
  std::optional<nlohmann::json> Decode(std::string_view text, std::string* error = nullptr,
                                       JsonFields::DroppedMembers* dropped = nullptr) const;
  // The JSON text in a file's text: plain JSON as it stands, enciphered text deciphered; nothing (and the
  // reason) when it cannot be deciphered.
  std::optional<std::string> PlainText(std::string_view text, std::string* error = nullptr) const;
  // True when a file's text is plain JSON rather than enciphered text.
  static bool IsPlainJson(std::string_view text);
  // Removes the file, its backup and any leftover temporary file.
  static void Delete(const std::string& path);

 private:
  // Points the backup name at the current file; the later rename over the file then leaves the backup
  // holding the previous content without copying it.
  void KeepBackup();
  // A free name "<name>.damaged-<UTC time>[-n]" for a file set aside.
  static std::string DamagedName(const std::string& path);
  // Moves an unreadable file to a damaged name; returns the new name, or empty.
  std::string SetAside(const std::string& path, const std::string& reason);
  // Copies the file last read to a damaged name; returns the new name, or empty.
  std::string CopyAside(const std::string& reason);
  enum class ReadOneOutcome { Read, Damaged, Locked };
  // Reads and decodes one file.
  ReadOneOutcome ReadOne(const std::string& path, ReadResult& result, std::string* error) const;

  Options _options;
  // The file on disk is one this store read whole or wrote; only such a file may become the backup.
  bool _fileIsGood = false;
  // The file last read (the file or its backup), for KeepDamagedCopy.
  std::string _lastRead;
  // A file read only in part still waits for its damaged copy: saves would overwrite it.
  std::string _damagedCopyPending;
  // The file on disk is enciphered and cannot be read here: saves would overwrite the player's data.
  bool _locked = false;
};

}  // namespace Kovo
