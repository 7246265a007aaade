/*
 * Measures built pictures and sounds and compares them with a manifest, with a fixed table of skin
 * pictures and with the list of pictures the gameplay asks for. Check first makes sure the
 * required pictures are listed and built, then opens each manifest entry and hands it to the
 * picture, sound or JSON test according to its kind. Problems are gathered as lines of text, so
 * one bad file does not end the run.
 */
#include "tools/art/content_checker.h"

#include <vorbis/vorbisfile.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/gameplay/gameplay_pictures.h"
#include "tools/art/image.h"

namespace Kovo::Tools::Art {

namespace {

// The pictures the skin loader reads from every skin folder, and their sizes.
struct SkinPicture {
  const char* name;
  int width, height;
};
// These names both set which skin folders must be complete and tell ContentFileOf which paths
// belong under skins/, so a new skin added here changes both.
constexpr std::array<const char*, 4> kSkins = {"classic", "evolution", "gold", "powerful"};
constexpr std::array<SkinPicture, 12> kSkinPictures = {{
    {"btnSpecialMode", 256, 256},
    {"button_0", 256, 256},
    {"button_1", 256, 256},
    {"button_2", 256, 256},
    {"gameHud", 1080, 300},
    {"maniaBarRed", 640, 48},
    {"note_0", 160, 160},
    {"note_1", 160, 160},
    {"note_2", 160, 160},
    {"noteSpecialMode", 160, 160},
    {"noteStar", 160, 160},
    {"specialModePick", 48, 96},
}};

// Mean absolute difference of two rows (or columns) of a picture, over the four 8-bit channels.
double LineDifference(const Image& image, int a, int b, bool rows) {
  // With rows set, a and b are y positions and the walk goes across the width; otherwise they are
  // x positions and it goes down the height.
  const int length = rows ? image.Width() : image.Height();
  double sum = 0;
  uint8_t pa[4], pb[4];
  for (int i = 0; i < length; ++i) {
    if (rows) {
      image.GetPixel8(i, a, pa);
      image.GetPixel8(i, b, pb);
    } else {
      image.GetPixel8(a, i, pa);
      image.GetPixel8(b, i, pb);
    }
    for (int c = 0; c < 4; ++c) {
      // Colour matters only as far as it shows.
      const double wa = c < 3 ? pa[3] / 255.0 : 1.0;
      const double wb = c < 3 ? pb[3] / 255.0 : 1.0;
      // Colour is weighted by its own alpha: a channel of 200 at alpha 51 counts as 40, so against
      // an opaque 200 it differs by 160. Two fully transparent pixels do not differ, whatever
      // colour they hold.
      sum += std::abs(pa[c] * wa - pb[c] * wb);
    }
  }
  return sum / (length * 4.0);
}

}  // namespace

ContentChecker::ContentChecker(std::string root) : _root(std::move(root)) {}

std::string ContentChecker::ContentFileOf(std::string_view resourcePath) {
  // Skin folders are built under skins/ and shipped as folders of their own; every other folder as it stands.
  const std::string path(resourcePath);
  // A path without a slash is taken whole as the folder name, because substr then runs to the end.
  const std::string folder = path.substr(0, path.find('/'));
  for (const char* skin : kSkins)
    if (folder == skin) return "skins/" + path + ".png";
  return path + ".png";
}

// A picture that cannot be loaded returns that single problem. Otherwise the checks add up, and a
// wrong size does not stop the content checks, which use the real size.
std::vector<std::string> ContentChecker::CheckPicture(const std::string& path, int width, int height,
                                                      const std::string& tile, bool padded) {
  std::vector<std::string> problems;
  Image image;
  try {
    image = Image::Load(path);
  } catch (const std::exception& e) {
    return {e.what()};
  }
  if (image.Width() != width || image.Height() != height) {
    problems.push_back(path + ": is " + std::to_string(image.Width()) + "x" + std::to_string(image.Height()) +
                       ", expected " + std::to_string(width) + "x" + std::to_string(height));
  }
  // Visible content: enough covered pixels and more than a handful of distinct colours.
  long covered = 0;
  std::set<uint32_t> colours;
  uint8_t p[4];
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      image.GetPixel8(x, y, p);
      if (p[3] > 8) ++covered;
      // Packs the four channels into one number. The set stops growing at 64 entries, which bounds
      // the memory and is still well above the 16 needed below.
      if (colours.size() < 64) colours.insert((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]);
    }
  }
  const long area = static_cast<long>(image.Width()) * image.Height();
  // Blank means that less than 1% is covered: a 160x160 picture has 25600 pixels and needs 256 of
  // them above alpha 8.
  if (covered * 100 < area) problems.push_back(path + ": almost fully transparent (blank)");
  if (colours.size() < 16) problems.push_back(path + ": only " + std::to_string(colours.size()) + " colours (flat)");
  if (padded) {
    int touching = 0;
    for (int x = 0; x < image.Width(); ++x) {
      image.GetPixel8(x, 0, p);
      // Alpha up to 24 is let through, so a faint soft edge may reach the border.
      touching += p[3] > 24;
      image.GetPixel8(x, image.Height() - 1, p);
      touching += p[3] > 24;
    }
    for (int y = 0; y < image.Height(); ++y) {
      image.GetPixel8(0, y, p);
      touching += p[3] > 24;
      image.GetPixel8(image.Width() - 1, y, p);
      touching += p[3] > 24;
    }
    if (touching > 0) problems.push_back(path + ": content touches the border in " + std::to_string(touching) + " pixels (cut off)");
  }
  // The seam is measured only on a picture with no other problem so far.
  if (!tile.empty() && problems.empty()) {
    // Any tile value other than "vertical" is handled as horizontal, comparing columns.
    const bool rows = tile == "vertical";
    const int size = rows ? image.Height() : image.Width();
    double adjacent = 0;
    for (int i = 0; i + 1 < size; ++i) adjacent += LineDifference(image, i, i + 1, rows);
    adjacent /= (size - 1);
    const double seam = LineDifference(image, size - 1, 0, rows);
    // The jump from the last line back to the first is judged against the picture's own detail,
    // with a floor for smooth ones: an average of 2 between neighbours allows 8, an average of 0.5
    // allows 3.
    if (seam > std::max(4.0 * adjacent, 3.0)) {
      char text[160];
      std::snprintf(text, sizeof text, ": visible seam when tiled %s (%.1f against %.1f between neighbours)",
                    tile.c_str(), seam, adjacent);
      problems.push_back(path + text);
    }
  }
  return problems;
}

