#pragma once

#include <QString>

namespace reelkit {

// Every blank becomes "%20"; nothing else changes (a "%" stays as it is).
QString encodeUrl(const QString& url);
// Every byte of the UTF-8 value percent-encoded except the unreserved ones.
QString encodeUrlPara(const QString& value);

} // namespace reelkit
