#pragma once
// The save file's cipher: a key derived from the pass phrase with PBKDF2-HMAC-SHA1 over a fresh salt,
// Rijndael with a 256-bit block in CBC mode with PKCS#7 padding and a fresh IV, the whole as Base64 of
// salt, IV and ciphertext. Every failure is a returned error, never an exception or a crash.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kovo {

class EncriptUtil {
 public:
  // Key length in bits (also the salt and IV length).
  static constexpr int Keysize = 256;
  // PBKDF2 iterations of the key derivation.
  static constexpr int DerivationIterations = 1000;
  static constexpr std::size_t kSaltSize = Keysize / 8;
  static constexpr std::size_t kIvSize = Keysize / 8;

  // Enciphers UTF-8 text; nothing (and the reason in `error`) when the random source fails.
  static std::optional<std::string> Encrypt(std::string_view plainText, std::string_view passPhrase,
                                            std::string* error = nullptr);
  // Deciphers what Encrypt wrote; nothing (and the reason) on bad Base64, a short or truncated text,
  // a wrong pass phrase or bad padding.
  static std::optional<std::string> Decrypt(std::string_view cipherText, std::string_view passPhrase,
                                            std::string* error = nullptr);
  // 32 bytes from the cryptographic random source; false when it fails.
  static bool Generate256BitsOfRandomEntropy(std::array<std::uint8_t, Keysize / 8>& out);

  // Standard Base64 with "=" padding and no line breaks.
  static std::string ToBase64(std::string_view bytes);
  // Strict decoding: only the standard alphabet, length a multiple of four, padding only at the end.
  static std::optional<std::string> FromBase64(std::string_view text);
};

}  // namespace Kovo
