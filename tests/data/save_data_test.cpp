/*
 * Runs SaveData on real files in a temporary folder and checks what it loads and writes, and how
 * it copes with files that are damaged, missing or not writable. A test typically calls Start,
 * changes the record, then calls Start again, which drops the old world and loads the file anew;
 * references from the earlier run must not be used after that. The parameterized tests run once
 * with plain JSON and once enciphered, using StoredJson and WriteStored so that one body serves
 * both forms. Recorded log lines and the set-aside files show which recovery path was taken.
 */
#include "data/save_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "data/encript_util.h"
#include "platform/core/file_util.h"
#include "platform/core/scene_manager.h"
#include "save_data_fixture.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Kovo::EncriptUtil;
using Kovo::LocalSongSaveData;
using Kovo::PlayerValues;
using Kovo::SaveData;
using Kovo::SongInfo;
using Kovo::Testing::LogRecorder;
using Kovo::Testing::Mp3;
using Kovo::Testing::ReadText;
using Kovo::Testing::WriteText;

// The stored JSON of a file, whichever build wrote it.
Json StoredJson(const std::string& text, bool enciphered) {
  if (!enciphered) return Json::parse(text);
  // A failed decryption is reported by the check below and then replaced by an empty object, so
  // the test carries on to its own checks instead of ending in a parse exception.
  auto plain = EncriptUtil::Decrypt(text, Kovo::Testing::kTestPassPhrase);
  EXPECT_TRUE(plain) << "the file does not decipher";
  return Json::parse(plain.value_or("{}"));
}

// Writes a record file the way the given build kind stores it.
void WriteStored(const std::string& path, const std::string& json, bool enciphered) {
  WriteText(path, enciphered ? *EncriptUtil::Encrypt(json, Kovo::Testing::kTestPassPhrase) : json);
}

// Returns bare file names, which callers join to the folder again with dir.File. The marker may
// stand anywhere in the name, so copies of the record file and copies of its backup are both
// counted.
std::vector<std::string> SetAsideFiles(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& name : Kovo::Testing::FileNames(dir))
    if (name.find(".damaged-") != std::string::npos) names.push_back(name);
  return names;
}

// The parameter is the value passed to Start as encipher. GoogleTest builds a new object for each
// test and parameter, so no test sees the fixture of another.
class SaveDataBuildKinds : public ::testing::TestWithParam<bool> {
 protected:
  bool Enciphered() const { return GetParam(); }
  Kovo::Testing::SaveDataFixture f;
};

// The lambda supplies the suffix of the test name, so a failure reads as Development (false, plain
// JSON) or Release (true, enciphered) rather than as an index.
INSTANTIATE_TEST_SUITE_P(BuildKinds, SaveDataBuildKinds, ::testing::Values(false, true),
                         [](const auto& kind) { return kind.param ? "Release" : "Development"; });

TEST_P(SaveDataBuildKinds, FirstRunCreatesTheFileWithTuningDefaultsAndTheNextRunIsNotFirst) {
  SaveData& save = f.Start(Enciphered());
  EXPECT_EQ(SaveData::Instance(), &save);
  EXPECT_EQ(save.FilePath(), f.FilePath());
  const PlayerValues& v = save.PlayerValues();
  EXPECT_TRUE(v.firstRun);
  EXPECT_EQ(v.skynSelected, 3);
  EXPECT_FLOAT_EQ(v.speedSlider, 0.75f);
  EXPECT_EQ(v.difficultySelected, 2);
  EXPECT_TRUE(v.effectsEnabled);
  EXPECT_TRUE(v.vibratorEnabled);
  EXPECT_TRUE(v.isLocalListMigratedToAPI29);

  const std::string text = ReadText(f.FilePath());
  if (Enciphered()) {
    // The Base64 alphabet has no brace, so finding one would mean that JSON had reached the file
    // unenciphered.
    EXPECT_EQ(text.find('{'), std::string::npos);
    EXPECT_TRUE(EncriptUtil::FromBase64(text));
  } else {
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. It pins the two-space indent and the order of the first members, so reordering
    // the record's leading fields breaks it.
    EXPECT_EQ(text.rfind("{\n  \"legacyValuesRecovered\": false,\n  \"coins\": 0,", 0), 0u) << text;
  }
  Json stored = StoredJson(text, Enciphered());
  // The file of a first run stores true, yet the run that loads it must report false, as checked
  // below. The flag therefore describes the current run and is not simply taken over from the
  // file.
  EXPECT_EQ(stored["firstRun"], true);
  EXPECT_EQ(stored["skynSelected"], 3);

  SaveData& again = f.Start(Enciphered());
  EXPECT_FALSE(again.PlayerValues().firstRun);
  EXPECT_EQ(again.PlayerValues().skynSelected, 3);
  EXPECT_EQ(again.PlayerValues().difficultySelected, 2);
}

