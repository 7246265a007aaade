#pragma once
// Lays out many pictures on one sheet, each on a checkerboard with its name and size beneath, so the whole
// content set can be reviewed at a glance.
#include <string>
#include <vector>

#include "tools/art/image.h"

namespace Kovo::Tools::Art {

class ContactSheet {
 public:
  // `cell` is the square area of one thumbnail in pixels; `fontPath` is used for the captions.
  ContactSheet(int columns, int cell, std::string fontPath);

  // Draws the pictures (paths relative to `root`) in order; throws std::runtime_error if one cannot be read.
  Image Render(const std::string& root, const std::vector<std::string>& files) const;

 private:
  int _columns;
  int _cell;
  std::string _fontPath;
};

}  // namespace Kovo::Tools::Art
