#pragma once
// A growable set of small indices kept as bits, walked in increasing order a 64-bit word at a time. The frame
// loop keeps one per hook over the awake order of the components, so a frame visits only the components that
// have work for that hook, in awake order, and a walk costs a word read per 64 components that have none.
// Hand-written because std::vector<bool> cannot find the next set bit without testing every bit, and
// boost::dynamic_bitset, which can, would bring Boost into the build for these few lines.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

class IndexSet {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  void Insert(size_t index) {
    const size_t word = index / kBits;
    if (word >= _words.size()) _words.resize(word + 1, 0);
    _words[word] |= Bit(index);
  }
  void Erase(size_t index) {
    const size_t word = index / kBits;
    if (word < _words.size()) _words[word] &= ~Bit(index);
  }
  void Assign(size_t index, bool member) {
    if (member) {
      Insert(index);
    } else {
      Erase(index);
    }
  }
  bool Contains(size_t index) const {
    const size_t word = index / kBits;
    return word < _words.size() && (_words[word] & Bit(index)) != 0;
  }
  // The smallest member at or after `from`, or npos. Reads the words as they are now, so a walk that calls
  // it after each visit sees members added or removed ahead of it.
  size_t NextFrom(size_t from) const {
    size_t word = from / kBits;
    if (word >= _words.size()) return npos;
    std::uint64_t bits = _words[word] & (~std::uint64_t{0} << (from % kBits));
    while (bits == 0) {
      if (++word >= _words.size()) return npos;
      bits = _words[word];
    }
    return word * kBits + static_cast<size_t>(std::countr_zero(bits));
  }
  bool Empty() const { return NextFrom(0) == npos; }
  void Clear() { _words.clear(); }

 private:
  static constexpr size_t kBits = 64;
  static std::uint64_t Bit(size_t index) { return std::uint64_t{1} << (index % kBits); }

  std::vector<std::uint64_t> _words;
};

}  // namespace Platform
