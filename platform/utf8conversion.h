#pragma once

#include <string>

namespace reelkit::platform {

// Strict UTF-8 <-> wide text (UTF-32 code points in wchar_t here). Overlong
// forms, surrogates, code points above U+10FFFF and cut sequences are bad
// input; either direction then gives the empty text, as does empty input.
std::wstring utf8ToWide(const std::string& text);
std::string wideToUtf8(const std::wstring& text);

} // namespace reelkit::platform
