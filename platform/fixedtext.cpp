/*
 * Builds zero-terminated text in a caller's buffer. The appending methods all write through the
 * overload that takes a length, which stops at the capacity, records the cut and renews the
 * terminator. The number methods first collect their digits in a small stack array.
 */
#include "platform/fixedtext.h"

namespace reelkit::platform {

FixedText::FixedText(char* buffer, size_t capacity)
    : m_buffer(buffer)
    , m_capacity(capacity)
{
    if (m_capacity > 0)
        m_buffer[0] = '\0';
    else
        m_truncated = true;
}

void FixedText::clear()
{
    m_size = 0;
    // With no capacity not even the terminator fits, so such a text counts as truncated from the
    // start.
    m_truncated = m_capacity == 0;
    if (m_capacity > 0)
        m_buffer[0] = '\0';
}

void FixedText::append(const char* text)
{
    if (text)
        append(text, fixedLength(text));
}

void FixedText::append(const char* text, size_t length)
{
    if (m_capacity == 0)
        return;
    for (size_t i = 0; i < length; ++i) {
        // One byte is kept for the terminator: a capacity of 4 takes three characters, and a
        // fourth sets m_truncated.
        if (m_size + 1 >= m_capacity) {
            m_truncated = true;
            break;
        }
        m_buffer[m_size++] = text[i];
    }
    m_buffer[m_size] = '\0';
}

void FixedText::append(char c)
{
    append(&c, 1);
}

void FixedText::appendHex(uint64_t value, int minDigits, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char out[16];
    int count = 0;
    // Digits come out lowest first and are sent in reverse below; the body runs once even for
    // zero, which gives "0".
    do {
        out[count++] = digits[value & 0xF];
        value >>= 4;
    } while (value != 0 && count < 16);
    // 0x1F with minDigits 4 has two digits, so two zeros go first: 001F.
    for (int pad = count; pad < minDigits && pad < 16; ++pad)
        append('0');
    while (count > 0)
        append(out[--count]);
}

void FixedText::appendDecimal(int64_t value)
{
    // The magnitude as unsigned, so the most negative value works too.
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    if (value < 0)
        append('-');
    char out[20];
    int count = 0;
    do {
        out[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && count < 20);
    while (count > 0)
        append(out[--count]);
}

void FixedText::appendPadded(uint64_t value, int digits)
{
    char out[20];
    if (digits > 20)
        digits = 20;
    // Filling from the right drops high digits: 1234 in two digits gives 34, and 7 in three gives
    // 007.
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    append(out, size_t(digits > 0 ? digits : 0));
}

size_t fixedLength(const char* text)
{
    size_t n = 0;
    while (text && text[n] != '\0')
        ++n;
    return n;
}

} // namespace reelkit::platform
