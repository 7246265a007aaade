#pragma once
// Bars and beats of a song, used to tell strong beats from weak ones.
#include <vector>

namespace Kovo::Tools {

// The time signatures of a song as bar lengths in quarter notes; 4/4 from the start unless told otherwise.
class MeterMap {
 public:
  // A bar length in effect from `startBeat` (quarter notes from the start of the song).
  void AddSignature(double startBeat, double beatsPerBar);
  // How strong the metric position of `beat` is: 5 the downbeat of a four-bar phrase, 4 another downbeat,
  // 3 the middle of the bar, 2 another beat, 1 an off-beat eighth, 0 anything finer.
  int Strength(double beat) const;
  // The bar index of `beat` and its position inside the bar, in quarter notes.
  void Locate(double beat, int& bar, double& positionInBar, double& beatsPerBar) const;

 private:
  struct Segment {
    double startBeat;
    double beatsPerBar;
    int firstBar;
  };
  std::vector<Segment> _segments{{0.0, 4.0, 0}};
};

}  // namespace Kovo::Tools
