#pragma once
// The texts the screens show, by language-table key: the one table every screen reads, fed by the
// localization manager. The keys the code and the scenes use are named here, so that each is written once
// and the language files can be checked against the whole list.
#include <span>
#include <string>
#include <string_view>

namespace Kovo {

class GameTexts {
 public:
  // In-game screen: the pause panel and the continue offer.
  static constexpr std::string_view kPaused = "Paused";
  static constexpr std::string_view kResume = "Resume";
  static constexpr std::string_view kRestart = "Restart";
  static constexpr std::string_view kContinueTitle = "ContinueTitle";
  static constexpr std::string_view kContinueMessage = "ContinueMessage";
  // The button of the pause panel and the results screens that leads to the song list.
  static constexpr std::string_view kSongs = "Songs";
  // Results screens.
  static constexpr std::string_view kLevelWonTitle = "LevelWonTitle";
  static constexpr std::string_view kGameOverTitle = "GameOverTitle";
  static constexpr std::string_view kGameOverMessage = "GameOverMessage";
  static constexpr std::string_view kScore = "Score";
  static constexpr std::string_view kHitRate = "HitRate";
  static constexpr std::string_view kMaxCombo = "MaxCombo";
  static constexpr std::string_view kPerfect = "Perfect";
  static constexpr std::string_view kGood = "Good";
  static constexpr std::string_view kBad = "Bad";
  static constexpr std::string_view kMiss = "Miss";
  static constexpr std::string_view kCoinsEarned = "CoinsEarned";
  static constexpr std::string_view kCollect = "Collect";
  static constexpr std::string_view kDoubleCoins = "DoubleCoins";
  static constexpr std::string_view kNextSong = "NextSong";
  // The video offer: "{0}" is the seconds left; "{0}" is a number of coins or the word kDoubleWord.
  static constexpr std::string_view kVideoStarting = "VideoStarting";
  static constexpr std::string_view kReceiveCoins = "ReceiveCoins";
  static constexpr std::string_view kDoubleWord = "DoubleWord";
  // The more-coins popup: "{0}" is the coins one video gives.
  static constexpr std::string_view kMoreCoinsTitle = "MoreCoinsTitle";
  static constexpr std::string_view kMoreCoinsMessage = "MoreCoinsMessage";
  static constexpr std::string_view kWatchVideo = "WatchVideo";
  static constexpr std::string_view kNoThanks = "NoThanks";
  // The toast of a save that could not be written, the song list's titles and its failure message for a
  // local song, and the loading screen's message.
  static constexpr std::string_view kDiskFull = "DiskFull";
  static constexpr std::string_view kClassic = "Classic";
  static constexpr std::string_view kLocal = "Local";
  static constexpr std::string_view kAnalyzingLocalSongFailed = "AnalyzingLocalSongFailed";
  static constexpr std::string_view kLoading = "Loading";
  // The splash's consent popup.
  static constexpr std::string_view kConsentTitle = "ConsentTitle";
  static constexpr std::string_view kConsentMessage = "ConsentMessage";
  static constexpr std::string_view kAcceptAndPlay = "AcceptAndPlay";
  static constexpr std::string_view kPrivacyPolicy = "PrivacyPolicy";
  // The main menu, its scores popup and its exit popup.
  static constexpr std::string_view kPlay = "Play";
  static constexpr std::string_view kSettings = "Settings";
  static constexpr std::string_view kScores = "Scores";
  static constexpr std::string_view kLike = "Like";
  static constexpr std::string_view kShare = "Share";
  static constexpr std::string_view kRate = "Rate";
  static constexpr std::string_view kExit = "Exit";
  static constexpr std::string_view kFreeCoins = "FreeCoins";
  static constexpr std::string_view kExitTitle = "ExitTitle";
  static constexpr std::string_view kExitMessage = "ExitMessage";
  static constexpr std::string_view kYes = "Yes";
  static constexpr std::string_view kNo = "No";
  static constexpr std::string_view kLeaderboard = "Leaderboard";
  static constexpr std::string_view kSubmitScore = "SubmitScore";
  static constexpr std::string_view kAchievements = "Achievements";
  // The mode selection and its file-access panel.
  static constexpr std::string_view kChooseMode = "ChooseMode";
  static constexpr std::string_view kClassicInfo = "ClassicInfo";
  static constexpr std::string_view kLocalInfo = "LocalInfo";
  static constexpr std::string_view kMenu = "Menu";
  static constexpr std::string_view kPermissionTitle = "PermissionTitle";
  static constexpr std::string_view kPermissionMessage = "PermissionMessage";
  static constexpr std::string_view kOk = "Ok";
  // The settings screen, the skin chooser's skin names and the consent-withdrawal popup; the toast of a failed test vibration.
  static constexpr std::string_view kEffects = "Effects";
  static constexpr std::string_view kVibration = "Vibration";
  static constexpr std::string_view kSkin = "Skin";
  static constexpr std::string_view kSkinClassic = "SkinClassic";
  static constexpr std::string_view kSkinEvolution = "SkinEvolution";
  static constexpr std::string_view kSkinGold = "SkinGold";
  static constexpr std::string_view kSkinPowerful = "SkinPowerful";
  static constexpr std::string_view kReviewConsent = "ReviewConsent";
  static constexpr std::string_view kRevokeTitle = "RevokeTitle";
  static constexpr std::string_view kRevokeMessage = "RevokeMessage";
  static constexpr std::string_view kWithdraw = "Withdraw";
  static constexpr std::string_view kVibratorProblem = "VibratorProblem";
  // The settings' audio timing popup: its button and title, the help, the tap button, the phases of a
  // measurement ("{0}" is the taps so far, then the offset measured), the slider's label ("{0}" is the
  // offset) and the unit ("{0}" is a signed number of milliseconds).
  static constexpr std::string_view kLatencyButton = "LatencyButton";
  static constexpr std::string_view kLatencyTitle = "LatencyTitle";
  static constexpr std::string_view kLatencyHelp = "LatencyHelp";
  static constexpr std::string_view kLatencyTap = "LatencyTap";
  static constexpr std::string_view kLatencyStart = "LatencyStart";
  static constexpr std::string_view kLatencyListen = "LatencyListen";
  static constexpr std::string_view kLatencyTapping = "LatencyTapping";
  static constexpr std::string_view kLatencyResult = "LatencyResult";
  static constexpr std::string_view kLatencyTooFew = "LatencyTooFew";
  static constexpr std::string_view kLatencyUse = "LatencyUse";
  static constexpr std::string_view kLatencyOffset = "LatencyOffset";
  static constexpr std::string_view kLatencyMs = "LatencyMs";
  // Under the slider: what the sign of the offset means.
  static constexpr std::string_view kLatencyHint = "LatencyHint";
  // Back to the screen before.
  static constexpr std::string_view kBack = "Back";

