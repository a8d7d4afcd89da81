#pragma once

#include <QString>

namespace reelkit::platform {

// The process-wide CA bundle that every TLS transfer of the library trusts.
// Empty (the default) means the system's trust store. Verification of peer
// and host name stays on either way; this only chooses whom to trust.
void setCaFile(const QString& path);
QString caFile();

} // namespace reelkit::platform
