#pragma once
// Checks the built art and sounds against their manifest: every file exists, every picture is a PNG of the
// declared size with visible content (and seamless where it tiles), every sound decodes to audible audio of the
// declared length, each skin has every picture the skin loader asks for, and every picture the gameplay stage
// asks for is there.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Kovo::Tools::Art {

class ContentChecker {
 public:
  // `root` is the content build folder the manifest's file names are relative to.
  explicit ContentChecker(std::string root);

  // Checks every entry of `manifest` and the skin table; returns one line per problem (empty when all is well).
  std::vector<std::string> Check(const nlohmann::json& manifest);
  // The file of the content build folder that ships as a built-in resource path ("classic/note_0" is
  // "skins/classic/note_0.png", "ui/note_head" is "ui/note_head.png").
  static std::string ContentFileOf(std::string_view resourcePath);
  // Number of files checked by the last Check.
  int FilesChecked() const { return _checked; }

  // Problems of one picture: size other than expected, no visible content, a seam where it tiles ("vertical" or
  // "horizontal"), or, when `padded`, content touching the border (cut off).
  static std::vector<std::string> CheckPicture(const std::string& path, int width, int height, const std::string& tile,
                                               bool padded = false);
  // Problems of one sound: not decodable, silent, clipped, length outside [minSeconds, maxSeconds], or a click at
  // the loop point when `loops`.
  static std::vector<std::string> CheckSound(const std::string& path, double minSeconds, double maxSeconds, bool loops);

 private:
  std::string _root;
  int _checked = 0;
};

}  // namespace Kovo::Tools::Art