TEST_P(SaveDataBuildKinds, RecordRoundTripsThroughTheFile) {
  SaveData& save = f.Start(Enciphered());
  PlayerValues& v = save.PlayerValues();
  v.legacyValuesRecovered = true;
  v.coins = 77;
  v.score = 12345;
  v.effectsEnabled = false;
  v.speedSlider = 0.3f;
  v.userAlreadyRated = true;
  v.countToShowRatePopup = 4;
  v.localListInnited = true;
  // This old-style list comes back unchanged because a record made by a first run already counts
  // as migrated. With that flag false, the load would turn the entries into lstLocalSongs and
  // clear localListInnited.
  v.localSongs = {"/old/a.mp3"};
  SongInfo info("SONG1METAL");
  info.score = {10, 20, 30};
  info.stars = {1, 2, 3};
  info.hitrate = {11.5f, 22.25f, 99.9f};
  info.isUnlocked = true;
  v.songsInfo.push_back(info);
  v.lstLocalSongs.emplace_back("/music/x y.mp3", "X", "Rock", 180.5f, false);
  v.playCounter = 9;
  v.localSongsdeletedAfterAPI29Migration = 2;
  ASSERT_TRUE(save.Save());
  // Copies the record while its run is still alive, since v refers into the world that the next
  // Start tears down. Only firstRun may differ after the reload.
  PlayerValues expected = v;
  expected.firstRun = false;

  SaveData& again = f.Start(Enciphered());
  EXPECT_EQ(again.PlayerValues(), expected);
}

TEST_P(SaveDataBuildKinds, ReordersMissingAndUnknownMembersLoadAsTheirDefaultsOrValues) {
  // The migration flag is set in the text so that the load leaves the local lists alone and the
  // comparison sees parsing only. Unknown members appear both at the top level and inside a song,
  // and must be ignored in both places.
  WriteStored(f.FilePath(), R"({
    "isLocalListMigratedToAPI29": true,
    "somethingNew": [1, 2, 3],
    "coins": 500,
    "songsInfo": [{"isUnlocked": true, "code": "A", "future": {}}],
    "vibratorEnabled": false
  })", Enciphered());
  SaveData& save = f.Start(Enciphered());
  PlayerValues expected;
  expected.isLocalListMigratedToAPI29 = true;
  expected.coins = 500;
  SongInfo a("A");
  a.isUnlocked = true;
  expected.songsInfo = {a};
  expected.vibratorEnabled = false;
  EXPECT_EQ(save.PlayerValues(), expected);  // firstRun false, all else the record's defaults
}

TEST_P(SaveDataBuildKinds, OldLocalListMigratesAtLoadAndIsSavedAtOnce) {
  Kovo::Testing::TempDir music;
  const std::string untagged = music.File("no tags.mp3");
  // The copy has a blank in its file name on purpose: the blank must survive in the name shown to
  // the player but become an underscore in the code.
  fs::copy_file(Mp3("lame_vbr.mp3"), untagged);
  const std::string tagged = Mp3("itunes10.mp3");
  const std::string missing = music.File("gone.mp3");
  // Four old entries cover the outcomes: two readable songs are kept, while a missing file and a
  // folder count as deleted. The entry already in lstLocalSongs must vanish, because migration
  // rebuilds that list from localSongs instead of adding to it.
  Json old = {{"coins", 3},
              {"localListInnited", true},
              {"localSongs", {tagged, missing, untagged, music.Path().string()}},
              {"lstLocalSongs", {{{"code", "/stale.mp3"}, {"path", "/stale.mp3"}, {"name", "Stale"}}}}};
  WriteStored(f.FilePath(), old.dump(), Enciphered());

  LogRecorder log;
  SaveData& save = f.Start(Enciphered());
  const PlayerValues& v = save.PlayerValues();
  ASSERT_EQ(v.lstLocalSongs.size(), 2u);
  EXPECT_EQ(v.lstLocalSongs[0].name, "iTunes10MP3");
  EXPECT_EQ(v.lstLocalSongs[0].style, "Heavy Metal");
  // Without tags the name falls back on the file name less its extension. The songs also keep the
  // order of the old list, with the tagged one first.
  EXPECT_EQ(v.lstLocalSongs[1].name, "no tags");
  EXPECT_EQ(v.lstLocalSongs[1].code, music.File("no_tags.mp3"));
  EXPECT_GT(v.lstLocalSongs[1].duration, 0);
  EXPECT_FALSE(v.lstLocalSongs[1].isUri);
  // The missing file and the folder are no songs.
  EXPECT_EQ(v.localSongsdeletedAfterAPI29Migration, 2);
  EXPECT_TRUE(v.isLocalListMigratedToAPI29);
  EXPECT_FALSE(v.localListInnited);
  EXPECT_EQ(v.coins, 3);

  // No Save has been called in this test, so finding the migrated record on disk proves that the
  // load wrote it. Otherwise each later run would have to migrate again.
  Json stored = StoredJson(ReadText(f.FilePath()), Enciphered());
  EXPECT_EQ(stored["isLocalListMigratedToAPI29"], true);
  EXPECT_EQ(stored["localSongsdeletedAfterAPI29Migration"], 2);
  EXPECT_EQ(stored["lstLocalSongs"].size(), 2u);
  EXPECT_TRUE(log.Contains("2 songs kept, 2 missing"));
}