// Decodes the whole file to one mono track, then measures length, loudness, clipping and the loop
// point on it. An unreadable or empty sound returns early, since there is nothing to measure.
std::vector<std::string> ContentChecker::CheckSound(const std::string& path, double minSeconds, double maxSeconds,
                                                    bool loops) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return {path + ": not a readable Ogg Vorbis file"};
  std::vector<std::string> problems;
  const vorbis_info* info = ov_info(&file, -1);
  const int channels = info ? info->channels : 0;
  const long rate = info ? info->rate : 0;
  std::vector<float> mono;
  float** pcm = nullptr;
  int section = 0;
  for (;;) {
    const long frames = ov_read_float(&file, &pcm, 4096, &section);
    // A gap in the data is also reported as a negative number, so it has to be tested before the
    // general failure below; decoding goes on after it.
    if (frames == OV_HOLE) continue;
    if (frames < 0) {
      problems.push_back(path + ": decoding failed");
      break;
    }
    if (frames == 0) break;
    for (long i = 0; i < frames; ++i) {
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += pcm[c][i];
      // Channels are averaged, so loudness and clipping are those of the mix: 0.5 on the left and
      // -0.5 on the right give 0.
      mono.push_back(sum / static_cast<float>(channels));
    }
  }
  ov_clear(&file);
  if (channels < 1 || channels > 2 || rate != 44100) {
    problems.push_back(path + ": expected 44100 Hz mono or stereo, found " + std::to_string(rate) + " Hz with " +
                       std::to_string(channels) + " channels");
  }
  if (mono.empty()) {
    problems.push_back(path + ": no audio");
    return problems;
  }
  // The fallback rate avoids a division by zero when no stream information was found.
  const double seconds = static_cast<double>(mono.size()) / static_cast<double>(rate > 0 ? rate : 44100);
  // Both limits are inclusive. Check passes 0 for a limit the manifest leaves out, so without
  // maxSeconds a sound of any length is reported.
  if (seconds < minSeconds || seconds > maxSeconds) {
    char text[160];
    std::snprintf(text, sizeof text, ": lasts %.2f s, expected %.2f to %.2f s", seconds, minSeconds, maxSeconds);
    problems.push_back(path + text);
  }
  double peak = 0, energy = 0, step = 0;
  long nearFull = 0;
  for (size_t i = 0; i < mono.size(); ++i) {
    const double v = std::abs(mono[i]);
    peak = std::max(peak, v);
    energy += v * v;
    if (v >= 0.995) ++nearFull;
    if (i > 0) step += std::abs(mono[i] - mono[i - 1]);
  }
  const double rms = std::sqrt(energy / static_cast<double>(mono.size()));
  // Either measure alone is enough. One second with only four samples at 0.5 has a good peak but
  // an rms of about 0.0048, so it counts as too quiet.
  if (peak < 0.1 || rms < 0.005) problems.push_back(path + ": too quiet to hear");
  // Up to 16 samples near full scale are tolerated; the 17th makes the sound clipped.
  if (nearFull > 16) problems.push_back(path + ": clipped (" + std::to_string(nearFull) + " samples at full scale)");
  // At least two samples are needed, as the average step is taken over one fewer than the sample
  // count.
  if (loops && mono.size() > 1) {
    step /= static_cast<double>(mono.size() - 1);
    const double seam = std::abs(mono.front() - mono.back());
    // The jump from the last sample to the first may be six times the usual step, but never needs
    // to be under 0.03: a step of 0.01 allows 0.06, a step of 0.002 allows 0.03.
    if (seam > std::max(6.0 * step, 0.03)) {
      char text[160];
      std::snprintf(text, sizeof text, ": clicks at the loop point (jump %.3f against %.3f between samples)", seam, step);
      problems.push_back(path + text);
    }
  }
  return problems;
}

