/*
 * Tests that saved preferences reach the disk, by writing them in a child process and reading them
 * in the parent.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/application.h"
#include "platform/core/prefs.h"

using namespace Platform;

TEST(PrefsTest, ValuesSurviveARestartOfTheProcess) {
  auto dir = std::filesystem::temp_directory_path() / ("kovo-prefs-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  Application::SetPersistentDataPath(dir.string());
  Prefs::Reload();

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Prefs::SetInt("SongsFinished", 7);
    Prefs::SetFloat("volume", 0.25f);
    Prefs::SetString("song_downloaded", "yes");
    // Leaves without running the test framework's exit handlers in the child, and passes Save's
    // result on as the exit code.
    _exit(Prefs::Save() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The child's changes never touch the parent's memory, so these values can only come from the
  // file.
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("SongsFinished"), 7);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(Prefs::GetString("song_downloaded"), "yes");
  // Types are kept: an int is not readable as a string, and a missing key gives the fallback.
  EXPECT_EQ(Prefs::GetString("SongsFinished", "none"), "none");
  EXPECT_EQ(Prefs::GetInt("missing", -1), -1);
  Prefs::DeleteKey("SongsFinished");
  EXPECT_FALSE(Prefs::HasKey("SongsFinished"));
  std::filesystem::remove_all(dir);
}
