#pragma once

#include "reelkit_export.h"
#include "shell/crashrecords.h"

#include <QString>

// The report and the dump of one crash, from its records. The crash filters
// (crashfilters.h) build the same report on the failed thread without this
// class, which allocates; a host can use it on records of its own.
class REELKIT_EXPORT RCrashStack
{
public:
    // Keeps the pointers (which may be null) and fills the hexadecimal texts.
    explicit RCrashStack(EXCEPTION_POINTERS* pointers);
    RCrashStack(const RCrashStack&) = default;
    RCrashStack(RCrashStack&&) = default;
    RCrashStack& operator=(const RCrashStack&) = default;
    RCrashStack& operator=(RCrashStack&&) = default;
    ~RCrashStack();

    // "Windows Version:" (the system's version), "Process:" (the
    // executable), and with records the module, "Exception Code:  %08X",
    // for an access violation "Write|Read Address:  %08X", then
    // "CallStack:" with one line per frame. Also fills the module.
    QString GetExceptionInfo();
    // Writes the process's dump (the library's own format: a header with the
    // signal and registers, the memory map and the failed thread's stack)
    // to `path`; nothing without records or when the file cannot be made.
    void DumpMiniDump(QString path);

private:
    QString GetCallStack();
    QString GetModuleByRetAddr(PBYTE address, PBYTE& moduleBase);
    QString GetVersionStr();

    EXCEPTION_POINTERS* m_pointers = nullptr;
    QString m_module;
    QString m_flags;
    QString m_address;
    QString m_code;
    QString m_parameterCount;
};
