#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace skein2 {

// What the file-information request learns about the remote file.
struct RemoteFileInfo
{
    bool rangeSupport = true;
    int64_t fileSize = -1;
    std::string contentMd5;
    std::string redirectUrl;
};

// One header line of the information request. A status line starts the
// record afresh (only the final response of a redirect chain counts); values
// are trimmed of CR, LF and blanks; a length that is not all digits leaves
// the size unknown.
void parseInfoHeaderLine(RemoteFileInfo& info, const char* line, size_t length);

// "HTTP/1.1 206 Partial Content" gives 206; -1 when the line is no status line.
int parseStatusLine(const char* line, size_t length);
// The first byte of "Content-Range: bytes 100-199/1000" (100); -1 for any
// other line or a malformed value.
int64_t parseContentRangeStart(const char* line, size_t length);

// Line helpers shared by both parsers.
std::string trimHeaderValue(const std::string& value);
bool parseDecimal(const std::string& text, int64_t* value);

} // namespace skein2
