/*
 * Turns text into a Base64 string that can be read back with the pass phrase, and reverses that.
 * Encrypt draws a salt and an IV, derives the key, pads and chains the blocks in one buffer, and
 * hands that buffer to ToBase64. Decrypt takes the path backwards: FromBase64, a length check, the
 * key from the stored salt, unchaining, then the padding check. The buffer layout and the header's
 * constants form a format both directions share, so changing either makes earlier output
 * unreadable. No state is kept between calls.
 */
#include "data/encript_util.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <span>

#include "data/rijndael.h"

namespace Kovo {
namespace {

using Bytes = std::uint8_t;
// The chaining loops XOR this many bytes of the IV into the first block, so kIvSize must not be
// smaller.
constexpr std::size_t kBlock = Rijndael::kBlockSize;

void SetError(std::string* error, const char* text) {
  if (error) *error = text;
}

// Overwrites secrets when they go out of scope, whichever way the function leaves.
template <typename T>
struct Wipe {
  // Held by reference, so declare the Wipe after the value it covers: it is then destroyed first,
  // while the value still exists. size() is taken as a byte count, which holds for one-byte
  // elements only.
  T& value;
  ~Wipe() { OPENSSL_cleanse(value.data(), value.size()); }
};

// Reads kSaltSize bytes from salt. The same pass phrase and salt give the same key, which is how
// Decrypt recovers it without the key being stored.
bool DeriveKey(std::string_view passPhrase, const Bytes* salt, std::array<Bytes, Rijndael::kKeySize>& key) {
  return PKCS5_PBKDF2_HMAC(passPhrase.data(), static_cast<int>(passPhrase.size()), salt,
                           static_cast<int>(EncriptUtil::kSaltSize), EncriptUtil::DerivationIterations,
                           EVP_sha1(), static_cast<int>(key.size()), key.data()) == 1;
}

constexpr std::array<bool, 256> MakeBase64Alphabet() {
  std::array<bool, 256> table{};
  for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"))
    table[static_cast<unsigned char>(c)] = true;
  return table;
}
// The standard alphabet only: no "-" or "_" of the URL form, no blanks or line breaks.
constexpr std::array<bool, 256> kBase64Alphabet = MakeBase64Alphabet();

Bytes* AsBytes(char* p) { return reinterpret_cast<Bytes*>(p); }
const Bytes* AsBytes(const char* p) { return reinterpret_cast<const Bytes*>(p); }

}  // namespace

bool EncriptUtil::Generate256BitsOfRandomEntropy(std::array<std::uint8_t, Keysize / 8>& out) {
  return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

std::string EncriptUtil::ToBase64(std::string_view bytes) {
  // Four characters for every three bytes begun: 4 bytes give 4 * (6 / 3) = 8.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  // EVP_EncodeBlock takes an int length; encode in slices so any size works.
  constexpr std::size_t kSlice = 3 * 1024 * 1024;
  std::size_t written = 0;
  for (std::size_t at = 0; at < bytes.size(); at += kSlice) {
    // The slice length is a multiple of three, so only the last slice can end in "="; padding in
    // the middle would make the text undecodable.
    std::size_t n = std::min(kSlice, bytes.size() - at);
    // EVP_EncodeBlock also writes a terminating NUL that it does not count. The next slice
    // overwrites it, and after the last one it falls on the string's own terminator.
    written += static_cast<std::size_t>(
        EVP_EncodeBlock(AsBytes(out.data() + written), AsBytes(bytes.data() + at), static_cast<int>(n)));
  }
  out.resize(written);
  return out;
}

std::optional<std::string> EncriptUtil::FromBase64(std::string_view text) {
  // Empty text passes and decodes to an empty string, which is distinct from nullopt.
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // Counts at most two "=". A third, as in "A===", is left to the loop below, which rejects it
  // because "=" is not in the table.
  if (!text.empty() && text.back() == '=') padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
  // Checked here because EVP_DecodeBlock by itself tolerates blanks around the text. The unsigned
  // cast keeps bytes above 127 from becoming negative indexes.
  for (std::size_t i = 0; i < text.size() - padding; ++i)
    if (!kBase64Alphabet[static_cast<unsigned char>(text[i])]) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  constexpr std::size_t kSlice = 4 * 1024 * 1024;
  // Counts the padding's zero bytes too: "QQ==" gives 3, and taking off the padding of 2 leaves
  // the one real byte.
  std::size_t written = 0;
  for (std::size_t at = 0; at < text.size(); at += kSlice) {
    std::size_t n = std::min(kSlice, text.size() - at);
    int got = EVP_DecodeBlock(AsBytes(out.data() + written), AsBytes(text.data() + at), static_cast<int>(n));
    if (got < 0) return std::nullopt;
    written += static_cast<std::size_t>(got);
  }
  // EVP_DecodeBlock counts the padding as zero bytes.
  out.resize(written - padding);
  return out;
}

std::optional<std::string> EncriptUtil::Encrypt(std::string_view plainText, std::string_view passPhrase,
                                                std::string* error) {
  std::array<Bytes, kSaltSize> salt{};
  std::array<Bytes, kIvSize> iv{};
  if (!Generate256BitsOfRandomEntropy(salt) || !Generate256BitsOfRandomEntropy(iv)) {
    SetError(error, "the random source failed");
    return std::nullopt;
  }
  std::array<Bytes, Rijndael::kKeySize> key{};
  Wipe<decltype(key)> wipeKey{key};
  if (!DeriveKey(passPhrase, salt.data(), key)) {
    SetError(error, "key derivation failed");
    return std::nullopt;
  }
  Rijndael cipher{std::span<const Bytes, Rijndael::kKeySize>(key)};

  // PKCS#7 always pads, a whole block when the text fills the last one.
  const std::size_t pad = kBlock - plainText.size() % kBlock;
  // With 32-byte blocks, 50 bytes of text get 14 of padding and make 64; 64 bytes get a full 32
  // and make 96.
  const std::size_t cipherSize = plainText.size() + pad;
  std::string raw(kSaltSize + kIvSize + cipherSize, '\0');
  Bytes* out = AsBytes(raw.data());
  std::memcpy(out, salt.data(), kSaltSize);
  std::memcpy(out + kSaltSize, iv.data(), kIvSize);
  Bytes* body = out + kSaltSize + kIvSize;
  // An empty string_view may hold a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (!plainText.empty()) std::memcpy(body, plainText.data(), plainText.size());
  std::memset(body + plainText.size(), static_cast<int>(pad), pad);

  // Points at the previous ciphertext block, or the IV for the first. Encryption is in place, so
  // by the time a block is used as the chain it already holds ciphertext.
  const Bytes* chain = iv.data();
  for (std::size_t at = 0; at < cipherSize; at += kBlock) {
    Bytes* block = body + at;
    for (std::size_t i = 0; i < kBlock; ++i) block[i] ^= chain[i];
    cipher.EncryptBlock(block, block);
    chain = block;
  }
  return ToBase64(raw);
}

std::optional<std::string> EncriptUtil::Decrypt(std::string_view cipherText, std::string_view passPhrase,
                                                std::string* error) {
  std::optional<std::string> raw = FromBase64(cipherText);
  if (!raw) {
    SetError(error, "not valid Base64");
    return std::nullopt;
  }
  const std::size_t header = kSaltSize + kIvSize;
  // At least one whole block must follow the header, so the smallest accepted input is 96 bytes.
  // This also keeps the read of the last plaintext byte below in bounds.
  if (raw->size() < header + kBlock || (raw->size() - header) % kBlock != 0) {
    SetError(error, "too short or truncated: not whole cipher blocks");
    return std::nullopt;
  }
  const Bytes* in = AsBytes(raw->data());
  std::array<Bytes, Rijndael::kKeySize> key{};
  Wipe<decltype(key)> wipeKey{key};
  if (!DeriveKey(passPhrase, in, key)) {
    SetError(error, "key derivation failed");
    return std::nullopt;
  }
  Rijndael cipher{std::span<const Bytes, Rijndael::kKeySize>(key)};

  const std::size_t cipherSize = raw->size() - header;
  std::string plain(cipherSize, '\0');
  Bytes* out = AsBytes(plain.data());
  const Bytes* chain = in + kSaltSize;
  const Bytes* body = in + header;
  for (std::size_t at = 0; at < cipherSize; at += kBlock) {
    // Written to a separate buffer, because the untouched ciphertext of this block is needed to
    // unchain the next one.
    cipher.DecryptBlock(body + at, out + at);
    for (std::size_t i = 0; i < kBlock; ++i) out[at + i] ^= chain[i];
    chain = body + at;
  }
  // A wrong pass phrase or a damaged text almost always shows here, as padding that is not n bytes of n.
  const std::size_t pad = out[cipherSize - 1];
  // The range is tested before the loop, which therefore stays within the last block.
  bool padOk = pad >= 1 && pad <= kBlock;
  for (std::size_t i = 0; padOk && i < pad; ++i) padOk = out[cipherSize - 1 - i] == pad;
  if (!padOk) {
    OPENSSL_cleanse(plain.data(), plain.size());
    SetError(error, "bad padding (wrong pass phrase or damaged text)");
    return std::nullopt;
  }
  plain.resize(cipherSize - pad);
  return plain;
}

}  // namespace Kovo
