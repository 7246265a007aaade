#pragma once
// MP3 files made in the tests from generated or decoded audio, with LAME (libmp3lame), and ID3 tags.
#include <string>
#include <vector>

namespace KovoTesting {

struct Mp3Tags {
  std::string title;
  std::string artist;
  std::string genre;
};

// MP3 bytes (constant bit rate, `kbps`) of interleaved float samples of 1 or 2 channels; an ID3v2 tag with
// the non-empty fields of `tags` leads the file. Throws std::runtime_error when LAME refuses.
std::string EncodeMp3(const std::vector<float>& interleaved, int channels, int rate, const Mp3Tags& tags = {},
                      int kbps = 128);

}  // namespace KovoTesting
