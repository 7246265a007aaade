/*
 * Makes shared font handles from a name and a path, without opening the file, and keeps four
 * ready-made ones.
 */
#include "platform/ui/font.h"

namespace Platform {

std::shared_ptr<Font> Font::Create(std::string name, std::string path) {
  return std::make_shared<Font>(std::move(name), std::move(path));
}

const std::shared_ptr<Font>& Font::Default() {
  // Created on the first call and then kept, so every caller shares one handle and the returned
  // reference stays valid while the program runs.
  static const auto font = Create("DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return font;
}

const std::shared_ptr<Font>& Font::DefaultBold() {
  static const auto font = Create("DejaVuSans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  return font;
}

const std::shared_ptr<Font>& Font::Noto() {
  static const auto font = Create("NotoSans-Regular", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
  return font;
}

const std::shared_ptr<Font>& Font::NotoBold() {
  static const auto font = Create("NotoSans-Bold", "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf");
  return font;
}

}  // namespace Platform
