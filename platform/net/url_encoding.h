#pragma once
// Percent-encoding of texts that stand in addresses (RFC 3986), and its reverse.
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Encodes every byte but the unreserved characters (letters, digits, "-", "_", ".", "~") and those in
// `keep` (a path keeps "/"). Bytes are encoded one by one, so UTF-8 text comes out as its bytes' codes.
std::string PercentEncode(std::string_view text, std::string_view keep = "");
// Decodes "%XX" sequences; nothing when a "%" is not followed by two hexadecimal digits or the result
// holds a NUL byte (no file name or text of ours may).
std::optional<std::string> PercentDecode(std::string_view text);

}  // namespace Platform
