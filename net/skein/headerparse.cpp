/*
 * Reads HTTP response lines one at a time, each given as a pointer and a length.
 * parseInfoHeaderLine folds successive lines into one RemoteFileInfo, so they must be fed in the
 * order received; the other functions keep no state between calls. Named headers go through
 * splitHeader, which makes name matching case-insensitive, and their numbers go through
 * parseDecimal. A line that does not fit yields false or -1, or leaves the record as it was.
 */
#include "net/skein/headerparse_p.h"

#include "net/skein/skeinfile_p.h"

#include <limits>

namespace skein2 {

namespace {

// Splits "Name: value" into a lower-cased name and a trimmed value.
bool splitHeader(const char* line, size_t length, std::string* name, std::string* value)
{
    const std::string text(line, length);
    const size_t colon = text.find(':');
    // Only the first colon splits, so a value may hold colons of its own; a line that starts with
    // one has no name and is refused.
    if (colon == std::string::npos || colon == 0)
        return false;
    *name = asciiToLower(trimHeaderValue(text.substr(0, colon)));
    *value = trimHeaderValue(text.substr(colon + 1));
    return true;
}

} // namespace

std::string trimHeaderValue(const std::string& value)
{
    const char* blanks = " \t\r\n";
    const size_t first = value.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const size_t last = value.find_last_not_of(blanks);
    return value.substr(first, last - first + 1);
}

bool parseDecimal(const std::string& text, int64_t* value)
{
    // The largest int64_t, 9223372036854775807, has 19 digits. Longer text is refused even when
    // the extra digits are leading zeros.
    if (text.empty() || text.size() > 19)
        return false;
    int64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        const int digit = c - '0';
        // Tested before the multiplication because signed overflow is undefined. At
        // 922337203685477580 a further 7 still fits, while for 8 the limit becomes
        // 922337203685477579 and the text is refused.
        if (number > (std::numeric_limits<int64_t>::max() - digit) / 10)
            return false;
        number = number * 10 + digit;
    }
    *value = number;
    return true;
}

int parseStatusLine(const char* line, size_t length)
{
    const std::string text(line, length);
    if (text.compare(0, 5, "HTTP/") != 0)
        return -1;
    const size_t space = text.find(' ');
    // Three characters must follow the first space: "HTTP/2 200" has its space at 6 and is 10
    // long, which is just enough.
    if (space == std::string::npos || text.size() < space + 4)
        return -1;
    int code = 0;
    for (size_t i = space + 1; i < space + 4; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        code = code * 10 + (text[i] - '0');
    }
    return code;
}

int64_t parseContentRangeStart(const char* line, size_t length)
{
    std::string name;
    std::string value;
    if (!splitHeader(line, length, &name, &value) || name != "content-range")
        return -1;
    const std::string lower = asciiToLower(value);
    if (lower.compare(0, 6, "bytes ") != 0)
        return -1;
    const size_t dash = lower.find('-', 6);
    if (dash == std::string::npos)
        return -1;
    int64_t start = -1;
    if (!parseDecimal(trimHeaderValue(lower.substr(6, dash - 6)), &start))
        return -1;
    return start;
}

void parseInfoHeaderLine(RemoteFileInfo& info, const char* line, size_t length)
{
    if (parseStatusLine(line, length) >= 0) {
        // No header line handled here sets the redirect URL, so it has to be carried over the
        // reset by hand.
        const std::string redirect = info.redirectUrl;
        info = RemoteFileInfo();
        info.redirectUrl = redirect;
        return;
    }
    std::string name;
    std::string value;
    if (length <= 1 || !splitHeader(line, length, &name, &value))
        return;
    if (name == "content-length") {
        int64_t size = -1;
        // A bad length also wipes a size read earlier: "12abc" and "-5" both give -1.
        info.fileSize = parseDecimal(value, &size) ? size : -1;
    } else if (name == "content-md5") {
        info.contentMd5 = value;
    } else if (name == "accept-ranges") {
        // Support is assumed unless the server says "none"; a missing header or another value
        // leaves the flag alone.
        if (asciiToLower(value) == "none")
            info.rangeSupport = false;
    }
}

} // namespace skein2
