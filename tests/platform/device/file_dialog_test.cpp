// The desktop's file picker: the native dialog of the desktop (a stand-in "zenity" program on PATH plays
// it here, as the real one answers: the chosen path on its output, another exit status when cancelled),
// or the in-game prompt that takes a file dropped on the window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <memory>
#include <thread>

#include "platform/core/world.h"
#include "platform/device/file_dialog.h"
#include "platform/device/file_drop_prompt.h"
#include "tests/common/fresh_test_dir.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = KovoTesting::FreshTestDir("device");
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
  }
  void TearDown() override {
    FileDialog::CloseAll();
    setenv("PATH", oldPath.c_str(), 1);
  }
  // A folder on PATH holding only a "zenity" that runs `script`.
  void FakeZenity(const std::string& script) {
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "zenity") << "#!/bin/sh\n" << script << "\n";
    fs::permissions(bin / "zenity", fs::perms::owner_all);
    setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
  }
  std::string Ask() {
    std::promise<std::string> answer;
    auto future = answer.get_future();
    FileDialog::ChooseMp3({"Choose an MP3 file", "Drop a file", "Cancel"},
                          [&answer](const std::string& path) { answer.set_value(path); }, dir.string());
    EXPECT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    return future.get();
  }
  fs::path dir;
  std::string oldPath;
};

TEST_F(FileDialogTest, TheNativeDialogsChoiceIsTheAnswer) {
  // The stand-in prints what it was asked, and the path the player picked.
  FakeZenity("echo \"$@\" > \"" + (dir / "asked").string() + "\"\necho '/home/me/Music/a song;with semicolon.mp3'");
  EXPECT_EQ(FileDialog::Available(), FileDialog::Kind::Zenity);
  EXPECT_EQ(Ask(), "/home/me/Music/a song;with semicolon.mp3");
  std::ifstream asked(dir / "asked");
  std::string arguments((std::istreambuf_iterator<char>(asked)), std::istreambuf_iterator<char>());
  EXPECT_NE(arguments.find("--file-selection"), std::string::npos) << arguments;
  EXPECT_NE(arguments.find("--title=Choose an MP3 file"), std::string::npos) << arguments;
}

TEST_F(FileDialogTest, CancellingTheNativeDialogAnswersEmpty) {
  FakeZenity("exit 1");
  EXPECT_EQ(Ask(), "");
  FakeZenity("printf 'one.mp3\\ntwo.mp3\\n'");  // one file was asked for
  EXPECT_EQ(Ask(), "");
}

TEST_F(FileDialogTest, ClosingTheGameClosesAnOpenNativeDialog) {
  FakeZenity("sleep 30");
  std::promise<std::string> answer;
  auto future = answer.get_future();
  FileDialog::ChooseMp3({"t", "p", "c"}, [&answer](const std::string& path) { answer.set_value(path); }, "");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto start = std::chrono::steady_clock::now();
  FileDialog::CloseAll();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_EQ(future.wait_for(std::chrono::seconds(1)), std::future_status::ready);
  EXPECT_EQ(future.get(), "");
}

TEST_F(FileDialogTest, WithoutANativeDialogTheInGamePromptTakesADroppedFile) {
  setenv("PATH", (dir / "empty").c_str(), 1);
  EXPECT_EQ(FileDialog::Available(), FileDialog::Kind::InGame);
  std::vector<std::string> answers;
  auto world = std::make_unique<World>();
  FileDialog::ChooseMp3({"t", "Drop an MP3 file", "Cancel"}, [&](const std::string& path) { answers.push_back(path); }, "");
  ASSERT_NE(FileDropPrompt::Instance(), nullptr);
  // A second request while the prompt shows is refused at once.
  FileDialog::ChooseMp3({"t", "p", "c"}, [&](const std::string& path) { answers.push_back("second:" + path); }, "");
  world->RunFrame(1.0 / 60);
  FileDropPrompt::Instance()->Drop("/home/me/dropped.mp3");
  world->RunFrame(1.0 / 60);
  EXPECT_EQ(answers, (std::vector<std::string>{"second:", "/home/me/dropped.mp3"}));
  EXPECT_EQ(FileDropPrompt::Instance(), nullptr);

  // Cancelled, and gone with its world: both answer empty, once.
  FileDialog::ChooseMp3({"t", "p", "c"}, [&](const std::string& path) { answers.push_back("cancel:" + path); }, "");
  FileDropPrompt::Instance()->Cancel();
  FileDialog::ChooseMp3({"t", "p", "c"}, [&](const std::string& path) { answers.push_back("world:" + path); }, "");
  world->RunFrame(1.0 / 60);
  EXPECT_EQ(answers.size(), 3u);
  world.reset();
  EXPECT_EQ(answers, (std::vector<std::string>{"second:", "/home/me/dropped.mp3", "cancel:", "world:"}));
  EXPECT_EQ(FileDropPrompt::Instance(), nullptr);
}

}  // namespace
}  // namespace Platform