TEST_P(SaveDataBuildKinds, FileWithoutAnyLocalListMigratesToAnEmptyOne) {
  // With neither list nor flag in the file, the migration still has to run and be stored as done,
  // with nothing counted as deleted.
  WriteStored(f.FilePath(), R"({"coins": 8})", Enciphered());
  SaveData& save = f.Start(Enciphered());
  EXPECT_TRUE(save.PlayerValues().lstLocalSongs.empty());
  EXPECT_EQ(save.PlayerValues().localSongsdeletedAfterAPI29Migration, 0);
  EXPECT_TRUE(save.PlayerValues().isLocalListMigratedToAPI29);
  EXPECT_EQ(StoredJson(ReadText(f.FilePath()), Enciphered())["isLocalListMigratedToAPI29"], true);
}

// A full disk: the write fails for real (the temporary file is /dev/full), or by an injected failure.
TEST_P(SaveDataBuildKinds, FailedWriteKeepsThePreviousFileAndTheRecordAndTheNextSaveRetries) {
  bool failWrites = false;
  // Captures the flag by reference, so the test can make writes fail and recover in the middle of
  // a run without creating a new SaveData.
  auto writer = [&failWrites](const std::string& path, std::string_view data, bool flush, std::string* error) {
    if (failWrites) {
      if (error) *error = "No space left on device";
      return false;
    }
    return Platform::WriteFileAtomic(path, data, flush, error);
  };
  SaveData& save = f.Start(Enciphered(), writer);
  int diskFull = 0;
  Platform::Subscription sub = SaveData::OnDiskFull.Subscribe([&] { ++diskFull; });
  save.AddCoins(5);
  // The file now holds 5 coins. The failed save below must leave these bytes as they are while the
  // record in memory moves on to 15, and must raise OnDiskFull exactly once.
  const std::string before = ReadText(f.FilePath());

  LogRecorder log;
  failWrites = true;
  save.AddCoins(10);
  EXPECT_EQ(diskFull, 1);
  EXPECT_EQ(save.GetCoins(), 15);
  EXPECT_EQ(ReadText(f.FilePath()), before);
  EXPECT_TRUE(log.Contains("could not be written"));

  failWrites = false;
  if (fs::exists("/dev/full")) {
    // The write follows the link at the temporary path and gets a genuine out-of-space error from
    // the device, which tests the real error path of WriteFileAtomic. Systems without /dev/full
    // skip this part.
    fs::create_symlink("/dev/full", f.FilePath() + ".tmp");
    EXPECT_FALSE(save.Save());
    EXPECT_EQ(diskFull, 2);
    EXPECT_EQ(ReadText(f.FilePath()), before);
    EXPECT_TRUE(log.Contains("No space left on device"));
  }
  // Nothing here removes the link, so this save can succeed only if the failed attempt left no
  // obstacle at the temporary path. It writes the 15 coins that were held in memory all along.
  EXPECT_TRUE(save.Save());
  EXPECT_EQ(StoredJson(ReadText(f.FilePath()), Enciphered())["coins"], 15);
  EXPECT_EQ(f.Start(Enciphered()).GetCoins(), 15);
}

TEST_P(SaveDataBuildKinds, TwoSavesOfOneRecordDifferOnlyWhenEnciphered) {
  SaveData& save = f.Start(Enciphered());
  save.PlayerValues().coins = 9;
  ASSERT_TRUE(save.Save());
  const std::string first = ReadText(f.FilePath());
  ASSERT_TRUE(save.Save());
  const std::string second = ReadText(f.FilePath());
  // Plain JSON must be byte for byte the same for the same record, while enciphering must give a
  // new text each time. The next check shows that both texts still hold equal data.
  EXPECT_EQ(first != second, Enciphered());
  EXPECT_EQ(StoredJson(first, Enciphered()).dump(), StoredJson(second, Enciphered()).dump());
  EXPECT_EQ(StoredJson(first, Enciphered())["coins"], 9);
}

