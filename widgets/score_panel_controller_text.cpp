/*
 * Start is the only writer here, so a score that changes later is not redrawn.
 */
#include "widgets/score_panel_controller_text.h"

#include <string>

#include "data/save_data.h"

namespace Kovo {

void ScorePanelControllerText::Start() {
  const SaveData* save = SaveData::Instance();
  if (!txtScore || !save) return;
  txtScore->SetText(std::to_string(save->GetScore()));
}

}  // namespace Kovo
