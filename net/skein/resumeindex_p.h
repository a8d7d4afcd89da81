#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skein2 {

// The resume index kept beside a download: the magic bytes, then one compact
// JSON object with the job's URL, size and slices.
struct IndexSlice
{
    int index = 0;
    int64_t begin = 0;
    int64_t end = -1;
    int64_t capacity = 0;
};

struct IndexRecord
{
    std::string contentMd5;
    int64_t fileSize = -1;
    std::string redirectUrl;
    std::vector<IndexSlice> slices;
    std::string tmpFilePath;
    int64_t updateTime = 0;
    std::string url;
};

extern const char kIndexMagic[];
constexpr size_t kIndexMagicSize = 29;

enum class IndexParse
{
    Ok,
    BadMagic,
    BadContent
};

// Magic + JSON; false (with *error) when a text is not valid UTF-8.
bool serializeIndex(const IndexRecord& record, std::string* bytes, std::string* error);
// Reads the bytes of an index file; BadContent comes with *error saying what
// is wrong (syntax, a missing or mistyped member, slices that do not fit).
IndexParse parseIndex(const std::string& bytes, const std::string& expectedTmpPath,
    IndexRecord* record, std::string* error);
// "" when the slices tile [0, fileSize) in order, or are the one unranged
// slice, each with 0 <= capacity <= its length; else what is wrong.
std::string checkIndexSlices(const std::vector<IndexSlice>& slices, int64_t fileSize);

} // namespace skein2
