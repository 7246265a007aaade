#pragma once
// Constants of the edition this build is: the prefix that starts every content key and names the tuning set.
#include <string>

namespace Kovo {

class KovoVersion {
 public:
  static constexpr bool IsKovo1() { return false; }
  static constexpr bool IsKovo2() { return true; }
  // "Kovo_2/": every content key starts with it; without the "/" it names this edition's tuning.
  static const std::string& GetPrefix() {
    static const std::string prefix = "Kovo_2/";
    return prefix;
  }
};

}  // namespace Kovo
