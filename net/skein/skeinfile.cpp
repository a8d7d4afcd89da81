/*
 * Gives the engine its path helpers and thin wrappers over stdio and the platform layer. Failures
 * come back as return values: false, -1 or a null stream. The two creating functions and
 * RenameFile() also copy the platform's error code into errno, so that callers can log it. The
 * stream functions accept null, so the result of a failed OpenFile() can be passed on unchecked.
 * The path functions work on the text alone, except GetAbsolutePath(), which asks the platform.
 */
#include "net/skein/skeinfile_p.h"

#include "foundation/folders.h"
#include "platform/absolutepath.h"
#include "platform/durablefile.h"
#include "platform/filespace.h"
#include "platform/utf8conversion.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <unistd.h>

namespace skein2 {

std::wstring Utf8ToUnicode(const std::string& text)
{
    return reelkit::platform::utf8ToWide(text);
}

std::string UnicodeToUtf8(const std::wstring& text)
{
    return reelkit::platform::wideToUtf8(text);
}

char asciiToLower(char c)
{
    // Changes ASCII letters only and ignores the locale, so the bytes of multi-byte UTF-8
    // characters stay as they are.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string asciiToLower(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        c = asciiToLower(c);
    return out;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // An empty folder gives the bare name, not "/name", which would point at the root.
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string GetFileDir(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string GetFileName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Backslashes count as separators, so "a\b.txt" has b.txt checked as its name. absolutePath is
// written only on success.
bool GetAbsolutePath(const std::string& path, std::string& absolutePath)
{
    std::string copy = path;
    for (char& c : copy) {
        if (c == '\\')
            c = '/';
    }
    const std::string name = GetFileName(copy);
    if (name.empty() || name.find_first_of("\\\"*/:<>?|") != std::string::npos)
        return false;
    const std::string full = reelkit::platform::absolutePath(copy);
    if (full.empty())
        return false;
    absolutePath = full;
    return true;
}

bool CreateFixedSizeFile(const std::string& path, int64_t length)
{
    const std::string folder = GetFileDir(path);
    // The result of MakeDir() is not looked at; a folder that could not be made shows up as a
    // failed creation below.
    if (!folder.empty())
        MakeDir(QFile::decodeName(folder.c_str()), true);
    int error = 0;
    if (reelkit::platform::createFixedSizeFile(path, length, &error))
        return true;
    errno = error;
    return false;
}

bool CreateSizedFile(const std::string& path, int64_t length)
{
    const std::string folder = GetFileDir(path);
    if (!folder.empty())
        MakeDir(QFile::decodeName(folder.c_str()), true);
    int error = 0;
    if (reelkit::platform::createSizedFile(path, length, &error))
        return true;
    errno = error;
    return false;
}

int64_t GetFileSize(const std::string& path)
{
    FILE* stream = OpenFile(path, "rb");
    if (!stream)
        return -1;
    const int64_t size = GetStreamSize(stream);
    CloseFile(stream);
    return size;
}

int64_t GetStreamSize(FILE* stream)
{
    // Leaves the stream at its end, so a caller that goes on to read has to seek first.
    if (!stream || fseeko(stream, 0, SEEK_END) != 0)
        return -1;
    return int64_t(ftello(stream));
}

FILE* OpenFile(const std::string& path, const std::string& mode)
{
    if (path.empty() || mode.empty())
        return nullptr;
    // "e": the descriptor is not inherited by programs the host starts.
    return std::fopen(path.c_str(), (mode + "e").c_str());
}

bool IsFileReadWritable(const std::string& path)
{
    return !path.empty() && ::access(path.c_str(), R_OK | W_OK) == 0;
}

bool RemoveFile(const std::string& path)
{
    return !path.empty() && std::remove(path.c_str()) == 0;
}

bool RenameFile(const std::string& oldPath, const std::string& newPath)
{
    int error = 0;
    if (reelkit::platform::durableRename(oldPath, newPath, &error))
        return true;
    errno = error;
    return false;
}

int SeekFile(FILE* stream, int64_t offset, int origin)
{
    // Follows fseeko(): 0 on success, -1 on failure.
    if (!stream)
        return -1;
    return fseeko(stream, off_t(offset), origin);
}

void CloseFile(FILE* stream)
{
    if (stream)
        std::fclose(stream);
}

} // namespace skein2
