#pragma once

#include "shell/rapplication.h"

#include <QtTest>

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
