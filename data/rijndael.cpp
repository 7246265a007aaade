#include "data/rijndael.h"

#include <openssl/crypto.h>

#include <utility>

namespace Kovo {
namespace {

using u8 = std::uint8_t;
using u32 = std::uint32_t;

constexpr u8 XTime(u8 x) { return static_cast<u8>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00)); }

constexpr u8 Multiply(u8 a, u8 b) {
  u8 product = 0;
  while (b) {
    if (b & 1) product ^= a;
    a = XTime(a);
    b = static_cast<u8>(b >> 1);
  }
  return product;
}

constexpr u8 RotateLeft8(u8 x, int n) { return static_cast<u8>((x << n) | (x >> (8 - n))); }
constexpr u32 RotateRight(u32 x, int n) { return n == 0 ? x : (x >> n) | (x << (32 - n)); }

constexpr u32 Word(u8 b0, u8 b1, u8 b2, u8 b3) {
  return (u32{b0} << 24) | (u32{b1} << 16) | (u32{b2} << 8) | u32{b3};
}

// The S-box, its inverse and the round tables, computed at compile time from the field arithmetic so no
// table is typed in by hand. Te/Td combine SubBytes (InvSubBytes) with MixColumns (InvMixColumns) for one
// byte position each; the other positions are the same word rotated.
struct Tables {
  u8 sbox[256]{};
  u8 inverseSbox[256]{};
  u32 te[4][256]{};
  u32 td[4][256]{};
};

constexpr Tables MakeTables() {
  Tables t;
  // Walks the multiplicative group with generator 3: p runs through 3^k and q through 3^-k, so q is the
  // inverse of p; the affine map turns the inverse into the S-box value.
  u8 p = 1, q = 1;
  do {
    p = static_cast<u8>(p ^ XTime(p));
    q = static_cast<u8>(q ^ (q << 1));
    q = static_cast<u8>(q ^ (q << 2));
    q = static_cast<u8>(q ^ (q << 4));
    if (q & 0x80) q ^= 0x09;
    u8 affine = static_cast<u8>(q ^ RotateLeft8(q, 1) ^ RotateLeft8(q, 2) ^ RotateLeft8(q, 3) ^ RotateLeft8(q, 4));
    t.sbox[p] = static_cast<u8>(affine ^ 0x63);
  } while (p != 1);
  t.sbox[0] = 0x63;
  for (int i = 0; i < 256; ++i) t.inverseSbox[t.sbox[i]] = static_cast<u8>(i);
  for (int i = 0; i < 256; ++i) {
    u8 s = t.sbox[i];
    u32 e = Word(Multiply(s, 2), s, s, Multiply(s, 3));
    u8 v = t.inverseSbox[i];
    u32 d = Word(Multiply(v, 14), Multiply(v, 9), Multiply(v, 13), Multiply(v, 11));
    for (int k = 0; k < 4; ++k) {
      t.te[k][i] = RotateRight(e, 8 * k);
      t.td[k][i] = RotateRight(d, 8 * k);
    }
  }
  return t;
}

constexpr Tables kTables = MakeTables();
static_assert(kTables.sbox[0x00] == 0x63 && kTables.sbox[0x01] == 0x7c && kTables.sbox[0x53] == 0xed);
static_assert(kTables.inverseSbox[0x63] == 0x00);

// ShiftRows offsets of rows 1, 2 and 3 for a block of eight columns (AES, with four, uses 1, 2, 3).
constexpr std::size_t kShift1 = 1, kShift2 = 3, kShift3 = 4;
constexpr std::size_t kColumns = Rijndael::kBlockSize / 4;

inline u32 Load(const u8* p) { return Word(p[0], p[1], p[2], p[3]); }
inline void Store(u32 w, u8* p) {
  p[0] = static_cast<u8>(w >> 24);
  p[1] = static_cast<u8>(w >> 16);
  p[2] = static_cast<u8>(w >> 8);
  p[3] = static_cast<u8>(w);
}
inline u8 Byte(u32 w, int index) { return static_cast<u8>(w >> (24 - 8 * index)); }

u32 SubWord(u32 w) {
  const u8* s = kTables.sbox;
  return Word(s[Byte(w, 0)], s[Byte(w, 1)], s[Byte(w, 2)], s[Byte(w, 3)]);
}

u32 InverseMixColumn(u32 w) {
  // Td applies InvSubBytes first, so feed it S-box values to leave only InvMixColumns.
  const u8* s = kTables.sbox;
  return kTables.td[0][s[Byte(w, 0)]] ^ kTables.td[1][s[Byte(w, 1)]] ^ kTables.td[2][s[Byte(w, 2)]] ^
         kTables.td[3][s[Byte(w, 3)]];
}

// One round per column, expanded at compile time over the eight columns so every index is a constant.
using Columns = std::make_index_sequence<kColumns>;

