#include "data/encript_util.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <span>

#include "data/rijndael.h"

namespace {

using Kovo::EncriptUtil;

constexpr const char* kPhrase = "AbCdEfGhIjKlMnOpQrStUvWxYz";

TEST(EncriptUtil, RoundTripsTextsOfEveryPaddingLength) {
  for (std::size_t size : {0u, 1u, 31u, 32u, 33u, 64u, 1000u}) {
    SCOPED_TRACE(size);
    std::string plain;
    for (std::size_t i = 0; i < size; ++i) plain.push_back(static_cast<char>('a' + i % 26));
    auto cipherText = EncriptUtil::Encrypt(plain, kPhrase);
    ASSERT_TRUE(cipherText);
    auto raw = EncriptUtil::FromBase64(*cipherText);
    ASSERT_TRUE(raw);
    // Salt and IV, then the text padded up to the next whole block (a full block when already whole).
    EXPECT_EQ(raw->size(), 64 + (size / 32 + 1) * 32);
    EXPECT_EQ(EncriptUtil::Decrypt(*cipherText, kPhrase), plain);
  }
}

TEST(EncriptUtil, EachEncryptionUsesNewSaltAndIv) {
  const std::string plain = R"({"coins":10})";
  auto first = EncriptUtil::Encrypt(plain, kPhrase);
  auto second = EncriptUtil::Encrypt(plain, kPhrase);
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  auto a = EncriptUtil::FromBase64(*first), b = EncriptUtil::FromBase64(*second);
  EXPECT_NE(a->substr(0, 32), b->substr(0, 32));
  EXPECT_NE(a->substr(32, 32), b->substr(32, 32));
  EXPECT_EQ(EncriptUtil::Decrypt(*first, kPhrase), plain);
  EXPECT_EQ(EncriptUtil::Decrypt(*second, kPhrase), plain);
}

// Rebuilds the first plaintext block by hand from the stored layout: salt, IV, then CBC blocks under a
// PBKDF2-HMAC-SHA1 key of 1000 iterations.
TEST(EncriptUtil, LayoutIsSaltIvThenCbcUnderPbkdf2Key) {
  const std::string plain = "0123456789abcdef0123456789ABCDEF and more";
  auto raw = EncriptUtil::FromBase64(*EncriptUtil::Encrypt(plain, kPhrase));
  ASSERT_TRUE(raw);
  const auto* bytes = reinterpret_cast<const unsigned char*>(raw->data());
  std::array<std::uint8_t, 32> key{};
  ASSERT_EQ(PKCS5_PBKDF2_HMAC(kPhrase, static_cast<int>(std::strlen(kPhrase)), bytes, 32, 1000, EVP_sha1(), 32,
                              key.data()),
            1);
  Kovo::Rijndael cipher{std::span<const std::uint8_t, 32>(key)};
  std::array<std::uint8_t, 32> block{};
  cipher.DecryptBlock(bytes + 64, block.data());
  for (int i = 0; i < 32; ++i) block[i] ^= bytes[32 + i];
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()), 32), plain.substr(0, 32));
}

TEST(EncriptUtil, Base64IsStandardAndStrict) {
  EXPECT_EQ(EncriptUtil::ToBase64("f"), "Zg==");
  EXPECT_EQ(EncriptUtil::ToBase64("fo"), "Zm8=");
  EXPECT_EQ(EncriptUtil::ToBase64("foo"), "Zm9v");
  EXPECT_EQ(EncriptUtil::ToBase64(std::string("\xfb\xff", 2)), "+/8=");
  EXPECT_EQ(EncriptUtil::FromBase64("Zm8="), "fo");
  EXPECT_EQ(EncriptUtil::FromBase64(""), "");
  for (const char* bad : {"Zm8", "Zm=8", "Z===", "Zm8*", "Zm 8", "-_8="}) EXPECT_FALSE(EncriptUtil::FromBase64(bad)) << bad;
}

// Damaged or foreign texts are refused with a reason, never turned into a wrong plaintext or a crash.
TEST(EncriptUtil, DamagedTextsAreCleanFailures) {
  const std::string plain = R"({"coins":10,"score":20,"name":"a longer text to fill two blocks"})";
  const std::string good = *EncriptUtil::Encrypt(plain, kPhrase);
  std::string raw = *EncriptUtil::FromBase64(good);

  // Flipping the last byte of the next-to-last cipher block flips the last plaintext byte: the padding.
  std::string badPadding = raw;
  badPadding[badPadding.size() - 33] = static_cast<char>(badPadding[badPadding.size() - 33] ^ 0x80);
  std::string missingBlock = raw.substr(0, raw.size() - 32);

  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      {"bad Base64", "not*base64", "Base64"},
      {"cut inside a block", good.substr(0, good.size() - 8), "truncated"},
      {"only salt and IV", EncriptUtil::ToBase64(raw.substr(0, 64)), "truncated"},
      {"empty", "", "truncated"},
      {"bad padding", EncriptUtil::ToBase64(badPadding), "padding"},
      {"last block missing", EncriptUtil::ToBase64(missingBlock), "padding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(EncriptUtil::Decrypt(c.text, kPhrase, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // A wrong pass phrase gives random padding: refused, or at worst (1 in 256) garbage, never the text.
  auto wrong = EncriptUtil::Decrypt(good, "AbCdEfGhIjKlMnOpQrStUvWxYZ");
  EXPECT_NE(wrong.value_or(""), plain);
}

}  // namespace
