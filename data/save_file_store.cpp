/*
 * Stores a JSON text in one file with one backup beside it, plain or enciphered, and reads it
 * back. Read tries the file, then the backup, and moves aside what it cannot use. It also records
 * whether the file is good, which path was read, whether a copy is owed and whether the store is
 * locked, and Write obeys these marks, so Read belongs before the first Write. Write encodes
 * first, then settles an owed copy, renews the backup and finally replaces the file.
 */
#include "data/save_file_store.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "data/encript_util.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"

namespace Kovo {
namespace {

namespace fs = std::filesystem;
using Platform::Log;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Returns a view into the caller's text, empty when there is nothing but whitespace. For " ab\n",
// first is 1 and last is 2, so two characters from position 1 remain.
std::string_view Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Resolves to whole seconds, so two calls can give the same stamp; DamagedName adds a number when
// that happens.
std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof(buffer), "%Y%m%d-%H%M%S", &utc);
  return buffer;
}

}  // namespace

SaveFileStore::SaveFileStore(Options options) : _options(std::move(options)) {
  // Filling in the default here lets the other methods call the writer without testing it.
  if (!_options.writer) _options.writer = &Platform::WriteFileAtomic;
}

bool SaveFileStore::IsConfigured() const { return !_options.encipher || !_options.passPhrase.empty(); }

std::optional<std::string> SaveFileStore::Encode(std::string_view json, std::string* error) const {
  if (!_options.encipher) return std::string(json);
  if (_options.passPhrase.empty()) {
    SetError(error, "no pass phrase is configured");
    return std::nullopt;
  }
  return EncriptUtil::Encrypt(json, _options.passPhrase, error);
}

// Looks at the first character that is not whitespace and parses nothing: broken JSON starting
// with a brace still counts as plain and fails later in Decode, while an empty text counts as
// enciphered.
bool SaveFileStore::IsPlainJson(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

// Goes by the content and not by the encipher option, so a store reads both forms whichever it
// writes. The error texts here have no subject because the log lines put the path in front of
// them.
std::optional<std::string> SaveFileStore::PlainText(std::string_view text, std::string* error) const {
  if (IsPlainJson(text)) return std::string(text);
  if (_options.passPhrase.empty()) {
    SetError(error, "is enciphered and no pass phrase is configured");
    return std::nullopt;
  }
  std::string why;
  std::optional<std::string> deciphered = EncriptUtil::Decrypt(Trimmed(text), _options.passPhrase, &why);
  if (!deciphered) SetError(error, "is no JSON object and cannot be deciphered: " + why);
  return deciphered;
}

std::optional<nlohmann::json> SaveFileStore::Decode(std::string_view text, std::string* error,
                                                    JsonFields::DroppedMembers* dropped) const {
  std::optional<std::string> plain = PlainText(text, error);
  if (!plain) return std::nullopt;
  return JsonFields::ParseObject(*plain, dropped, error);
}

// Fills `result` only on success, so a failed try at the file leaves nothing behind for the try at
// the backup.
SaveFileStore::ReadOneOutcome SaveFileStore::ReadOne(const std::string& path, ReadResult& result,
                                                     std::string* error) const {
  std::optional<std::string> text = Platform::ReadFile(path);
  if (!text) {
    SetError(error, std::string("cannot be read: ") + std::strerror(errno));
    return ReadOneOutcome::Damaged;
  }
  // Must come before Decode, which would report the missing phrase as an ordinary failure; Read
  // would then set an intact file aside as damaged.
  if (!IsPlainJson(*text) && _options.passPhrase.empty()) {
    SetError(error, "is enciphered and no pass phrase is configured");
    return ReadOneOutcome::Locked;
  }
  JsonFields::DroppedMembers dropped;
  std::optional<nlohmann::json> document = Decode(*text, error, &dropped);
  if (!document) return ReadOneOutcome::Damaged;
  result.document = std::move(*document);
  result.dropped = std::move(dropped);
  return ReadOneOutcome::Read;
}

std::string SaveFileStore::DamagedName(const std::string& path) {
  std::string base = path + ".damaged-" + UtcStamp();
  std::string target = base;
  std::error_code ec;
  // The symlink test catches links whose target is gone, which exists() reports as absent. Taken
  // names continue with -2, then -3.
  for (int n = 2; fs::exists(target, ec) || fs::is_symlink(target, ec); ++n) target = base + "-" + std::to_string(n);
  return target;
}

// Renaming within the directory keeps the content and frees the path for a new file. An empty
// result means the file is still where it was.
std::string SaveFileStore::SetAside(const std::string& path, const std::string& reason) {
  const std::string target = DamagedName(path);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    Log::Error("Save file ", path, " ", reason, "; it could not be set aside: ", ec.message());
    return {};
  }
  Log::Error("Save file ", path, " ", reason, "; set aside as ", target);
  return target;
}