// Column c takes row r from column c + offset(r) (ShiftRows), through the combined tables.
template <std::size_t... C>
[[gnu::always_inline]] inline void EncryptRound(const u32* s, u32* t, const u32* rk, std::index_sequence<C...>) {
  ((t[C] = kTables.te[0][Byte(s[C], 0)] ^ kTables.te[1][Byte(s[(C + kShift1) % kColumns], 1)] ^
           kTables.te[2][Byte(s[(C + kShift2) % kColumns], 2)] ^
           kTables.te[3][Byte(s[(C + kShift3) % kColumns], 3)] ^ rk[C]),
   ...);
}

template <std::size_t... C>
[[gnu::always_inline]] inline void FinalEncryptRound(const u32* s, u8* out, const u32* rk, std::index_sequence<C...>) {
  const u8* sb = kTables.sbox;
  (Store(Word(sb[Byte(s[C], 0)], sb[Byte(s[(C + kShift1) % kColumns], 1)], sb[Byte(s[(C + kShift2) % kColumns], 2)],
              sb[Byte(s[(C + kShift3) % kColumns], 3)]) ^
             rk[C],
         out + 4 * C),
   ...);
}

// Inverse ShiftRows moves row r the other way: column c takes it from column c - offset(r).
constexpr std::size_t kBack1 = kColumns - kShift1, kBack2 = kColumns - kShift2, kBack3 = kColumns - kShift3;

template <std::size_t... C>
[[gnu::always_inline]] inline void DecryptRound(const u32* s, u32* t, const u32* rk, std::index_sequence<C...>) {
  ((t[C] = kTables.td[0][Byte(s[C], 0)] ^ kTables.td[1][Byte(s[(C + kBack1) % kColumns], 1)] ^
           kTables.td[2][Byte(s[(C + kBack2) % kColumns], 2)] ^
           kTables.td[3][Byte(s[(C + kBack3) % kColumns], 3)] ^ rk[C]),
   ...);
}

template <std::size_t... C>
[[gnu::always_inline]] inline void FinalDecryptRound(const u32* s, u8* out, const u32* rk, std::index_sequence<C...>) {
  const u8* ib = kTables.inverseSbox;
  (Store(Word(ib[Byte(s[C], 0)], ib[Byte(s[(C + kBack1) % kColumns], 1)], ib[Byte(s[(C + kBack2) % kColumns], 2)],
              ib[Byte(s[(C + kBack3) % kColumns], 3)]) ^
             rk[C],
         out + 4 * C),
   ...);
}

}  // namespace

Rijndael::Rijndael(std::span<const std::uint8_t, kKeySize> key) {
  constexpr std::size_t keyWords = kKeySize / 4;
  for (std::size_t i = 0; i < keyWords; ++i) _encryptKeys[i] = Load(key.data() + 4 * i);
  u8 roundConstant = 0x01;
  for (std::size_t i = keyWords; i < kScheduleWords; ++i) {
    u32 temp = _encryptKeys[i - 1];
    if (i % keyWords == 0) {
      temp = SubWord((temp << 8) | (temp >> 24)) ^ (u32{roundConstant} << 24);
      roundConstant = XTime(roundConstant);
    } else if (i % keyWords == 4) {
      // Keys of eight words get an extra substitution half-way.
      temp = SubWord(temp);
    }
    _encryptKeys[i] = _encryptKeys[i - keyWords] ^ temp;
  }
  for (int round = 0; round <= kRounds; ++round)
    for (std::size_t c = 0; c < kColumns; ++c) {
      u32 w = _encryptKeys[(kRounds - round) * kColumns + c];
      _decryptKeys[round * kColumns + c] = (round == 0 || round == kRounds) ? w : InverseMixColumn(w);
    }
}

Rijndael::~Rijndael() {
  OPENSSL_cleanse(_encryptKeys.data(), sizeof(_encryptKeys));
  OPENSSL_cleanse(_decryptKeys.data(), sizeof(_decryptKeys));
}

void Rijndael::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
  const u32* rk = _encryptKeys.data();
  u32 s[kColumns], t[kColumns];
  for (std::size_t c = 0; c < kColumns; ++c) s[c] = Load(in + 4 * c) ^ rk[c];
  // Rounds alternate between the two state arrays instead of copying back.
  for (int round = 1; round + 1 < kRounds; round += 2) {
    EncryptRound(s, t, rk + round * kColumns, Columns{});
    EncryptRound(t, s, rk + (round + 1) * kColumns, Columns{});
  }
  EncryptRound(s, t, rk + (kRounds - 1) * kColumns, Columns{});
  FinalEncryptRound(t, out, rk + kRounds * kColumns, Columns{});
}

void Rijndael::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
  const u32* rk = _decryptKeys.data();
  u32 s[kColumns], t[kColumns];
  for (std::size_t c = 0; c < kColumns; ++c) s[c] = Load(in + 4 * c) ^ rk[c];
  for (int round = 1; round + 1 < kRounds; round += 2) {
    DecryptRound(s, t, rk + round * kColumns, Columns{});
    DecryptRound(t, s, rk + (round + 1) * kColumns, Columns{});
  }
  DecryptRound(s, t, rk + (kRounds - 1) * kColumns, Columns{});
  FinalDecryptRound(t, out, rk + kRounds * kColumns, Columns{});
}

}  // namespace Kovo
