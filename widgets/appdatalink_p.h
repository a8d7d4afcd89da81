#pragma once

#include <QString>

class RAppConfig;

// The kit's one road to the application-data config: the running
// application object, when it is an RApplication, through its (possibly
// overridden) get_app_data(). Null under a plain QApplication or while the
// application has no config store.
namespace reelkit {

RAppConfig* appDataConfig();

// The stored text under key, or def when there is no store or no value.
QString appDataString(const QString& key, const QString& def = QString());
// Stores the text under key; does nothing without a store.
void setAppDataString(const QString& key, const QString& value);

} // namespace reelkit
