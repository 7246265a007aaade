#pragma once
// The language files the build ships (content/lang), read from the build's content folder as tables of
// texts by key. A file that cannot be read whole fails the test that reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "localization/localization_data.h"

namespace Kovo::Testing {

using TextTable = std::map<std::string, std::string>;

inline TextTable ShippedTable(std::string_view code) {
  const auto path = std::filesystem::path(KOVO_BINARY_DIR) / "content" / "resources" / "lang" / (std::string(code) + ".json");
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  std::vector<std::string> skipped;
  const auto data = LocalizationData::Read(text, &error, &skipped);
  EXPECT_TRUE(data) << code << ": " << error;
  EXPECT_TRUE(skipped.empty()) << code << ": " << (skipped.empty() ? "" : skipped[0]);
  TextTable table;
  if (!data) return table;
  for (const auto& item : data->items) EXPECT_TRUE(table.emplace(item.key, item.value).second) << code << " repeats " << item.key;
  return table;
}

}  // namespace Kovo::Testing
