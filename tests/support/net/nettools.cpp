/*
 * Looks up the external programs the network fixtures need and makes the test CA folder when it is
 * not there yet. testCaFile() goes through testCaDir(), so asking for a single file can run the
 * script too.
 */
#include "nettools.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>

QString findNetTool(const QString& program, const QString& debianPackage, QString* error)
{
    QString path = QStandardPaths::findExecutable(program);
    // An ordinary user's PATH often lacks the sbin folders, where servers are installed.
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(program, { "/usr/sbin", "/sbin", "/usr/bin" });
    if (path.isEmpty() && error)
        *error = QString("'%1' not found; install the Debian package '%2'")
                     .arg(program, debianPackage);
    return path;
}

QString testCaDir(QString* error)
{
    static QMutex mutex;
    // Held while the script runs, so a second thread waits and then finds the finished folder;
    // other processes are not held back.
    QMutexLocker lock(&mutex);
    const QString dir = QStringLiteral(REELKIT_TEST_CA_DIR);
    // The last file make-test-ca.sh makes: a folder of an older set lacks it.
    if (QFileInfo::exists(dir + "/selfsigned.pem"))
        return dir;
    QString why;
    if (findNetTool("openssl", "openssl", &why).isEmpty()) {
        if (error)
            *error = why;
        return QString();
    }
    QProcess maker;
    maker.start(QStringLiteral(REELKIT_SOURCE_DIR "/tests/support/net/make-test-ca.sh"), { dir });
    if (!maker.waitForFinished(60000) || maker.exitCode() != 0) {
        if (error)
            *error
                = "make-test-ca.sh failed: " + QString::fromLocal8Bit(maker.readAllStandardError());
        return QString();
    }
    return dir;
}

QString testCaFile(const QString& name)
{
    const QString dir = testCaDir();
    return dir.isEmpty() ? QString() : dir + "/" + name;
}
