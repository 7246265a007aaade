#pragma once
// Rijndael with a 256-bit block and a 256-bit key (14 rounds): the block cipher of the save file. AES
// fixed the block at 128 bits, so no maintained crypto library offers this variant.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Kovo {

class Rijndael {
 public:
  static constexpr std::size_t kBlockSize = 32;
  static constexpr std::size_t kKeySize = 32;
  static constexpr int kRounds = 14;

  // Expands the key for both directions.
  explicit Rijndael(std::span<const std::uint8_t, kKeySize> key);
  // Wipes the key schedules.
  ~Rijndael();
  Rijndael(const Rijndael&) = delete;
  Rijndael& operator=(const Rijndael&) = delete;

  // Enciphers one 32-byte block; `in` and `out` may be the same buffer.
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
  // Deciphers one 32-byte block; `in` and `out` may be the same buffer.
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

 private:
  static constexpr std::size_t kColumns = kBlockSize / 4;
  static constexpr std::size_t kScheduleWords = kColumns * (kRounds + 1);

  std::array<std::uint32_t, kScheduleWords> _encryptKeys{};
  // The equivalent inverse cipher's schedule: rounds reversed, InvMixColumns applied to the inner ones.
  std::array<std::uint32_t, kScheduleWords> _decryptKeys{};
};

}  // namespace Kovo
