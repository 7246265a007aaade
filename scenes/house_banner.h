#pragma once
// The house banner of the song lists, the object template "Banner": a row as wide and high as a song row,
// made from the game's own art (its logo on the menu backdrop's colours) with a title and a line in the
// language of the run. The whole row is the button that opens the banner's address (BannerBehavior).
namespace Kovo {

// The banner's size in the lists' canvas units: that of a song row.
struct HouseBanner {
  static constexpr float kWidth = 1000;
  static constexpr float kHeight = 210;
};

// Registers the "Banner" template (once; again after the templates were cleared).
void RegisterHouseBanner();

}  // namespace Kovo