// One member that cannot be read drops alone: the others load, the file that held it is kept as a damaged
// copy before anything replaces it, and the backup keeps the last clean record until a clean save rotates.
TEST_P(SaveDataBuildKinds, AMemberThatCannotBeReadDropsAloneAndTheFileIsKeptAside) {
  PlayerValues good;
  good.coins = 250;
  good.score = 7;
  good.playCounter = 3;
  good.isLocalListMigratedToAPI29 = true;
  good.localSongs = {"/a.mp3"};
  SongInfo song("S");
  song.score = {1, 2, 3};
  good.songsInfo = {song};
  // Written without indentation, because the cases below search for compact fragments such as
  // "coins":250 with no blank after the colon.
  const std::string goodText = good.ToJsonText(false);
  struct Case {
    const char* what;
    std::string from, to;
    std::string dropped;  // the member named in the warning
    std::function<void(PlayerValues&)> expect;
  };
  auto coinsDefault = [](PlayerValues& v) { v.coins = 0; };
  // Each case swaps one fragment of the clean JSON and says how the loaded record should differ.
  // How much is lost depends on the member: a bad list element drops alone and "/a.mp3" stays, but
  // one bad slot resets the whole score to 0, 0, 0. When a key is given twice the last value
  // counts, so the valid 250 before it does not help. The value 1e39 fits a double but not a
  // float, whose largest value is about 3.4e38; speedSlider then returns to its default of 0.5,
  // which the clean record already had.
  const Case cases[] = {
      {"10^30", R"("coins":250)", R"("coins":1000000000000000000000000000000)", "coins", coinsDefault},
      {"a string", R"("coins":250)", R"("coins":"abc")", "coins", coinsDefault},
      {"1e300", R"("coins":250)", R"("coins":1e300)", "coins", coinsDefault},
      {"a fraction", R"("coins":250)", R"("coins":2.5)", "coins", coinsDefault},
      {"null", R"("coins":250)", R"("coins":null)", "coins", coinsDefault},
      {"a key given twice, the last bad", R"("coins":250)", R"("coins":250,"coins":"abc")", "coins", coinsDefault},
      {"a string list element", R"("localSongs":["/a.mp3"])", R"("localSongs":["/a.mp3",5])", "localSongs[1]",
       [](PlayerValues&) {}},
      {"a slot of a result", R"("score":[1,2,3])", R"("score":[1,"x",3])", "songsInfo[0].score",
       [](PlayerValues& v) { v.songsInfo[0].score = {0, 0, 0}; }},
      {"a float past its range", R"("speedSlider":0.5)", R"("speedSlider":1e39)", "speedSlider",
       [](PlayerValues&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Kovo::Testing::SaveDataFixture g;
    SaveData& save = g.Start(Enciphered());
    save.PlayerValues() = good;
    ASSERT_TRUE(save.Save());
    ASSERT_TRUE(save.Save());  // the backup holds the clean record too
    const std::string backup = g.FilePath() + ".bak";
    const std::string cleanBackup = ReadText(backup);
    std::string damagedJson = goodText;
    // Stops the case if the fragment is not in the JSON. Otherwise a renamed member or a changed
    // default would make the replace below throw, or leave the file undamaged.
    ASSERT_NE(damagedJson.find(c.from), std::string::npos);
    damagedJson.replace(damagedJson.find(c.from), c.from.size(), c.to);
    WriteStored(g.FilePath(), damagedJson, Enciphered());
    // Read back rather than rebuilt, because enciphering again would give a different text and the
    // set-aside copy is compared byte for byte.
    const std::string damaged = ReadText(g.FilePath());

    LogRecorder log;
    SaveData& again = g.Start(Enciphered());
    PlayerValues expected = good;
    c.expect(expected);
    EXPECT_EQ(again.PlayerValues(), expected);
    EXPECT_TRUE(log.Contains("\"" + c.dropped + "\"")) << c.dropped;
    auto aside = SetAsideFiles(g.dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(g.dir.File(aside[0])), damaged);
    // The load has already rewritten the main file, but that save must not rotate: moving the
    // damaged file into the backup would destroy the last clean record.
    EXPECT_EQ(ReadText(backup), cleanBackup);
    // The file now holds the record as read, in the build's form.
    EXPECT_EQ(PlayerValues::FromJson(StoredJson(ReadText(g.FilePath()), Enciphered())), expected);

    // A clean save from here on rotates as usual: the record as read becomes the backup.
    again.AddCoins(5);
    EXPECT_EQ(PlayerValues::FromJson(StoredJson(ReadText(backup), Enciphered())), expected);
    // The coin cases restart from the default, giving 0 + 5 = 5, while the others keep their
    // coins, giving 250 + 5 = 255.
    EXPECT_EQ(StoredJson(ReadText(g.FilePath()), Enciphered())["coins"], expected.coins + 5);
    LogRecorder nextRun;
    EXPECT_EQ(g.Start(Enciphered()).GetCoins(), expected.coins + 5);
    // Still the one copy from before: the rewritten file reads without loss, so the next run sets
    // nothing more aside.
    EXPECT_EQ(SetAsideFiles(g.dir.Path()).size(), 1u);
    EXPECT_FALSE(nextRun.Contains("dropped"));
  }
}

// Development and release builds share the default data folder: each reads the other's file (told apart by
// its first character) and saves in its own form.
TEST_P(SaveDataBuildKinds, TheOtherBuildsFileReadsAndTheNextSaveIsInThisBuildsForm) {
  const bool other = !Enciphered();
  SaveData& first = f.Start(other);
  first.AddCoins(40);
  first.AddCoins(2);  // file 42, backup 40, both in the other build's form
  const std::string otherText = ReadText(f.FilePath());
  // Makes sure that the file really is in the opposite form, or the rest of the test would prove
  // nothing about reading across builds.
  ASSERT_EQ(Kovo::SaveFileStore::IsPlainJson(otherText), !other);

  LogRecorder log;
  SaveData& save = f.Start(Enciphered());
  EXPECT_EQ(save.GetCoins(), 42);
  EXPECT_FALSE(save.PlayerValues().firstRun);
  EXPECT_TRUE(SetAsideFiles(f.dir.Path()).empty());
  EXPECT_FALSE(log.Contains("set aside"));
  save.AddCoins(1);
  const std::string text = ReadText(f.FilePath());
  EXPECT_EQ(Kovo::SaveFileStore::IsPlainJson(text), !Enciphered()) << text;
  EXPECT_EQ(StoredJson(text, Enciphered())["coins"], 43);
  // The backup is the previous file carried over byte for byte, not written anew in this build's
  // form. File and backup can therefore differ in form for a while, and the form has to be told
  // for each file separately.
  EXPECT_EQ(ReadText(f.FilePath() + ".bak"), otherText);
  // And back: the other build reads this one's file.
  EXPECT_EQ(f.Start(other).GetCoins(), 43);
  EXPECT_TRUE(SetAsideFiles(f.dir.Path()).empty());

  // Blanks before the object are still plain JSON.
  WriteText(f.FilePath(), " \r\n\t{\"coins\": 9, \"isLocalListMigratedToAPI29\": true}");
  EXPECT_EQ(f.Start(Enciphered()).GetCoins(), 9);
  EXPECT_TRUE(SetAsideFiles(f.dir.Path()).empty());
}

// Covers a development build that meets a release file it has no phrase for. That is not damage,
// so nothing is set aside, but the contents are unknown and must not be replaced: the record
// starts at 0 coins, counts to 1 in memory, and the file with its 6 coins stays as it was.
TEST(SaveDataDamage, AnEncipheredFileWithoutAPassPhraseIsLeftAloneAndNothingIsSavedOverIt) {
  Kovo::Testing::SaveDataFixture f;
  f.Start(true).AddCoins(6);
  const std::string before = ReadText(f.FilePath());
  // The settings are shared by the whole process. Later tests are not affected, because the
  // constructor of SaveDataFixture sets the test phrase again.
  Platform::BuildSettings::Set(SaveData::kPassPhraseSetting, "");
  LogRecorder log;
  SaveData& save = f.Start(false);
  EXPECT_TRUE(log.Contains("no pass phrase"));
  save.AddCoins(1);
  EXPECT_EQ(save.GetCoins(), 1);
  EXPECT_EQ(ReadText(f.FilePath()), before);
  EXPECT_TRUE(SetAsideFiles(f.dir.Path()).empty());
}

// A damaged copy that cannot be made holds the saves back: the only copy of the dropped value is the file.
TEST(SaveDataDamage, NoSaveOverwritesAFileReadInPartUntilItsCopyIsKept) {
  Kovo::Testing::SaveDataFixture f;
  f.Start(false).AddCoins(3);
  const std::string damaged = R"({"coins": "abc", "score": 4, "isLocalListMigratedToAPI29": true})";
  WriteText(f.FilePath(), damaged);
  bool failCopies = true;
  // Fails only for the set-aside copy and lets other paths be written for real. If the main file
  // is unchanged afterwards, it was held back on purpose and not stopped by a failing disk.
  auto writer = [&failCopies](const std::string& path, std::string_view data, bool flush, std::string* error) {
    if (failCopies && path.find(".damaged-") != std::string::npos) {
      if (error) *error = "No space left on device";
      return false;
    }
    return Platform::WriteFileAtomic(path, data, flush, error);
  };
  LogRecorder log;
  SaveData& save = f.Start(false, writer);
  EXPECT_EQ(save.GetScore(), 4);
  EXPECT_TRUE(log.Contains("no copy of it could be kept"));
  // The record in memory goes to 1 coin although nothing reaches the disk. Loading was not blocked
  // either: the readable score of 4 is in use.
  save.AddCoins(1);
  EXPECT_EQ(ReadText(f.FilePath()), damaged);
  EXPECT_TRUE(SetAsideFiles(f.dir.Path()).empty());
  // Once the copy can be made, the save goes through.
  failCopies = false;
  // The save itself tries the copy again, so no restart is needed. The coins held back earlier are
  // written too: 1 + 2 = 3.
  save.AddCoins(2);
  auto aside = SetAsideFiles(f.dir.Path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(f.dir.File(aside[0])), damaged);
  EXPECT_EQ(Json::parse(ReadText(f.FilePath()))["coins"], 3);
}

// Unreadable files: each kind of damage is set aside untouched; the backup (the file before the last
// save) is used when it reads, otherwise a new record starts. Nothing throws, everything is logged.
TEST(SaveDataDamage, UnreadableFilesAreSetAsideAndTheBackupIsUsed) {
  struct Damage {
    const char* what;
    bool enciphered;
    std::function<std::string(const std::string& good)> damage;
  };
  // Each entry builds the damaged file from the good one, or ignores it and returns a fixed text.
  // The entries fail at different stages, such as Base64 decoding, deciphering or JSON parsing,
  // and all must end the same way. The release case that starts with a blank and a brace is taken
  // for plain JSON by its first character, so there it is the JSON parser that has to refuse it.
  const Damage damages[] = {
      {"wrong pass phrase", true,
       [](const std::string&) { return *EncriptUtil::Encrypt(R"({"coins":1})", "AaAaAaAaAaAaAaAaAaAaAaAaAa"); }},
      {"bad Base64", true, [](const std::string& good) { return "%%" + good.substr(2); }},
      {"truncated", true, [](const std::string& good) { return good.substr(0, good.size() / 2); }},
      {"bad padding", true,
       [](const std::string& good) {
         std::string raw = *EncriptUtil::FromBase64(good);
         // Changes the byte just before the last 32; in a raw text of 96 bytes that is index 63.
         // XOR with a nonzero value is certain to alter it, and the result is again valid Base64
         // of the same length, so the damage can show only after decoding.
         raw[raw.size() - 33] = static_cast<char>(raw[raw.size() - 33] ^ 0x55);
         return EncriptUtil::ToBase64(raw);
       }},
      {"JSON cut short in a release build", true, [](const std::string&) { return std::string(R"( {"coins":1)"); }},
      // The parser refuses a number past the double range rather than reading an infinity: the whole text.
      {"a number past the double range", false,
       [](const std::string& good) {
         std::string text = good;
         text.replace(text.find("\"coins\": 200"), 13, "\"coins\": 1e400");
         return text;
       }},
      {"empty", true, [](const std::string&) { return std::string(); }},
      {"not JSON", false, [](const std::string& good) { return good.substr(0, good.size() - 3); }},
      {"not an object", false, [](const std::string&) { return std::string("[1, 2]"); }},
  };
  for (const Damage& d : damages) {
    for (bool withBackup : {true, false}) {
      SCOPED_TRACE(std::string(d.what) + (withBackup ? ", backup present" : ", no backup"));
      Kovo::Testing::SaveDataFixture f;
      SaveData& save = f.Start(d.enciphered);
      save.PlayerValues().coins = 100;
      save.Save();
      save.PlayerValues().coins = 200;
      save.Save();  // the backup now holds 100
      // Saving 100 and then 200 leaves 100 in the backup. Removing it leads to the other outcome,
      // in which a new record starts with 0 coins and firstRun set.
      if (!withBackup) fs::remove(f.FilePath() + ".bak");
      const std::string damaged = d.damage(ReadText(f.FilePath()));
      WriteText(f.FilePath(), damaged);

      LogRecorder log;
      SaveData& again = f.Start(d.enciphered);
      auto aside = SetAsideFiles(f.dir.Path());
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(ReadText(f.dir.File(aside[0])), damaged);
      EXPECT_TRUE(log.Contains("set aside as"));
      if (withBackup) {
        EXPECT_EQ(again.GetCoins(), 100);
        // A record restored from the backup belongs to a returning player, so it must not be
        // treated as a first run.
        EXPECT_FALSE(again.PlayerValues().firstRun);
        EXPECT_TRUE(log.Contains("restored from its backup"));
      } else {
        EXPECT_EQ(again.GetCoins(), 0);
        EXPECT_TRUE(again.PlayerValues().firstRun);
        EXPECT_TRUE(log.Contains("starting a new record"));
      }
      // The record in use is on disk again at once, and the next run reads it without further damage.
      EXPECT_EQ(f.Start(d.enciphered).GetCoins(), withBackup ? 100 : 0);
      EXPECT_EQ(SetAsideFiles(f.dir.Path()).size(), 1u);
    }
  }
}

TEST(SaveDataDamage, UnreadableBackupIsSetAsideTooAndAMissingFileFallsBackOnTheBackup) {
  Kovo::Testing::SaveDataFixture f;
  SaveData& save = f.Start(true);
  save.AddCoins(1);
  save.AddCoins(1);  // backup: 1 coin, file: 2 coins
  WriteText(f.FilePath(), "garbage");
  WriteText(f.FilePath() + ".bak", "more garbage");
  // Neither file can be read, so a new record starts, and each of the two gets its own set-aside
  // copy.
  EXPECT_EQ(f.Start(true).GetCoins(), 0);
  EXPECT_EQ(SetAsideFiles(f.dir.Path()).size(), 2u);

  f.Start(true).AddCoins(4);
  f.Start(true).AddCoins(3);  // backup: 4 coins, file: 7 coins
  // Removing only the main file leaves the backup, which is one save behind: 4 coins rather than
  // 7. The last check of the test wants the main file back on disk straight after loading.
  fs::remove(f.FilePath());
  LogRecorder log;
  EXPECT_EQ(f.Start(true).GetCoins(), 4);
  EXPECT_TRUE(log.Contains("missing but its backup is there"));
  EXPECT_TRUE(fs::exists(f.FilePath()));
}

// The release counterpart of the development case above. It also requires that OnDiskFull stays
// silent: a missing phrase is a matter of configuration, and the player should not be told that
// the disk is full.
TEST(SaveDataDamage, MissingPassPhraseKeepsTheRecordInMemoryAndLeavesTheFileAlone) {
  Kovo::Testing::SaveDataFixture f;
  f.Start(true).AddCoins(6);
  const std::string before = ReadText(f.FilePath());
  Platform::BuildSettings::Set(SaveData::kPassPhraseSetting, "");
  int diskFull = 0;
  Platform::Subscription sub = SaveData::OnDiskFull.Subscribe([&] { ++diskFull; });
  LogRecorder log;
  SaveData& save = f.Start(true);
  EXPECT_TRUE(log.Contains("savePassPhrase"));
  save.AddCoins(1);
  EXPECT_EQ(save.GetCoins(), 1);
  EXPECT_EQ(diskFull, 0);
  EXPECT_EQ(ReadText(f.FilePath()), before);
  EXPECT_TRUE(SetAsideFiles(f.dir.Path()).empty());
}

TEST(SaveData, ShippedSettingsHoldAPassPhraseOfTwentySixLetters) {
  ASSERT_TRUE(Platform::BuildSettings::LoadFrom(std::string(KOVO_SOURCE_DIR) + "/content/settings/settings.json"));
  std::string phrase = Platform::BuildSettings::GetString(SaveData::kPassPhraseSetting);
  // The phrase is already held in a local string, so the shipped settings can be reset before the
  // checks and do not carry over into later tests.
  Platform::BuildSettings::Reset();
  EXPECT_EQ(phrase.size(), 26u);
  for (char c : phrase) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) << c;
}

TEST(SaveData, CoinsAndScoreChangeSaveAndReportToAnalytics) {
  Kovo::Testing::SaveDataFixture f;
  SaveData& save = f.Start(false);
  std::vector<int> earned, spent;
  int scores = 0;
  Platform::SubscriptionBag subs;
  subs += SaveData::OnCoinsEarned.Subscribe([&](int a) { earned.push_back(a); });
  subs += SaveData::OnCoinsSpent.Subscribe([&](int a) { spent.push_back(a); });
  subs += SaveData::OnScoreAdded.Subscribe([&] { ++scores; });

  save.AddCoins(30);
  save.SpendCoins(45);  // callers check the balance; the record does not
  save.AddCoinsRewardedVideo();
  save.AddScore(500);
  // 30 - 45 + 10 = -5, where the 10 is the video reward from TestTuning. The reward is reported
  // through OnCoinsEarned like other earnings, and spending is reported as a positive amount.
  EXPECT_EQ(save.GetCoins(), -5);
  EXPECT_EQ(save.GetScore(), 500);
  EXPECT_EQ(earned, (std::vector<int>{30, 10}));
  EXPECT_EQ(spent, (std::vector<int>{45}));
  EXPECT_EQ(scores, 1);
  Json stored = Json::parse(ReadText(f.FilePath()));
  EXPECT_EQ(stored["coins"], -5);
  EXPECT_EQ(stored["score"], 500);

  // The 32-bit fields stop at their edges instead of wrapping.
  save.AddScore(std::numeric_limits<int>::max());
  EXPECT_EQ(save.GetScore(), std::numeric_limits<int>::max());
  save.AddCoins(std::numeric_limits<int>::max());
  save.AddCoins(std::numeric_limits<int>::max());
  EXPECT_EQ(save.GetCoins(), std::numeric_limits<int>::max());
  // Three rounds are needed to reach the lower edge: from the maximum the first gives 0, the
  // second gives minus the maximum, which is one above the minimum, and the third would overflow
  // and has to stop at the minimum.
  for (int i = 0; i < 3; ++i) save.SpendCoins(std::numeric_limits<int>::max());
  EXPECT_EQ(save.GetCoins(), std::numeric_limits<int>::min());
}

TEST(SaveData, SongResultsAndLocalSongsLookUps) {
  Kovo::Testing::SaveDataFixture f;
  SaveData& save = f.Start(false);
  EXPECT_EQ(save.GetPersistedTrackInfo("SONG1METAL"), nullptr);
  SongInfo first("Song1Metal");
  first.isUnlocked = true;
  first.score = {1, 1, 1};
  save.SaveTrackInfo(first);
  save.SaveTrackInfo(SongInfo("other"));

  // The code differs from the stored one only in letter case and isUnlocked is not set here.
  // Saving must update the existing entry's results, yet keep its original spelling and leave the
  // song unlocked.
  SongInfo better("SONG1METAL");
  better.score = {5, 6, 7};
  better.stars = {1, 2, 3};
  better.hitrate = {50, 60, 70};
  save.SaveTrackInfo(better);
  ASSERT_EQ(save.PlayerValues().songsInfo.size(), 2u);
  const SongInfo* found = save.GetPersistedTrackInfo("song1metal");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->code, "Song1Metal");
  EXPECT_EQ(found->score, better.score);
  EXPECT_EQ(found->stars, better.stars);
  EXPECT_EQ(found->hitrate, better.hitrate);
  EXPECT_TRUE(found->isUnlocked);
  // Saving a record found by the lookup back onto itself changes nothing.
  save.SaveTrackInfo(*found);
  EXPECT_EQ(save.PlayerValues().songsInfo.size(), 2u);

  // Local songs are looked up by exact path, unlike results, which ignore letter case. The code
  // with its underscore does not find the song, and neither does a path with one letter in another
  // case.
  save.AddLocalSong(LocalSongSaveData("/m/a b.mp3", "A", "", 1, false));
  ASSERT_NE(save.GetLocalSong("/m/a b.mp3"), nullptr);
  EXPECT_EQ(save.GetLocalSong("/m/a b.mp3")->code, "/m/a_b.mp3");
  EXPECT_EQ(save.GetLocalSong("/m/a_b.mp3"), nullptr);
  EXPECT_EQ(save.GetLocalSong("/M/a b.mp3"), nullptr);
}

