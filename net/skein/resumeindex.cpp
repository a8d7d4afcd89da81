/*
 * Converts a resume record to magic bytes plus JSON and back, and checks that its slices fit the
 * file. serializeIndex and parseIndex rely on the same member names, so a change to one needs the
 * same change in the other. While parsing, the small helpers throw IndexError, which parseIndex
 * catches and turns into BadContent with a text. Writing does not run the slice check; reading
 * does.
 */
#include "net/skein/resumeindex_p.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <limits>

namespace skein2 {

const char kIndexMagic[] = "SKEIN:PLAIN-FILE-FETCHER(2.0)";
// sizeof counts the terminating NUL, hence the + 1; that NUL is neither written nor compared.
static_assert(sizeof kIndexMagic == kIndexMagicSize + 1, "the magic is 29 bytes");

namespace {

using nlohmann::json;

// Thrown by the helpers below and caught in parseIndex, so call them only inside its try block.
struct IndexError
{
    std::string text;
};

// The reference points into the given object, which must outlive it.
const json& member(const json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end())
        throw IndexError { std::string("missing member '") + key + "'" };
    return *it;
}

// Both bounds are inclusive. high must not be negative, since the unsigned branch casts it to
// uint64_t.
int64_t integer(const json& object, const char* key, int64_t low, int64_t high)
{
    const json& value = member(object, key);
    bool inRange = false;
    int64_t number = 0;
    // The JSON parser stores non-negative integers as unsigned. They are compared with high before
    // the cast, as 9223372036854775808 would turn negative in an int64_t.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        inRange = u <= uint64_t(high);
        number = int64_t(u);
    } else if (value.is_number_integer()) {
        number = value.get<int64_t>();
        inRange = number >= low && number <= high;
    } else {
        // Numbers written as floating point, such as 100.0, end up here too.
        throw IndexError { std::string("member '") + key + "' is not an integer" };
    }
    // The unsigned branch has not looked at low yet, so it is tested here for both.
    if (!inRange || number < low)
        throw IndexError { std::string("member '") + key + "' is out of range" };
    return number;
}

std::string text(const json& object, const char* key)
{
    const json& value = member(object, key);
    if (!value.is_string())
        throw IndexError { std::string("member '") + key + "' is not a string" };
    return value.get<std::string>();
}

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

} // namespace

bool serializeIndex(const IndexRecord& record, std::string* bytes, std::string* error)
{
    // Made an array explicitly: a default json value is null, and with no slices parseIndex would
    // then reject the member.
    json slices = json::array();
    for (const IndexSlice& s : record.slices) {
        slices.push_back(json { { "begin", s.begin }, { "capacity", s.capacity }, { "end", s.end },
            { "index", s.index } });
    }
    const json object { { "content_md5", record.contentMd5 }, { "file_size", record.fileSize },
        { "redirect_url", record.redirectUrl }, { "slices", slices },
        { "target_tmp_file_path", record.tmpFilePath }, { "update_time", record.updateTime },
        { "url", record.url } };
    // dump() throws on text that is not valid UTF-8. That happens before the assignment, so *bytes
    // keeps its old content on failure.
    try {
        *bytes = std::string(kIndexMagic, kIndexMagicSize) + object.dump();
    } catch (const json::exception& e) {
        if (error)
            *error = e.what();
        return false;
    }
    return true;
}

std::string checkIndexSlices(const std::vector<IndexSlice>& slices, int64_t fileSize)
{
    // One slice from 0 with end -1 is a download without ranges. It is the only form allowed when
    // the file size is unknown, and its capacity is then limited only from below.
    if (slices.size() == 1 && slices[0].index == 0 && slices[0].begin == 0 && slices[0].end == -1) {
        const int64_t capacity = slices[0].capacity;
        if (capacity < 0 || (fileSize >= 0 && capacity > fileSize))
            return "capacity of the unranged slice is out of range";
        return std::string();
    }
    if (fileSize <= 0)
        return "ranged slices without a file size";
    int64_t next = 0;
    // The slices are not sorted here, so they must already be listed in file order; a gap, an
    // overlap or a duplicate shows up as a begin that differs from next.
    for (const IndexSlice& s : slices) {
        if (s.begin != next)
            return "slice " + std::to_string(s.index) + " does not start where the previous ended";
        if (s.end < s.begin || s.end >= fileSize)
            return "slice " + std::to_string(s.index) + " has a bad end";
        // end is inclusive: a slice from 100 to 199 holds 100 bytes, so its capacity may be 0 to
        // 100.
        if (s.capacity < 0 || s.capacity > s.end - s.begin + 1)
            return "slice " + std::to_string(s.index) + " claims more bytes than it holds";
        next = s.end + 1;
    }
    // Catches a missing tail, and also an empty list, which leaves next at 0. Slices 0-99 and
    // 100-199 give 200 and fit only a file of 200 bytes.
    if (next != fileSize)
        return "slices do not cover the file";
    return std::string();
}

IndexParse parseIndex(const std::string& bytes, const std::string& expectedTmpPath,
    IndexRecord* record, std::string* error)
{
    // The size test comes first so that memcmp does not read past the end of a short file.
    if (bytes.size() < kIndexMagicSize
        || std::memcmp(bytes.data(), kIndexMagic, kIndexMagicSize) != 0)
        return IndexParse::BadMagic;
    std::string body = bytes.substr(kIndexMagicSize);
    // Everything from the first NUL on is ignored. Valid JSON cannot contain a raw NUL, so no real
    // content is cut off.
    const size_t zero = body.find('\0');
    if (zero != std::string::npos)
        body.resize(zero);
    try {
        const json object = json::parse(body);
        if (!object.is_object())
            throw IndexError { "the index is not a JSON object" };
        // Filled on the side and moved to *record only after the last check, so a failed parse
        // leaves the caller's record untouched.
        IndexRecord r;
        r.contentMd5 = text(object, "content_md5");
        r.fileSize = integer(object, "file_size", -1, kMax);
        r.redirectUrl = text(object, "redirect_url");
        r.tmpFilePath = text(object, "target_tmp_file_path");
        r.updateTime = integer(object, "update_time", std::numeric_limits<int64_t>::min(), kMax);
        r.url = text(object, "url");
        const json& slices = member(object, "slices");
        if (!slices.is_array())
            throw IndexError { "member 'slices' is not an array" };
        for (const json& s : slices) {
            if (!s.is_object())
                throw IndexError { "a slice is not an object" };
            IndexSlice slice;
            // The upper bound makes the narrowing to int lossless.
            slice.index = int(integer(s, "index", 0, std::numeric_limits<int>::max()));
            slice.begin = integer(s, "begin", 0, kMax);
            slice.end = integer(s, "end", -1, kMax);
            slice.capacity = integer(s, "capacity", 0, kMax);
            r.slices.push_back(slice);
        }
        // Ties the index to its target, so an index that names another temporary file is not
        // resumed from.
        if (r.tmpFilePath != expectedTmpPath)
            throw IndexError { "the temporary file is not the target's" };
        const std::string problem = checkIndexSlices(r.slices, r.fileSize);
        if (!problem.empty())
            throw IndexError { problem };
        *record = std::move(r);
    } catch (const IndexError& e) {
        if (error)
            *error = e.text;
        return IndexParse::BadContent;
    } catch (const json::exception& e) {
        if (error)
            *error = e.what();
        return IndexParse::BadContent;
    }
    return IndexParse::Ok;
}

} // namespace skein2