  // The song list: difficulty tabs, the speed slider, play, the rows' download button and its messages
  // ("{0}" is the error), and the empty local list.
  static constexpr std::string_view kEasy = "Easy";
  static constexpr std::string_view kMedium = "Medium";
  static constexpr std::string_view kHard = "Hard";
  static constexpr std::string_view kSpeed = "Speed";
  static constexpr std::string_view kDownload = "Download";
  static constexpr std::string_view kRetry = "Retry";
  static constexpr std::string_view kSongDownloaded = "SongDownloaded";
  static constexpr std::string_view kDownloadNoSpace = "DownloadNoSpace";
  static constexpr std::string_view kNoConnection = "NoConnection";
  static constexpr std::string_view kDownloadError = "DownloadError";
  static constexpr std::string_view kLocalSongsEmpty = "LocalSongsEmpty";
  // The player's own song folders in the list: their heading, the import's progress ("{0}" is "done/all") and
  // a folder that cannot be played ("{0}" is the reason), and the reasons by kind.
  static constexpr std::string_view kSongFolders = "SongFolders";
  static constexpr std::string_view kImportingSongFolders = "ImportingSongFolders";
  static constexpr std::string_view kSongFolderBroken = "SongFolderBroken";
  static constexpr std::string_view kSongFolderNoChart = "SongFolderNoChart";
  static constexpr std::string_view kSongFolderDamagedChart = "SongFolderDamagedChart";
  static constexpr std::string_view kSongFolderNoAudio = "SongFolderNoAudio";
  static constexpr std::string_view kSongFolderDamagedAudio = "SongFolderDamagedAudio";
  static constexpr std::string_view kSongFolderSongIni = "SongFolderSongIni";
  static constexpr std::string_view kSongFolderOther = "SongFolderOther";
  // The local list: its buttons, the scan's and the chart's progress ({0}: percent), the songs-lost popup
  // ({0}: how many).
  static constexpr std::string_view kRefresh = "Refresh";
  static constexpr std::string_view kSearchingSongs = "SearchingSongs";
  static constexpr std::string_view kPreparingSong = "PreparingSong";
  static constexpr std::string_view kSongsLostTitle = "SongsLostTitle";
  static constexpr std::string_view kSongsLostMessage = "SongsLostMessage";

  // The coins screen ("{0}" is the coins one video gives) and the house banner of the song lists.
  static constexpr std::string_view kStoreTitle = "StoreTitle";
  static constexpr std::string_view kStoreMessage = "StoreMessage";
  static constexpr std::string_view kStoreNoVideo = "StoreNoVideo";
  static constexpr std::string_view kStoreNoReward = "StoreNoReward";
  static constexpr std::string_view kStoreCoinsAdded = "StoreCoinsAdded";
  static constexpr std::string_view kBannerTitle = "BannerTitle";
  static constexpr std::string_view kBannerText = "BannerText";

  // The main menu's offline-earnings popup, and the rating prompt of the results screen: its stars page, the
  // feedback page with its text box, the store page and the thanks page.
  static constexpr std::string_view kOfflineEarningsTitle = "OfflineEarningsTitle";
  static constexpr std::string_view kOfflineEarningsMessage = "OfflineEarningsMessage";
  static constexpr std::string_view kRateTitle = "RateTitle";
  static constexpr std::string_view kRateStarsMessage = "RateStarsMessage";
  static constexpr std::string_view kFeedbackTitle = "FeedbackTitle";
  static constexpr std::string_view kFeedbackMessage = "FeedbackMessage";
  static constexpr std::string_view kFeedbackPlaceholder = "FeedbackPlaceholder";
  static constexpr std::string_view kSend = "Send";
  static constexpr std::string_view kRateStoreTitle = "RateStoreTitle";
  static constexpr std::string_view kRateStoreMessage = "RateStoreMessage";
  static constexpr std::string_view kRateNow = "RateNow";
  static constexpr std::string_view kThanksTitle = "ThanksTitle";
  static constexpr std::string_view kThanksMessage = "ThanksMessage";

  // Every key above.
  static std::span<const std::string_view> Keys();

  // The text of a key in the current language: the localization manager's answer, or "Localized text not
  // found" (logged) while there is no manager.
  static std::string Get(std::string_view key);
  // `pattern` with every "{0}" replaced by `value`.
  static std::string Fill(std::string_view pattern, std::string_view value);
};

}  // namespace Kovo
