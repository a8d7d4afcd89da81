#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The engine's file and path functions. Paths are UTF-8 with '/' separators.
namespace skein2 {

std::wstring Utf8ToUnicode(const std::string& text);
std::string UnicodeToUtf8(const std::wstring& text);
char asciiToLower(char c);
std::string asciiToLower(const std::string& text);

std::string JoinPath(const std::string& folder, const std::string& name);
std::string GetFileDir(const std::string& path);
std::string GetFileName(const std::string& path);
// Checks the file name and makes the path absolute; false when the name is
// empty or holds one of \ / : * ? " < > |.
bool GetAbsolutePath(const std::string& path, std::string& absolutePath);
// Creates the folder and a file of exactly `length` bytes with its blocks
// reserved; errno tells why it failed.
bool CreateFixedSizeFile(const std::string& path, int64_t length);
// Creates the folder and a file of exactly `length` bytes whose blocks are
// not reserved yet (TargetFile reserves them while the slices write); fails
// with ENOSPC at once when the file system cannot hold `length` bytes.
bool CreateSizedFile(const std::string& path, int64_t length);
int64_t GetFileSize(const std::string& path);
int64_t GetStreamSize(FILE* stream);
FILE* OpenFile(const std::string& path, const std::string& mode);
bool IsFileReadWritable(const std::string& path);
bool RemoveFile(const std::string& path);
// Replaces newPath by oldPath, crash-safely and across file systems too.
bool RenameFile(const std::string& oldPath, const std::string& newPath);
int SeekFile(FILE* stream, int64_t offset, int origin);
void CloseFile(FILE* stream);

} // namespace skein2
