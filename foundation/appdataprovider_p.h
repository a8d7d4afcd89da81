#pragma once

#include <QString>

#include <functional>

class RAppConfig;

// The library's one road from below the application object to the
// application-data config. The application object registers a provider
// (its own, possibly overridden, get_app_data()) while it lives; the
// widget kit's file and folder dialogs ask through it and, without one (a
// plain QApplication), remember nothing.
namespace reelkit {

void setAppDataProvider(std::function<RAppConfig*()> provider);

// The registered provider's config; null without a provider or store.
RAppConfig* appDataConfig();

// The stored text under key, or def when there is no store or no value.
QString appDataString(const QString& key, const QString& def = QString());
// Stores the text under key; does nothing without a store.
void setAppDataString(const QString& key, const QString& value);

} // namespace reelkit
