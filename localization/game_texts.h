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

  // The song list: difficulty tabs, the speed slider, play, the rows' download button and its messages
  // ("{0}" is the error), and the empty local list.
  static constexpr std::string_view kEasy = "Easy";
  static constexpr std::string_view kMedium = "Medium";
  static constexpr std::string_view kHard = "Hard";
  static constexpr std::string_view kPlay = "Play";
  static constexpr std::string_view kSpeed = "Speed";
  static constexpr std::string_view kDownload = "Download";
  static constexpr std::string_view kRetry = "Retry";
  static constexpr std::string_view kSongDownloaded = "SongDownloaded";
  static constexpr std::string_view kDownloadNoSpace = "DownloadNoSpace";
  static constexpr std::string_view kNoConnection = "NoConnection";
  static constexpr std::string_view kDownloadError = "DownloadError";
  static constexpr std::string_view kLocalSongsEmpty = "LocalSongsEmpty";

  // Every key above.
  static std::span<const std::string_view> Keys();

  // The text of a key in the current language: the localization manager's answer, or "Localized text not
  // found" (logged) while there is no manager.
  static std::string Get(std::string_view key);
  // `pattern` with every "{0}" replaced by `value`.
  static std::string Fill(std::string_view pattern, std::string_view value);
};

}  // namespace Kovo
