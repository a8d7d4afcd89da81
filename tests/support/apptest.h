#pragma once

#include "shell/rapplication.h"

#include <QCoreApplication>
#include <QtTest>

// The application as a host derives it, to hand over its main window.
class HostApp : public RApplication
{
public:
    using RApplication::RApplication;
    using RApplication::setMainWindow;
};

// The running HostApp (only in a suite whose main() made one).
inline HostApp* hostApp()
{
    return static_cast<HostApp*>(QCoreApplication::instance());
}

// main() for a suite that runs under the library's application object: the
// cases run, then the host's shut-down (cleanResource) releases the
// services they made, as a host's would.
#define APP_TEST_MAIN(TestObject)                                                                  \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        RApplication application(argc, argv);                                                      \
        TestObject test;                                                                           \
        const int failures = QTest::qExec(&test, argc, argv);                                      \
        application.cleanResource();                                                               \
        return failures;                                                                           \
    }
