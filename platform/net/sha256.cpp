/*
 * Wraps an OpenSSL digest context in a movable object: bytes go in through Update in pieces, and
 * FinishHex turns the state into text and readies the context for the next message. Of and OfFile
 * are built from these same two steps. A moved-from object holds no context, so it must be
 * assigned a new one before it hashes again.
 */
#include "platform/net/sha256.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace Platform {

struct Sha256::Context {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  Context() {
    if (!ctx || EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1) throw std::runtime_error("SHA-256 unavailable");
  }
  ~Context() { EVP_MD_CTX_free(ctx); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
};

Sha256::Sha256() : _context(std::make_unique<Context>()) {}
Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;

void Sha256::Update(const void* data, size_t size) {
  if (size > 0) EVP_DigestUpdate(_context->ctx, data, size);
}

std::string Sha256::FinishHex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(_context->ctx, digest, &length);
  // A finalised context takes no more updates; initialising it again lets the same object hash
  // another message.
  EVP_DigestInit_ex(_context->ctx, EVP_sha256(), nullptr);
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // The high four bits go first, so the byte 0xA5 becomes "a5".
    hex.push_back(kDigits[digest[i] >> 4]);
    hex.push_back(kDigits[digest[i] & 15]);
  }
  return hex;
}

std::string Sha256::Of(std::string_view data) {
  Sha256 sha;
  sha.Update(data);
  return sha.FinishHex();
}

std::optional<std::string> Sha256::OfFile(const std::string& path, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  Sha256 sha;
  char block[64 * 1024];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) sha.Update(block, n);
  // fread returns 0 both at the end and on an error; ferror tells them apart, so a partly read
  // file yields no digest.
  bool failed = std::ferror(file) != 0;
  // fclose may change errno, so the reason is kept before closing.
  int saved = errno;
  std::fclose(file);
  if (failed) {
    if (error) *error = "cannot read " + path + ": " + std::strerror(saved);
    return std::nullopt;
  }
  return sha.FinishHex();
}

bool Sha256::IsValidHex(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

}  // namespace Platform