TEST(SaveData, LocalSongCodesInAnyScriptFindTheirResultsWhateverTheirLetterCase) {
  Kovo::Testing::SaveDataFixture f;
  SaveData& save = f.Start(false);
  // Local song codes are file paths: accented, Greek and Cyrillic letters are common in them.
  SongInfo stored("/Música/Été_Ωmega_Песня.mp3");
  stored.score = {3, 2, 1};
  save.SaveTrackInfo(stored);

  const SongInfo* found = save.GetPersistedTrackInfo("/MÚSICA/ÉTÉ_ΩMEGA_ПЕСНЯ.MP3");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->score, stored.score);
  // In lower case throughout, this must still match the stored entry, so the list stays at one.
  // The last check sets the limit: only letter case is ignored, and a spelling without accents or
  // in Latin letters is a different song.
  SongInfo again("/música/été_ωmega_песня.mp3");
  save.SaveTrackInfo(again);
  EXPECT_EQ(save.PlayerValues().songsInfo.size(), 1u);
  EXPECT_EQ(save.GetPersistedTrackInfo("/Musica/Ete_Omega_Pesnya.mp3"), nullptr);
}

TEST(SaveData, OneInstanceSurvivesSceneChangesAndDuplicatesRemoveThemselves) {
  Kovo::Testing::SaveDataFixture f;
  SaveData& first = f.Start(false);
  first.AddCoins(2);
  Platform::SceneManager::Register("SaveDataTestScene", [](Platform::Scene&) {
    Platform::GameObject::Create("SecondSaveData").AddComponent<SaveData>();
  });
  f.World().Scenes().LoadScene("SaveDataTestScene");
  // The scene change and the removal of the duplicate happen while frames run, so a few are played
  // before checking. The assertion on the active scene shows that the second SaveData was indeed
  // created.
  for (int i = 0; i < 5; ++i) f.World().RunFrame(1.0 / 60);
  ASSERT_EQ(f.World().ActiveScene()->Name(), "SaveDataTestScene");
  EXPECT_EQ(SaveData::Instance(), &first);
  EXPECT_EQ(first.GetCoins(), 2);
  // The duplicate has to take its whole game object with it, not just the component, while the
  // first object outlives the scene it was created in.
  EXPECT_EQ(Platform::GameObject::Find("SecondSaveData"), nullptr);
  EXPECT_NE(Platform::GameObject::Find("SaveData"), nullptr);

  SaveData::DeleteFile();
  EXPECT_FALSE(fs::exists(f.FilePath()));
  EXPECT_FALSE(fs::exists(f.FilePath() + ".bak"));
  Platform::GameObject::Destroy(&first.gameObject());
  // Destroying takes effect in the course of a frame, so one must run before Instance can be
  // expected to be null.
  f.World().RunFrame(1.0 / 60);
  EXPECT_EQ(SaveData::Instance(), nullptr);
}

}  // namespace
