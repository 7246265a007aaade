// The song set the build generates: catalogue, charts, clips and the licence of the imported songs.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/file_util.h"
#include "tools/song_import/catalogue_record.h"
#include "tools/song_import/chart_validator.h"
#include "tools/song_import/ogg_reader.h"

namespace Kovo::Tools {
namespace {

namespace fs = std::filesystem;

const fs::path kSongs = KOVO_SONG_OUTPUT_DIR;

TEST(GeneratedSongs, CatalogueChartsAndClipsMatch) {
  if (!fs::exists(kSongs / "catalogue.json")) GTEST_SKIP() << "the song content has not been built";
  const auto text = Platform::ReadFile((kSongs / "catalogue.json").string());
  ASSERT_TRUE(text);
  const nlohmann::json catalogue = nlohmann::json::parse(*text);
  ASSERT_TRUE(catalogue["arrTracks"].is_array());
  std::set<std::string> codes;
  int remote = 0;
  bool tutorial = false;
  for (const auto& json : catalogue["arrTracks"]) {
    std::string error;
    const auto record = CatalogueRecord::FromJson(json, error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(json.size(), 15u) << record->code;
    EXPECT_TRUE(codes.insert(record->code).second) << "code used twice: " << record->code;
    remote += record->toDownload;
    if (record->code == "Tutorial_Song") {
      tutorial = true;
      EXPECT_FALSE(record->toDownload) << "the tutorial plays without a network";
    }
    double seconds = 0;
    ASSERT_TRUE(OggReader::Probe((kSongs / "audio" / (record->song + ".ogg")).string(), seconds, error)) << error;
    EXPECT_NEAR(seconds, record->duration, 0.01) << record->code;
    const auto chart = Platform::ReadFile((kSongs / "charts" / (record->song + ".json")).string());
    ASSERT_TRUE(chart) << record->code;
    const ChartCheckReport report = ChartValidator::Check(*chart, seconds);
    EXPECT_TRUE(report.Ok()) << record->code << ": " << (report.errors.empty() ? "" : report.errors.front());
    EXPECT_EQ(report.internalCode, record->code);
  }
  EXPECT_TRUE(tutorial);
  EXPECT_GE(remote, 2);
  EXPECT_GE(codes.size(), 3u);
  if (codes.count("Feelings")) {
    const auto copyright = Platform::ReadFile((kSongs / "COPYRIGHT-sectoid").string());
    ASSERT_TRUE(copyright);
    EXPECT_NE(copyright->find("Carlos Viola Iborra"), std::string::npos);
  }
}

}  // namespace
}  // namespace Kovo::Tools
