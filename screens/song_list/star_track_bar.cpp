/*
 * Clamps the count and switches pictures only when it changes; _shown starts at -1, so a first 0
 * still hides them.
 */
#include "screens/song_list/star_track_bar.h"

#include "platform/core/game_object.h"

namespace Kovo {

void StarTrackBar::SetStars(int n) {
  if (n < 0) n = 0;
  if (n > static_cast<int>(starFg.size())) n = static_cast<int>(starFg.size());
  if (n == _shown) return;
  _shown = n;
  for (size_t i = 0; i < starFg.size(); ++i)
    if (starFg[i]) starFg[i]->SetActive(static_cast<int>(i) < n);
}

}  // namespace Kovo
