#pragma once

#include <cstddef>
#include <cstdint>

namespace reelkit::platform {

// Text built into a buffer the caller owns, without allocating, locking or
// calling into the C library's formatting: usable inside a signal handler.
// What does not fit is cut off (truncated() tells), and the text stays
// terminated by a zero byte.
class FixedText
{
public:
    FixedText(char* buffer, size_t capacity);

    void append(const char* text);
    void append(const char* text, size_t length);
    void append(char c);
    // Hexadecimal digits of `value`, at least `minDigits` of them.
    void appendHex(uint64_t value, int minDigits = 1, bool upper = true);
    void appendDecimal(int64_t value);
    // `value` in exactly `digits` decimal digits (zero-padded, high digits cut).
    void appendPadded(uint64_t value, int digits);

    const char* data() const { return m_buffer; }
    size_t size() const { return m_size; }
    bool truncated() const { return m_truncated; }
    void clear();

private:
    char* m_buffer;
    size_t m_capacity;
    size_t m_size = 0;
    bool m_truncated = false;
};

// The length of a zero-terminated text (strlen is not on every list of
// functions safe in a signal handler, so the handler uses this).
size_t fixedLength(const char* text);

} // namespace reelkit::platform
