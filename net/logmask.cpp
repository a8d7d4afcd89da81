#include "net/logmask_p.h"

#include <QRegularExpression>

#include <algorithm>
#include <cctype>

namespace reelkit {

namespace {

const QString kMask = QStringLiteral("***");

bool isSecretKey(const QString& key)
{
    const QString lower = key.toLower();
    return lower.contains(QLatin1String("secret")) || lower.contains(QLatin1String("password"))
        || lower.contains(QLatin1String("token"));
}

// Replaces each match's capture group `group` by the mask when keep() says so.
template <typename Keep>
QString maskGroup(const QString& text, const QRegularExpression& pattern, int group, Keep keep)
{
    QString result;
    int copied = 0;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (!keep(match))
            continue;
        result += text.midRef(copied, match.capturedStart(group) - copied);
        result += kMask;
        copied = match.capturedEnd(group);
    }
    if (copied == 0)
        return text;
    result += text.midRef(copied);
    return result;
}

bool containsNoCase(const std::string& text, const char* word)
{
    const std::string needle(word);
    return std::search(text.begin(), text.end(), needle.begin(), needle.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
    }) != text.end();
}

} // namespace

std::string maskUrlForLog(const std::string& text)
{
    // Both patterns need either an "@" or a key holding one of the words.
    if (text.find('@') == std::string::npos && !containsNoCase(text, "secret")
        && !containsNoCase(text, "password") && !containsNoCase(text, "token"))
        return text;
    return maskUrlForLog(QString::fromStdString(text)).toStdString();
}

QString maskUrlForLog(const QString& text)
{
    // scheme://user:password@host
    static const QRegularExpression userInfo(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.-]*://[^/?#@\s:]*):([^/?#@\s]*)@)"));
    // ?key=value or &key=value (also in a request line or a bare target)
    static const QRegularExpression queryItem(QStringLiteral(R"([?&;]([^=&#\s?]*)=([^&#\s]*))"));

    QString masked = maskGroup(text, userInfo, 2,
        [](const QRegularExpressionMatch& m) { return !m.capturedRef(2).isEmpty(); });
    return maskGroup(masked, queryItem, 2, [](const QRegularExpressionMatch& m) {
        return !m.capturedRef(2).isEmpty() && isSecretKey(m.captured(1));
    });
}

QString maskCurlDebugLine(const QString& line)
{
    static const QRegularExpression secretHeader(
        QStringLiteral(
            R"(^(\s*(?:Authorization|Proxy-Authorization|Cookie|Set-Cookie)\s*:\s*)(.*)$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = secretHeader.match(line);
    if (match.hasMatch())
        return match.captured(1) + kMask;
    return maskUrlForLog(line);
}

} // namespace reelkit
