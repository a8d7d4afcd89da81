#pragma once

#include <QString>

#include <string>

namespace reelkit {

// The text with every secret in the URLs it holds replaced by "***": the
// password of the user info ("user:***@host") and the value of each query
// item whose key contains "secret", "password" or "token" (any case, so
// "api_secret" too). Everything else of the text stays as it is. Every URL
// the network code logs goes through it.
QString maskUrlForLog(const QString& text);
// The same for the download engine's UTF-8 texts; a text that cannot hold a
// secret (no user info, no key naming one) comes back without conversion.
std::string maskUrlForLog(const std::string& text);

// One line of libcurl's verbose output made fit for the log: the values of
// Authorization, Proxy-Authorization, Cookie and Set-Cookie become "***",
// and URLs and request targets are masked as by maskUrlForLog.
QString maskCurlDebugLine(const QString& line);

} // namespace reelkit
