/*
 * Connects the input checks to the way they report failure. A check gets raw bytes and calls
 * Broken when a reader breaks its word, so the exception unwinds out of the check at the first
 * failure. RunAsFuzzInput turns that exception, or another standard one, into a line on stderr and
 * an abort. Code that takes a check from Targets and calls it directly gets the exception itself.
 */
#include "fuzz/checks/fuzz_checks.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace Kovo::Fuzz {

void Broken(const char* reader, const std::string& what) { throw BrokenPromise(std::string(reader) + ": " + what); }

std::span<const Target> Targets() {
  // Static storage keeps the table alive after the call; the returned span only points at it.
  static constexpr Target kTargets[] = {
      {"chart_loader", CheckChartLoader},         {"song_data_base", CheckSongDataBase},
      {"song_list", CheckSongList},               {"content_catalog", CheckContentCatalog},
      {"game_config", CheckGameConfig},           {"build_settings", CheckBuildSettings},
      {"save_cipher", CheckSaveCipher},           {"save_record", CheckSaveRecord},
      {"input_script", CheckInputScript},         {"command_line", CheckCommandLine},
      {"song_ini", CheckSongIni},                 {"midi_reader", CheckMidiReader},
      {"song_import", CheckSongImport},           {"audio_clip", CheckAudioClip},
      {"localization_data", CheckLocalizationData}, {"legacy_values", CheckLegacyValues},
      {"remote_config", CheckRemoteConfig},       {"http_answer", CheckHttpAnswer},
      {"ad_network_settings", CheckAdNetworkSettings}, {"game_services_store", CheckGameServicesStore},
      {"android_device", CheckAndroidDevice},     {"song_folder_cache", CheckSongFolderCache},
      {"local_scan_cache", CheckLocalScanCache},
  };
  return kTargets;
}

int RunAsFuzzInput(bool (*check)(const std::uint8_t*, std::size_t), const std::uint8_t* data, std::size_t size) {
  // BrokenPromise derives from std::exception through std::logic_error, so its handler has to come
  // first, or broken promises would be reported as unexpected exceptions.
  try {
    // The result is dropped because refusing an input is as good an outcome as accepting it.
    check(data, size);
  } catch (const BrokenPromise& broken) {
    std::fprintf(stderr, "==kovo-fuzz== broken promise: %s\n", broken.what());
    std::abort();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "==kovo-fuzz== exception the reader does not promise: %s\n", error.what());
    std::abort();
  }
  return 0;
}

}  // namespace Kovo::Fuzz
