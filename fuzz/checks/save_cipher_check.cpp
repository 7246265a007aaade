// The save file's cipher step (data/encript_util.h, data/save_file_store.h). Any text a save file holds is
// read as plain JSON (it starts with "{" after blanks) or deciphered; what cannot be deciphered is refused
// with a reason, never an exception or a crash. A text that deciphers is whole cipher blocks of Base64 whose
// padding is PKCS#7, and enciphering what came out reads back the same. Base64 decoding is strict and the
// inverse of the encoding. A plain JSON text written enciphered reads back as itself.
#include <string>
#include <string_view>

#include "data/encript_util.h"
#include "data/save_file_store.h"
#include "fuzz/checks/fuzz_checks.h"

namespace Kovo::Fuzz {
namespace {

constexpr const char* kReader = "SaveFileStore cipher";
// Any 26 letters do: the check is about the bytes around the key, not the key.
constexpr const char* kPassPhrase = "FuzzPassPhraseOfLettersAbc";

SaveFileStore& EncipheringStore() {
  static SaveFileStore store([] {
    SaveFileStore::Options options;
    options.path = "/nonexistent/prefs.json";  // never read or written here
    options.encipher = true;
    options.passPhrase = kPassPhrase;
    return options;
  }());
  return store;
}

void CheckBase64(std::string_view text) {
  const std::optional<std::string> bytes = EncriptUtil::FromBase64(text);
  if (!bytes) return;
  if (bytes->size() != text.size() / 4 * 3 - (text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0))
    Broken(kReader, "FromBase64 gives another number of bytes than the text holds");
  const std::string again = EncriptUtil::ToBase64(*bytes);
  if (again.size() != text.size()) Broken(kReader, "ToBase64 of what FromBase64 read has another length");
  if (EncriptUtil::FromBase64(again) != bytes) Broken(kReader, "ToBase64 and FromBase64 are not inverses");
}

void CheckRoundTrip(const std::string& plain, const char* what) {
  std::string error;
  const std::optional<std::string> cipher = EncriptUtil::Encrypt(plain, kPassPhrase, &error);
  if (!cipher) Broken(kReader, std::string("Encrypt failed on ") + what + ": " + error);
  if (SaveFileStore::IsPlainJson(*cipher)) Broken(kReader, "an enciphered text reads as plain JSON");
  const std::optional<std::string> back = EncriptUtil::Decrypt(*cipher, kPassPhrase, &error);
  if (!back) Broken(kReader, std::string("Decrypt refuses what Encrypt wrote of ") + what + ": " + error);
  if (*back != plain) Broken(kReader, std::string("Decrypt of Encrypt changes ") + what);
}

}  // namespace

bool CheckSaveCipher(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckBase64(text);

  std::string error;
  const std::optional<std::string> deciphered = EncriptUtil::Decrypt(text, kPassPhrase, &error);
  if (!deciphered) {
    if (error.empty()) Broken(kReader, "Decrypt refused a text without a reason");
  } else {
    const std::optional<std::string> raw = EncriptUtil::FromBase64(text);
    if (!raw) Broken(kReader, "Decrypt accepted a text that is not Base64");
    const std::size_t header = EncriptUtil::kSaltSize + EncriptUtil::kIvSize;
    if (raw->size() < header + 32 || (raw->size() - header) % 32 != 0)
      Broken(kReader, "Decrypt accepted a text that is not whole cipher blocks");
    const std::size_t padding = raw->size() - header - deciphered->size();
    if (padding < 1 || padding > 32) Broken(kReader, "Decrypt removed no PKCS#7 padding of 1 to 32 bytes");
    CheckRoundTrip(*deciphered, "a deciphered text");
  }

  // The reading of a save file's text, either form.
  error.clear();
  const std::optional<std::string> plain = EncipheringStore().PlainText(text, &error);
  if (SaveFileStore::IsPlainJson(text)) {
    if (!plain || *plain != text) Broken(kReader, "PlainText changes a plain JSON text");
    // What a release build writes of this text reads back as it.
    const std::optional<std::string> encoded = EncipheringStore().Encode(text, &error);
    if (!encoded) Broken(kReader, "Encode failed: " + error);
    const std::optional<std::string> back = EncipheringStore().PlainText(*encoded, &error);
    if (!back || *back != text) Broken(kReader, "an enciphered save does not read back as the text it holds");
  } else if (!plain) {
    if (error.empty()) Broken(kReader, "PlainText refused a text without a reason");
  } else if (deciphered && *plain != *deciphered) {
    Broken(kReader, "PlainText deciphers another text than Decrypt");
  }
  return plain.has_value();
}

}  // namespace Kovo::Fuzz
