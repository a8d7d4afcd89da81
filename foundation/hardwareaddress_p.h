#pragma once

#include "platform/networkinterfaces.h"

#include <QString>
#include <QVector>

namespace reelkit {

// Whether the interface's address can tell this machine from others: not a
// loopback, not a virtual machine's adapter (by its shown name), no flags
// means not usable, and an empty or all-zero address says nothing.
bool isUsableHardwareAddress(const platform::NetworkInterfaceRecord& record);

// The address that stands for this machine: the first usable physical
// interface, else the first usable other one, else a random text
// (Rand(true)) that differs on every call.
QString pickHardwareAddress(const QVector<platform::NetworkInterfaceRecord>& records);

} // namespace reelkit
