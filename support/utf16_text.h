#pragma once
// UTF-8 and UTF-16 conversions for hosts whose strings are UTF-16 (Java's, through JNI's
// NewString and GetStringChars). JNI's own UTF-8 calls use a modified form that writes U+0000 as
// two bytes and characters beyond the BMP as two 3-byte surrogates, so real UTF-8 goes through
// these instead.
//
// Both directions are total: a byte sequence that is not UTF-8 (a stray continuation byte, a
// truncated or overlong sequence, an encoded surrogate, a value above U+10FFFF) and an unpaired
// surrogate each become U+FFFD. U+0000 passes through as a character like any other.

#include <string>
#include <string_view>

namespace App {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace App
