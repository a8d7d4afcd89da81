#pragma once

#include <QString>

namespace reelkit {

// Packs the data folder's "logs" (the dumps with them) into
// "send_log/send_me_<random>.zip" for the user to send, and shows it in the
// file manager. The log is closed meanwhile, so the current file is complete,
// and opened again on the same file afterwards (when one was open). The zip
// tool beside the program is used when there is one (never one from PATH),
// else the library's own folder zipping. Returns the archive's path.
QString packLogs();

// The zip tool a program of the family may carry beside itself.
QString zipToolPath();

} // namespace reelkit