// Copies instead of moving, so the file that was read stays in place until a save replaces it. The
// source is the backup when that was the one read.
std::string SaveFileStore::CopyAside(const std::string& reason) {
  const std::string target = DamagedName(_lastRead);
  // Written through the store's writer like a save: atomic and flushed, and refused like a save on a full disk.
  std::optional<std::string> content = Platform::ReadFile(_lastRead);
  std::string error = content ? std::string() : std::strerror(errno);
  if (!content || !_options.writer(target, *content, _options.flushToDisk, &error)) {
    Log::Error("Save file ", _lastRead, " ", reason, "; no copy of it could be kept (", error,
               "), so it is not overwritten until one is");
    return {};
  }
  Log::Error("Save file ", _lastRead, " ", reason, "; a copy of it is kept as ", target);
  return target;
}

std::string SaveFileStore::KeepDamagedCopy(const std::string& reason) {
  if (_lastRead.empty()) return {};
  // Read in part, the file is no longer the last clean record: the backup keeps that one.
  if (_lastRead == _options.path) _fileIsGood = false;
  std::string kept = CopyAside(reason);
  // A non-empty reason is what marks the copy as still owed, so callers must give one. The
  // conditional builds a new string before assigning, which matters when Write passes this very
  // member as `reason`.
  _damagedCopyPending = kept.empty() ? reason : std::string();
  return kept;
}

SaveFileStore::ReadResult SaveFileStore::Read() {
  ReadResult result;
  // Cleared first, so a repeated Read does not inherit the marks of the previous one.
  _fileIsGood = false;
  _lastRead.clear();
  _damagedCopyPending.clear();
  _locked = false;
  std::error_code ec;
  const std::string backup = BackupPath();
  // Ends the read without moving anything; the lock makes Write refuse until another Read clears
  // it.
  auto locked = [&](const std::string& path) {
    Log::Error("Save file ", path, " is enciphered and this build has no pass phrase to read it; it is left "
               "alone and nothing is saved over it");
    _locked = true;
    result.outcome = ReadOutcome::Locked;
    return result;
  };
  // A link whose target is gone counts as present, so it goes through ReadOne and is set aside
  // like a damaged file.
  if (!fs::exists(_options.path, ec) && !fs::is_symlink(_options.path, ec)) {
    // Saves only ever replace the file, so a backup without a file means the file was lost outside a save
    // (or a restore could not be written back): the backup is the player's data.
    if (!fs::exists(backup, ec)) {
      result.outcome = ReadOutcome::NoFile;
      return result;
    }
    Log::Error("Save file ", _options.path, " is missing but its backup is there");
  } else {
    std::string why;
    switch (ReadOne(_options.path, result, &why)) {
      case ReadOneOutcome::Read:
        _fileIsGood = true;
        _lastRead = _options.path;
        result.outcome = ReadOutcome::Loaded;
        return result;
      case ReadOneOutcome::Locked:
        return locked(_options.path);
      case ReadOneOutcome::Damaged:
        break;
    }
    if (std::string moved = SetAside(_options.path, why); !moved.empty()) result.setAside.push_back(moved);
  }

  if (fs::exists(backup, ec)) {
    std::string backupWhy;
    switch (ReadOne(backup, result, &backupWhy)) {
      case ReadOneOutcome::Read:
        Log::Warning("Save file restored from its backup ", backup);
        // _fileIsGood stays false here, so the save that writes the restored record back leaves
        // the backup alone, the only copy known to be readable.
        _lastRead = backup;
        result.outcome = ReadOutcome::RestoredFromBackup;
        return result;
      case ReadOneOutcome::Locked:
        return locked(backup);
      case ReadOneOutcome::Damaged:
        break;
    }
    if (std::string moved = SetAside(backup, "(backup) " + backupWhy); !moved.empty())
      result.setAside.push_back(moved);
  } else {
    Log::Error("Save file ", _options.path, " has no backup to restore");
  }
  result.outcome = ReadOutcome::Unreadable;
  return result;
}

