/*
 * Checks SHA-256 digests of whole strings, of input given in pieces and of files, and checks which
 * strings count as a hex digest. Update can be called repeatedly, and FinishHex closes the message
 * and leaves the object ready for the next one.
 */
#include "platform/net/sha256.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Platform {
namespace {

TEST(Sha256, MatchesPublishedDigestsWholeAndInPieces) {
  // FIPS 180-2 examples.
  EXPECT_EQ(Sha256::Of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256::Of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // The two pieces make 56 bytes, too many for the padding to fit in the same 64-byte block, so a
  // second block is needed.
  Sha256 sha;
  sha.Update("abcdbcdecdefdefgefghfghighij");
  sha.Update("hijkijkljklmklmnlmnomnopnopq");
  EXPECT_EQ(sha.FinishHex(), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // Starts over after finishing.
  sha.Update("abc");
  EXPECT_EQ(sha.FinishHex(), Sha256::Of("abc"));
}

TEST(Sha256, DigestsFilesAndReportsUnreadableOnes) {
  auto path = std::filesystem::temp_directory_path() / "kovo_sha256_test.bin";
  std::string data(200000, 'x');
  { std::ofstream(path, std::ios::binary) << data; }
  EXPECT_EQ(Sha256::OfFile(path.string()), Sha256::Of(data));
  std::filesystem::remove(path);
  std::string error;
  // The file has just been removed, so opening it must fail, with an empty result and the reason
  // in error.
  EXPECT_FALSE(Sha256::OfFile(path.string(), &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST(Sha256, RecognisesHexDigests) {
  EXPECT_TRUE(Sha256::IsValidHex(Sha256::Of("abc")));
  EXPECT_TRUE(Sha256::IsValidHex("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"));
  EXPECT_FALSE(Sha256::IsValidHex("ba7816bf"));
  // The length of 64 is right here, but g is not a hex digit.
  EXPECT_FALSE(Sha256::IsValidHex(std::string(63, 'a') + "g"));
}

}  // namespace
}  // namespace Platform
