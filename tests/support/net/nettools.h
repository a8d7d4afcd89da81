#pragma once

#include <QString>

// The full path of an external program the network fixtures need, or the
// empty text; then *error names the Debian package that provides it. A
// missing tool fails the test that asked for it, it is never skipped.
QString findNetTool(const QString& program, const QString& debianPackage, QString* error);

// The local test CA folder, made by the CTest setup fixture
// "reelkit_test_ca" (tests/support/net/make-test-ca.sh) in the build tree;
// made on the spot when a test binary is run by hand and it is missing.
// Empty when it could not be made (*error says why).
QString testCaDir(QString* error = nullptr);

// One file of the test CA folder: "ca-a.pem", "good.pem", "good.key", ...
QString testCaFile(const QString& name);
