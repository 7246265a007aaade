#pragma once
// SHA-256 digests (OpenSSL), fed in pieces, written as 64 lower-case hexadecimal digits.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(Sha256&&) noexcept;
  Sha256& operator=(Sha256&&) noexcept;
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  // Adds bytes to the digest.
  void Update(const void* data, size_t size);
  void Update(std::string_view data) { Update(data.data(), data.size()); }
  // The digest of everything added so far, in hexadecimal; the object starts over afterwards.
  std::string FinishHex();

  // The digest of one text.
  static std::string Of(std::string_view data);
  // The digest of a whole file, read in blocks; nothing when the file cannot be read (reason in `error`).
  static std::optional<std::string> OfFile(const std::string& path, std::string* error = nullptr);
  // True for 64 hexadecimal digits (either case).
  static bool IsValidHex(std::string_view text);

 private:
  struct Context;
  std::unique_ptr<Context> _context;
};

}  // namespace Platform
