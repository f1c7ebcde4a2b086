#pragma once

#include <string>
#include <string_view>

// Percent coding of free texts in the attributes of the data files.
//
// Texts in memory are UTF-8; the coded form counts in ISO 8859-1 code points:
// "%XX" (XX from 00 to FF) stands for the code point U+00XX, which decodes to
// its UTF-8 form ("%F3" gives "ó"). Code points above U+00FF have no "%XX"
// form: URLEncode writes them as their own UTF-8 characters and URLDecode
// copies such characters unchanged, so every text reads back as written.
namespace kavrel {

// A-Z, a-z, 0-9, "-", "." and "_" stay; a blank becomes "%20"; every other
// code point up to U+00FF becomes "%" and two upper-case hex digits. A byte
// that is not part of valid UTF-8 is taken as the ISO 8859-1 character of
// that value.
std::string URLEncode(std::string_view text);

// "+" gives a blank, "%XX" the code point U+00XX, everything else is copied.
// A "%" not followed by two hex digits leaves the whole text undecoded.
std::string URLDecode(std::string_view text);

}  // namespace kavrel
