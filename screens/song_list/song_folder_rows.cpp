/*
 * Polls the import of the player's song folders and adds the result to the song list once. Start
 * arms the wait for the Classic game type, or when there is no session. Update then shows the
 * counts until the import is done, ends the wait and calls AddRows. Playable folders go through
 * the controller's AddRow and so join its selection and keyboard list, while the heading and the
 * broken folders' lines come from the template functions.
 */
#include "screens/song_list/song_folder_rows.h"

#include "data/session_data.h"
#include "localization/game_texts.h"
#include "platform/core/game_object.h"
#include "platform/ui/rich_label.h"
#include "screens/song_list/song_list_controller.h"
#include "screens/song_list/song_track_script.h"
#include "songs/folders/player_song_folders.h"

namespace Kovo {

void SongFolderRows::Start() {
  if (progressLine) progressLine->SetActive(false);
  const SessionData* session = SessionData::Instance();
  const bool classic = !session || session->gameType == GameTypes::Classic;
  if (!classic || !controller || !PlayerSongFolders::Instance()) return;
  _waiting = true;
  // Called at once, so an import that is already done adds its rows without a frame's delay. The
  // controller's own Start has to come first: it clears its row list, which would forget rows
  // added here.
  Update();
}

void SongFolderRows::Update() {
  if (!_waiting) return;
  const PlayerSongFolders* folders = PlayerSongFolders::Instance();
  if (!folders) {
    _waiting = false;
    if (progressLine) progressLine->SetActive(false);
    return;
  }
  if (!folders->Done()) {
    ShowProgress();
    return;
  }
  _waiting = false;
  if (progressLine) progressLine->SetActive(false);
  AddRows();
}

void SongFolderRows::ShowProgress() {
  const PlayerSongFolders& folders = *PlayerSongFolders::Instance();
  const int done = folders.FoldersDone();
  const int total = folders.FoldersTotal();
  // The text is made again only when a count changes. Both shown counts begin at -1, so the first
  // call draws even "0/0".
  if (done == _shownDone && total == _shownTotal) return;
  _shownDone = done;
  _shownTotal = total;
  if (progressLine) progressLine->SetActive(true);
  if (progressLabel)
    progressLabel->SetText(GameTexts::Fill(GameTexts::Get(GameTexts::kImportingSongFolders),
                                           std::to_string(done) + "/" + std::to_string(total)));
}

std::string_view SongFolderRows::ReasonKey(Tools::ImportProblem problem) {
  switch (problem) {
    case Tools::ImportProblem::NoChart: return GameTexts::kSongFolderNoChart;
    case Tools::ImportProblem::DamagedChart: return GameTexts::kSongFolderDamagedChart;
    case Tools::ImportProblem::NoAudio: return GameTexts::kSongFolderNoAudio;
    case Tools::ImportProblem::DamagedAudio: return GameTexts::kSongFolderDamagedAudio;
    case Tools::ImportProblem::SongIni: return GameTexts::kSongFolderSongIni;
    case Tools::ImportProblem::None:
    case Tools::ImportProblem::Other: break;
  }
  return GameTexts::kSongFolderOther;
}

void SongFolderRows::AddRows() {
  const PlayerSongFolders& folders = *PlayerSongFolders::Instance();
  // Without folders the heading is left out too, and RowsAdded stays false.
  if (folders.Folders().empty() || !controller->SongListTracksParent) return;
  Platform::Transform& parent = *controller->SongListTracksParent;
  if (headingTemplate) headingTemplate(parent, GameTexts::Get(GameTexts::kSongFolders));
  const std::string selectedCode = SessionData::Instance() ? SessionData::Instance()->codeSelectedSong : "";
  SongTrackScript* selected = nullptr;
  for (const PlayerSongFolder& folder : folders.Folders()) {
    if (!folder.error.empty()) continue;
    SongTrackScript& row = controller->AddRow(folder.record);
    if (!selectedCode.empty() && folder.record.code == selectedCode) selected = &row;
  }
  // The reason in the player's language; its English detail went to the log when the folder was imported.
  const std::string reasonPattern = GameTexts::Get(GameTexts::kSongFolderBroken);
  // A second pass puts the broken folders below the playable ones, whatever their order in the
  // import.
  for (const PlayerSongFolder& folder : folders.Folders())
    if (!folder.error.empty() && brokenTemplate)
      brokenTemplate(parent, folder.folderName, GameTexts::Fill(reasonPattern, GameTexts::Get(ReasonKey(folder.problem))));
  _added = true;
  // The song chosen on the last visit is chosen again, as the catalogue's songs are.
  if (selected) {
    controller->ScrollIntoView(*selected);
    selected->Select();
  }
}

}  // namespace Kovo
