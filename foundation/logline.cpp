/*
 * Builds a log line in one buffer: the constructors work out an upper bound for the bytes, reserve
 * it with one call of grow(), and let the put functions write the fields one after another. Each
 * put function returns the new end and checks no bounds, so the room sums must cover whatever
 * these functions can write. At the end the size is cut back from the reserved room to the bytes
 * written. The static text() builds the same fields as a QString, so a change of layout has to be
 * made in both places.
 */
#include "foundation/logline_p.h"

#include <cstdlib>
#include <cstring>

namespace reelkit {

namespace {

// Read as unsigned char, since a signed char above 0x7f would be negative and pass for ASCII. Such
// a character takes two bytes: 0xe9 becomes 0xc3 0xa9.
char* putLatin1(char* out, const char* text)
{
    if (!text)
        return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < 0x80) {
            *out++ = char(*p);
        } else {
            *out++ = char(0xc0 | (*p >> 6));
            *out++ = char(0x80 | (*p & 0x3f));
        }
    }
    return out;
}

char* putHex(char* out, quint64 value)
{
    // Sixteen digits hold any 64-bit value. They are found lowest first and copied out backwards:
    // 0x1f yields "f", "1" and is written as "1f". The do loop gives 0 its one digit.
    char digits[16];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdef"[value & 0xf];
        value >>= 4;
    } while (value);
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

char* putDecimal(char* out, int value)
{
    char digits[12];
    int n = 0;
    // Through unsigned arithmetic, so INT_MIN has its digits too.
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    // The sign goes straight to the output, so the longest result, "-2147483648", takes the 11
    // bytes the constructor allows for it.
    if (value < 0)
        *out++ = '-';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

char* putUtf8(char* out, const QString& text)
{
    const ushort* p = text.utf16();
    const ushort* const end = p + text.size();
    while (p < end) {
        // Runs of ASCII, the usual case, in a tight loop.
        while (p < end && *p < 0x80)
            *out++ = char(*p++);
        // Without this test a text ending in ASCII would have the unit after its end encoded too.
        if (p == end)
            break;
        const ushort u = *p++;
        if (u < 0x800) {
            *out++ = char(0xc0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3f));
        } else if (!QChar::isSurrogate(u)) {
            *out++ = char(0xe0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3f));
            *out++ = char(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p)) {
            // The pair d83d de00 joins to 1f600 and gives f0 9f 98 80. A high surrogate without a
            // low one behind it uses up just itself, so the next unit is still encoded in its own
            // turn.
            const uint c = QChar::surrogateToUcs4(u, *p++);
            *out++ = char(0xf0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3f));
            *out++ = char(0x80 | ((c >> 6) & 0x3f));
            *out++ = char(0x80 | (c & 0x3f));
        } else {
            // What Qt's codec writes for a surrogate without its partner.
            *out++ = '?';
        }
    }
    return out;
}

// At most two bytes for each Latin-1 character.
size_t latin1Room(const char* text)
{
    return text ? 2 * std::strlen(text) : 0;
}

// At least the UTF-8 bytes of the text: three for each UTF-16 unit covers
// them all (a surrogate pair gives four for two). A text too long for the
// line's own room is counted exactly, so its block is no larger than needed.
size_t utf8Room(const QString& text, size_t inlineRoom)
{
    const size_t bound = 3 * size_t(text.size());
    if (bound <= inlineRoom)
        return bound;
    size_t n = 0;
    const ushort* p = text.utf16();
    // Each half of a surrogate pair counts two. A lone surrogate also counts two although one "?"
    // is written for it, so the count never falls short.
    for (const ushort* const end = p + text.size(); p < end; ++p)
        n += *p < 0x80 ? 1 : *p < 0x800 ? 2 : QChar::isSurrogate(*p) ? 2 : 3;
    return n;
}

} // namespace

