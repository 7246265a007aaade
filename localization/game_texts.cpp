/*
 * Answers the screens' requests for text from the live localization manager and fills in the
 * number or word a text leaves open. A caller passes a key to Get and, when the text has a
 * placeholder, hands the result to Fill. Nothing is cached here, so each Get reads the manager's
 * table as it stands at that moment.
 */
#include "localization/game_texts.h"

#include <array>

#include "localization/localization_manager.h"
#include "platform/core/log.h"

namespace Kovo {

// Kept by hand beside the header's constants: a key added there must be added here too, or a check
// that walks this list will not see it. The array is static, so the returned span stays valid
// after the call.
std::span<const std::string_view> GameTexts::Keys() {
  static constexpr std::array kKeys = {
      kPaused,     kResume,       kRestart,     kContinueTitle,  kContinueMessage, kSongs,
      kLevelWonTitle, kGameOverTitle, kGameOverMessage, kScore, kHitRate,     kMaxCombo,
      kPerfect,    kGood,         kBad,         kMiss,           kCoinsEarned,     kCollect,
      kDoubleCoins, kNextSong,    kVideoStarting, kReceiveCoins, kDoubleWord,      kDiskFull,
      kClassic,    kLocal,        kAnalyzingLocalSongFailed,     kLoading, kMoreCoinsTitle, kMoreCoinsMessage,
      kWatchVideo, kNoThanks, kEasy, kMedium, kHard, kPlay, kSpeed, kDownload, kRetry, kSongDownloaded,
      kDownloadNoSpace, kNoConnection, kDownloadError, kLocalSongsEmpty,
      kSongFolders, kImportingSongFolders, kSongFolderBroken, kSongFolderNoChart, kSongFolderDamagedChart,
      kSongFolderNoAudio, kSongFolderDamagedAudio, kSongFolderSongIni, kSongFolderOther,
      kRefresh, kSearchingSongs, kPreparingSong, kSongsLostTitle, kSongsLostMessage,
      kStoreTitle, kStoreMessage, kStoreNoVideo, kStoreNoReward, kStoreCoinsAdded, kBannerTitle, kBannerText,
      kConsentTitle, kConsentMessage, kAcceptAndPlay, kPrivacyPolicy,
      kSettings, kScores, kLike, kShare, kRate, kExit, kFreeCoins, kExitTitle, kExitMessage, kYes, kNo,
      kLeaderboard, kSubmitScore, kAchievements,
      kChooseMode, kClassicInfo, kLocalInfo, kMenu, kPermissionTitle, kPermissionMessage, kOk,
      kEffects, kVibration, kSkin, kSkinClassic, kSkinEvolution, kSkinGold, kSkinPowerful, kReviewConsent,
      kRevokeTitle, kRevokeMessage, kWithdraw, kVibratorProblem,
      kLatencyButton, kLatencyTitle, kLatencyHelp, kLatencyTap, kLatencyStart, kLatencyListen, kLatencyTapping,
      kLatencyResult, kLatencyTooFew, kLatencyUse, kLatencyOffset, kLatencyMs, kLatencyHint,
      kBack,
      kOfflineEarningsTitle, kOfflineEarningsMessage, kRateTitle, kRateStarsMessage, kFeedbackTitle, kFeedbackMessage,
      kFeedbackPlaceholder, kSend, kRateStoreTitle, kRateStoreMessage, kRateNow, kThanksTitle, kThanksMessage};
  return kKeys;
}

std::string GameTexts::Get(std::string_view key) {
  if (const LocalizationManager* manager = LocalizationManager::Instance()) return manager->GetLocalizedValue(key);
  Platform::Log::Warning("No localization manager for the text \"", key, "\"");
  return std::string(LocalizationManager::kMissingText);
}

// Works in one pass from left to right and never rescans what it inserted, so a value that itself
// holds "{0}" is put in as it is. "Video in {0}.." with "3" gives "Video in 3..", and a pattern
// without the placeholder comes back unchanged.
std::string GameTexts::Fill(std::string_view pattern, std::string_view value) {
  static constexpr std::string_view kPlaceholder = "{0}";
  std::string out;
  out.reserve(pattern.size() + value.size());
  for (size_t i = 0; i < pattern.size();) {
    // Near the end substr returns fewer than three characters, which simply compare unequal.
    if (pattern.substr(i, kPlaceholder.size()) == kPlaceholder) {
      out.append(value);
      i += kPlaceholder.size();
    } else {
      out.push_back(pattern[i++]);
    }
  }
  return out;
}

}  // namespace Kovo
