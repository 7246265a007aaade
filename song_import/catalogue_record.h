#pragma once
// One song's entry in the game's song catalogue.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Kovo::Tools {

// A catalogue record with the keys the game's catalogue reader knows, written in their declared order.
struct CatalogueRecord {
  std::string code;      // unique song code; the key of the player's scores
  std::string name;      // title shown in the song list
  std::string song;      // base name of the chart text and of the audio asset
  double duration = 0;   // seconds
  std::string durationString;
  std::string mode = "Classic";
  std::string style;     // genre shown in the list
  int deleted = 0;
  std::string dateCreated;
  std::string dateUpdated;
  int price = 0;
  bool toDownload = false;    // the audio ships in a remote bundle
  bool jsonDowloaded = true;  // (the game's own spelling)
  bool isFromPhone = false;
  bool isUri = false;

  // "m:ss" of a length in seconds.
  static std::string FormatDuration(double seconds);
  // The record as catalogue JSON.
  nlohmann::ordered_json ToJson() const;
  // The record in `json` (its duration to the millisecond, as ToJson writes it); nothing when a key has the
  // wrong type or the code or song is missing.
  static std::optional<CatalogueRecord> FromJson(const nlohmann::json& json, std::string& error);
};

}  // namespace Kovo::Tools