// The required pictures are checked first and the manifest entries after them, so a listed but
// unbuilt skin picture is reported in both passes.
std::vector<std::string> ContentChecker::Check(const nlohmann::json& manifest) {
  std::vector<std::string> problems;
  _checked = 0;
  std::map<std::string, const nlohmann::json*> byFile;
  // The map points into the manifest instead of copying it. If a file is listed twice, the last
  // entry counts, and an entry without a file name makes at() throw. The map's sorting gives the
  // later pass a fixed order.
  for (const auto& entry : manifest.at("files")) byFile[entry.at("file").get<std::string>()] = &entry;

  for (const char* skin : kSkins) {
    for (const SkinPicture& picture : kSkinPictures) {
      const std::string file = std::string("skins/") + skin + "/" + picture.name + ".png";
      auto found = byFile.find(file);
      if (found == byFile.end()) {
        problems.push_back(file + ": skin picture missing from the manifest");
      } else if (found->second->value("width", 0) != picture.width || found->second->value("height", 0) != picture.height) {
        problems.push_back(file + ": manifest size differs from the skin picture size");
      }
      if (!std::filesystem::exists(_root + "/" + file)) problems.push_back(file + ": skin picture not built");
    }
  }

  // Every picture the gameplay stage asks for: without it the game would draw a stand-in.
  for (std::string_view picture : GameplayPictures::kAll) {
    const std::string file = ContentFileOf(picture);
    if (!byFile.count(file))
      problems.push_back(file + ": picture the game asks for ('" + std::string(picture) + "') missing from the manifest");
    if (!std::filesystem::exists(_root + "/" + file))
      problems.push_back(file + ": picture the game asks for ('" + std::string(picture) + "') not built");
  }

  for (const auto& [file, entry] : byFile) {
    const std::string path = _root + "/" + file;
    const std::string kind = entry->value("kind", std::string());
    // Counted before the existence test, so entries that were never built are included.
    ++_checked;
    if (!std::filesystem::exists(path)) {
      problems.push_back(file + ": listed in the manifest but not built");
      continue;
    }
    std::vector<std::string> found;
    if (kind == "image") {
      // A missing width or height is compared as 0, so the picture is reported as the wrong size.
      found = CheckPicture(path, entry->value("width", 0), entry->value("height", 0), entry->value("tile", std::string()),
                           entry->value("padded", false));
    } else if (kind == "sound") {
      found = CheckSound(path, entry->value("minSeconds", 0.0), entry->value("maxSeconds", 0.0), entry->value("loop", false));
    } else if (kind == "json") {
      try {
        // Parsed only for the exception that bad JSON raises; the result is dropped.
        auto text = nlohmann::json::parse(std::ifstream(path));
        (void)text;
      } catch (const std::exception& e) {
        found.push_back(file + ": not valid JSON: " + e.what());
      }
    } else {
      // An entry that has no kind also ends up here, with an empty name.
      found.push_back(file + ": unknown kind '" + kind + "'");
    }
    problems.insert(problems.end(), found.begin(), found.end());
  }
  return problems;
}

}  // namespace Kovo::Tools::Art
