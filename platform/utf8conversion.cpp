/*
 * Converts one code point at a time, with one wchar_t for each. Both directions check the code
 * point with isScalarValue and give up at the first bad one, dropping what was converted before
 * it.
 */
#include "platform/utf8conversion.h"

#include <cstdint>

namespace reelkit::platform {

namespace {

bool isScalarValue(uint32_t cp)
{
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

} // namespace

std::wstring utf8ToWide(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const uint8_t lead = uint8_t(text[i]);
        int extra = 0;
        uint32_t cp = 0;
        // The smallest code point that needs a sequence of this length; anything below it is an
        // overlong form.
        uint32_t minimum = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            return std::wstring();
        }
        // Counts the bytes left after the lead. As i < n the subtraction cannot wrap, and the loop
        // below stays within the text.
        if (n - i - 1 < size_t(extra))
            return std::wstring();
        for (int k = 1; k <= extra; ++k) {
            const uint8_t next = uint8_t(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::wstring();
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0, which is below 0x80, and is refused here.
        if (cp < minimum || !isScalarValue(cp))
            return std::wstring();
        out.push_back(wchar_t(cp));
        i += 1 + extra;
    }
    return out;
}

std::string wideToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        // A negative wchar_t becomes a huge unsigned value and so fails the range check.
        const uint32_t cp = uint32_t(wc);
        if (!isScalarValue(cp))
            return std::string();
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // The lead byte takes the top four bits and the others six each: U+20AC gives E2 82
            // AC.
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace reelkit::platform
