/*
 * Draws a grid of thumbnails with captions into a single image. The constructor fixes the column
 * count, thumbnail size and font, and Render walks the file list row by row, placing each picture
 * over a checkerboard and its two caption lines below. Render changes no member, so one object can
 * draw several lists.
 */
#include "tools/art/contact_sheet.h"

#include <algorithm>

#include "tools/art/text_renderer.h"

namespace Kovo::Tools::Art {

// Both sizes have a lower limit: at least one column, because Render divides by it, and at least
// 32 pixels per cell.
ContactSheet::ContactSheet(int columns, int cell, std::string fontPath)
    : _columns(std::max(1, columns)), _cell(std::max(32, cell)), _fontPath(std::move(fontPath)) {}

Image ContactSheet::Render(const std::string& root, const std::vector<std::string>& files) const {
  const int captionHeight = 34;
  const int pad = 8;
  const int cellWidth = _cell + 2 * pad;
  const int cellHeight = _cell + captionHeight + 2 * pad;
  const int count = static_cast<int>(files.size());
  // Rounds up to whole rows: 10 files in 4 columns give (10 + 3) / 4 = 3. An empty list still gets
  // one row, so the sheet has a height.
  const int rows = std::max(1, (count + _columns - 1) / _columns);
  Image sheet(_columns * cellWidth, rows * cellHeight);
  sheet.Fill({0.09f, 0.09f, 0.11f, 1});
  TextRenderer text;
  for (int i = 0; i < count; ++i) {
    const int cx = (i % _columns) * cellWidth + pad;
    const int cy = (i / _columns) * cellHeight + pad;
    Image backdrop(_cell, _cell);
    backdrop.FillChecker(12, {0.30f, 0.30f, 0.33f, 1}, {0.20f, 0.20f, 0.23f, 1});
    sheet.DrawImage(backdrop, static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(_cell),
                    static_cast<float>(_cell));
    const Image picture = Image::Load(root + "/" + files[static_cast<size_t>(i)]);
    const float fit = std::min(static_cast<float>(_cell) / static_cast<float>(picture.Width()),
                               static_cast<float>(_cell) / static_cast<float>(picture.Height()));
    // Pictures shrink to fit but are not enlarged. With a cell of 256, a 1080x300 picture has a
    // fit of 0.237 and is drawn about 256x71, centred.
    const float scale = std::min(1.0f, fit);
    const float w = static_cast<float>(picture.Width()) * scale;
    const float h = static_cast<float>(picture.Height()) * scale;
    sheet.DrawImage(picture, static_cast<float>(cx) + (static_cast<float>(_cell) - w) / 2,
                    static_cast<float>(cy) + (static_cast<float>(_cell) - h) / 2, w, h);
    std::string name = files[static_cast<size_t>(i)];
    // The size test keeps a file named just ".png" from ending up with an empty caption.
    if (name.size() > 4 && name.ends_with(".png")) name.resize(name.size() - 4);
    const Image line1 = text.Render(_fontPath, 12, name, {0.95f, 0.95f, 0.95f, 1});
    const Image line2 = text.Render(_fontPath, 11,
                                    std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()),
                                    {0.6f, 0.8f, 1.0f, 1});
    // A name wider than the cell is squeezed to the cell's width, and its height shrinks by the
    // same ratio so the letters keep their shape.
    const float l1w = std::min(static_cast<float>(line1.Width()), static_cast<float>(_cell));
    sheet.DrawImage(line1, static_cast<float>(cx), static_cast<float>(cy + _cell + 2), l1w,
                    static_cast<float>(line1.Height()) * l1w / static_cast<float>(line1.Width()));
    sheet.DrawImage(line2, static_cast<float>(cx), static_cast<float>(cy + _cell + 18), static_cast<float>(line2.Width()),
                    static_cast<float>(line2.Height()));
  }
  return sheet;
}

}  // namespace Kovo::Tools::Art
