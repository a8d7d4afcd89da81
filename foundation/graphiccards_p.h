#pragma once

#include <QString>
#include <QStringList>

namespace reelkit {

// The adapters' descriptions, each adapter's figures logged as one block;
// "CreateDXGIFactory failed." and an empty list when the PCI device folder
// cannot be read (the message the host's logs have always carried for it).
QStringList describeGraphicCards(const QString& pciDevicesRoot, const QString& pciIdsFile);

} // namespace reelkit
