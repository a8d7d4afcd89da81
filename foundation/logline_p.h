#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>

namespace reelkit {

// The fields of a log line "%1 %2 0x%3 %4-%5-%6 %7": the time stamp (23
// characters, "yyyy-MM-dd HH:mm:ss.zzz"), the level, the thread id (written
// in lower-case hexadecimal), the context's file and function (Latin-1
// text, null when none) and line, and the message.
struct LogLineParts
{
    const char* timestamp = nullptr;
    // A QtMsgType; kept as int, since a handler may be given any value.
    int type = QtDebugMsg;
    quint64 threadId = 0;
    const char* file = nullptr;
    const char* function = nullptr;
    int line = 0;
    const QString* message = nullptr;
};

// One log line and its line feed as UTF-8 bytes, the bytes Qt's UTF-8 codec
// gives for the same text (an unpaired surrogate becomes "?"). All fields
// are put in place in one pass, so a "%1" inside a message or a file name
// stays as it is. The bytes live inside the object up to a usual line's
// length, so building one allocates nothing; a longer line takes a block.
class LogLine
{
public:
    explicit LogLine(const LogLineParts& parts);
    // A raw line: the text and a line feed.
    explicit LogLine(const QString& text);
    ~LogLine();
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    const char* data() const { return m_data; }
    qint64 size() const { return qint64(m_size); }
    // True when a long line could not get its memory; it is then incomplete.
    bool failed() const { return m_failed; }

    // "Debug:", "Info:", "Warning:", "Critical:" or "Fatal:"; "Debug:" for
    // any other value.
    static const char* levelWord(int type);
    // The line as text, without its end of line (for a codec other than UTF-8).
    static QString text(const LogLineParts& parts);

private:
    char* grow(size_t n);

    char m_inline[512];
    char* m_data = m_inline;
    size_t m_size = 0;
    size_t m_capacity = sizeof m_inline;
    bool m_failed = false;
};

} // namespace reelkit
