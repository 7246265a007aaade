/*
 * Checks the cipher with 32-byte keys and 32-byte blocks against known results read from a fixture
 * text file. ReadVectors turns each line made of a set name, a blank and field=hex into an entry
 * of a nested map, FromHex turns the hex into blocks, and the tests feed those to Kovo::Rijndael
 * in both directions. One test uses separate input and output buffers, the other passes the same
 * buffer as both.
 */
#include "data/rijndael.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using Block = std::array<std::uint8_t, 32>;

Block FromHex(const std::string& hex) {
  Block out{};
  EXPECT_EQ(hex.size(), 64u) << hex;
  // Stops at the shorter of the two lengths. A field missing from the file arrives here as an
  // empty string, so it fails the size check above and gives a block of zeros instead of a read
  // past the end.
  for (std::size_t i = 0; i < out.size() && 2 * i + 1 < hex.size(); ++i)
    out[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return out;
}

// The published vectors, by set name ("V1", "V2", "V2b") and field ("KEY", "PT", "CT", ...).
std::map<std::string, std::map<std::string, std::string>> ReadVectors() {
  std::ifstream in(std::string(KOVO_FIXTURES_DIR) + "/rijndael256.txt");
  EXPECT_TRUE(in) << "test vectors missing";
  std::map<std::string, std::map<std::string, std::string>> sets;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string set, assignment;
    fields >> set >> assignment;
    auto eq = assignment.find('=');
    if (eq != std::string::npos) sets[set][assignment.substr(0, eq)] = assignment.substr(eq + 1);
  }
  return sets;
}

TEST(Rijndael, PublishedSingleBlockVectors) {
  auto sets = ReadVectors();
  for (const char* name : {"V1", "V2"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(sets.count(name));
    auto& v = sets[name];
    Block key = FromHex(v["KEY"]), plain = FromHex(v["PT"]), expected = FromHex(v["CT"]);
    Kovo::Rijndael cipher{std::span<const std::uint8_t, 32>(key)};
    Block out{};
    cipher.EncryptBlock(plain.data(), out.data());
    EXPECT_EQ(out, expected);
    Block back{};
    cipher.DecryptBlock(out.data(), back.data());
    EXPECT_EQ(back, plain);
  }
}

TEST(Rijndael, ThousandChainedEncryptionsAndBackInPlace) {
  auto sets = ReadVectors();
  ASSERT_TRUE(sets.count("V2b"));
  auto& v = sets["V2b"];
  Block key = FromHex(v["KEY"]), block = FromHex(v["PT"]);
  const Block start = block;
  Kovo::Rijndael cipher{std::span<const std::uint8_t, 32>(key)};
  for (int i = 0; i < 1000; ++i) cipher.EncryptBlock(block.data(), block.data());
  EXPECT_EQ(block, FromHex(v["CT_AFTER_1000"]));
  for (int i = 0; i < 1000; ++i) cipher.DecryptBlock(block.data(), block.data());
  EXPECT_EQ(block, start);
}

}  // namespace