// Runs just before the file is replaced and turns the current file into the backup, but only if it
// was read in full or written by this store. Failure is logged and does not stop the save.
void SaveFileStore::KeepBackup() {
  if (!_fileIsGood) return;
  const std::string backup = BackupPath();
  // Leftovers under this name are removed first, because link() fails when the name already
  // exists. The link shares its content with the file, so the writer must put a new file in place;
  // writing into the old one would change the backup too.
  const std::string staging = backup + ".tmp";
  ::unlink(staging.c_str());
  // A hard link costs no copy; the rename makes the switch of backups atomic.
  if (::link(_options.path.c_str(), staging.c_str()) == 0) {
    if (std::rename(staging.c_str(), backup.c_str()) != 0) {
      Log::Warning("Save file backup could not be kept: ", std::strerror(errno));
      ::unlink(staging.c_str());
    }
    return;
  }
  // errno still comes from link(), as nothing has been called since.
  if (errno == ENOENT) return;  // no previous file: nothing to keep
  // Storage without hard links: copy the previous file instead.
  std::optional<std::string> previous = Platform::ReadFile(_options.path);
  std::string error;
  if (!previous || !_options.writer(backup, *previous, _options.flushToDisk, &error))
    Log::Warning("Save file backup could not be kept: ", previous ? error : "the file cannot be read");
}

SaveFileStore::WriteOutcome SaveFileStore::Write(std::string_view json, std::string* error) {
  std::string why;
  if (_locked) {
    SetError(error, "the file on disk is enciphered and no pass phrase is configured to read it");
    return WriteOutcome::EncodeFailed;
  }
  // Encoding comes before anything on disk is touched, so a failure here leaves both file and
  // backup as they were.
  std::optional<std::string> text = Encode(json, &why);
  if (!text) {
    SetError(error, "cannot be encoded: " + why);
    return WriteOutcome::EncodeFailed;
  }
  // Retries the owed copy; success clears the member, so the second test sees whether the file may
  // be replaced now.
  if (!_damagedCopyPending.empty()) KeepDamagedCopy(_damagedCopyPending);
  if (!_damagedCopyPending.empty()) {
    SetError(error, "the file read in part could not be kept aside yet, so it is not overwritten");
    return WriteOutcome::WriteFailed;
  }
  KeepBackup();
  if (!_options.writer(_options.path, *text, _options.flushToDisk, &why)) {
    SetError(error, why);
    return WriteOutcome::WriteFailed;
  }
  // The next Write may now use this file as the backup. After a restore, the first save therefore
  // keeps the old backup and the second one renews it.
  _fileIsGood = true;
  return WriteOutcome::Written;
}

// Includes the staging names an interrupted save can leave behind. Names that do not exist are
// passed over, and the copies set aside as damaged remain.
void SaveFileStore::Delete(const std::string& path) {
  for (const std::string& name : {path, path + ".bak", path + ".bak.tmp", path + ".tmp"}) ::unlink(name.c_str());
}

}  // namespace Kovo