LogLine::LogLine(const LogLineParts& parts)
{
    const char* level = levelWord(parts.type);
    const size_t levelSize = std::strlen(level);
    // Room for the longest the line can be, taken once; the fields are then
    // written straight in.
    const size_t fixed = 23 + 1 + levelSize + 3 + 16 + 1 + latin1Room(parts.file) + 1
        + latin1Room(parts.function) + 1 + 11 + 1 + 1;
    // The sum above holds 23 bytes for the time stamp, 3 for " 0x", 16 for the thread id and 11
    // for the line number. With "Info:" and no file or function it is 64, which leaves 448 of the
    // 512 bytes, so a message of up to 149 units needs no exact count. The test keeps the unsigned
    // subtraction from wrapping when long names use up the buffer.
    const size_t left = fixed < sizeof m_inline ? sizeof m_inline - fixed : 0;
    const size_t room = fixed + (parts.message ? utf8Room(*parts.message, left) : 0);
    char* const start = grow(room);
    if (!start)
        return;
    char* out = start;
    // Exactly 23 bytes are copied, so the time stamp must not be null or shorter; it needs no
    // terminator.
    std::memcpy(out, parts.timestamp, 23);
    out += 23;
    *out++ = ' ';
    std::memcpy(out, level, levelSize);
    out += levelSize;
    *out++ = ' ';
    *out++ = '0';
    *out++ = 'x';
    out = putHex(out, parts.threadId);
    *out++ = ' ';
    out = putLatin1(out, parts.file);
    *out++ = '-';
    out = putLatin1(out, parts.function);
    *out++ = '-';
    out = putDecimal(out, parts.line);
    *out++ = ' ';
    if (parts.message)
        out = putUtf8(out, *parts.message);
    *out++ = '\n';
    // grow() has counted the whole reserved room as used; this sets the true length.
    m_size = size_t(out - m_data);
}

LogLine::LogLine(const QString& text)
{
    // One byte of the inline buffer is kept for the line feed.
    char* const start = grow(utf8Room(text, sizeof m_inline - 1) + 1);
    if (!start)
        return;
    char* out = putUtf8(start, text);
    *out++ = '\n';
    m_size = size_t(out - m_data);
}

LogLine::~LogLine()
{
    // The data pointer may point into the object itself, which must not be freed; this is also why
    // copying is ruled out.
    if (m_data != m_inline)
        std::free(m_data);
}

// Reserves n bytes behind those in use and returns where they start. The capacity doubles until
// they fit: 1300 bytes go from 512 through 1024 to 2048. A move makes earlier returned pointers
// stale. After a failed allocation the old contents stay, and later calls return null.
char* LogLine::grow(size_t n)
{
    if (m_failed)
        return nullptr;
    if (m_size + n > m_capacity) {
        size_t capacity = m_capacity * 2;
        while (capacity < m_size + n)
            capacity *= 2;
        char* data = static_cast<char*>(std::malloc(capacity));
        if (!data) {
            m_failed = true;
            return nullptr;
        }
        std::memcpy(data, m_data, m_size);
        if (m_data != m_inline)
            std::free(m_data);
        m_data = data;
        m_capacity = capacity;
    }
    char* at = m_data + m_size;
    m_size += n;
    return at;
}

const char* LogLine::levelWord(int type)
{
    switch (type) {
    case QtInfoMsg:
        return "Info:";
    case QtWarningMsg:
        return "Warning:";
    case QtCriticalMsg:
        return "Critical:";
    case QtFatalMsg:
        return "Fatal:";
    case QtDebugMsg:
    default:
        return "Debug:";
    }
}

QString LogLine::text(const LogLineParts& parts)
{
    QString out = QString::fromLatin1(parts.timestamp, 23);
    out += QLatin1Char(' ');
    out += QLatin1String(levelWord(parts.type));
    out += QLatin1String(" 0x");
    out += QString::number(parts.threadId, 16);
    out += QLatin1Char(' ');
    // A null file or function gives an empty text here, just as putLatin1() writes nothing for it,
    // and the hyphens remain.
    out += QString::fromLatin1(parts.file);
    out += QLatin1Char('-');
    out += QString::fromLatin1(parts.function);
    out += QLatin1Char('-');
    out += QString::number(parts.line);
    out += QLatin1Char(' ');
    if (parts.message)
        out += *parts.message;
    return out;
}

} // namespace reelkit
