/*
 * Polls the saved score from Start and Update, and rewrites the label only when the number
 * differs.
 */
#include "widgets/score_panel_controller_rich_text.h"

#include <string>

#include "data/save_data.h"

namespace Kovo {

void ScorePanelControllerRichText::Start() { Refresh(); }

void ScorePanelControllerRichText::Update() { Refresh(); }

void ScorePanelControllerRichText::Refresh() {
  const SaveData* save = SaveData::Instance();
  if (!txtScore || !save) return;
  const long long value = save->GetScore();
  // _shown starts at -1, so a first score of 0 is still written.
  if (value == _shown) return;
  _shown = value;
  txtScore->SetText(std::to_string(value));
}

}  // namespace Kovo
