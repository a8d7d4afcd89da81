/*
 * Runs the four file dialog functions in a program that has no config store, and checks the folder
 * each one opens in and what it returns. A dialog blocks its caller until it is answered, so each
 * test first arms answerNextFileDialog and only then calls runDialog; the DialogAnswer reports
 * afterwards whether a dialog appeared and where it opened. initTestCase creates the folders and
 * the file that the tables of rows refer to, so it has to come before them.
 */
#include "foundation/folders.h"
#include "widgets/filedialogs.h"

#include "dialoganswer.h"
#include "widgettest.h"

#include <QFile>
#include <QStandardPaths>

namespace {

QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Brings both sides of a comparison to the same form, so that a relative path or a trailing slash
// makes no difference.
QString absolute(const QString& path)
{
    return QDir(path).absolutePath();
}

// Runs one of the dialogs by name; the answer is given from its event loop.
QStringList runDialog(const QString& which, const QString& dir, const QString& key)
{
    if (which == QLatin1String("OpenFileDlg"))
        return { OpenFileDlg(
            nullptr, QStringLiteral("Open"), dir, QStringLiteral("All (*)"), key) };
    if (which == QLatin1String("OpenFileListDlg"))
        return OpenFileListDlg(
            nullptr, QStringLiteral("Open"), dir, { QStringLiteral("All (*)") }, key);
    if (which == QLatin1String("OpenSaveFileDlg"))
        return { OpenSaveFileDlg(nullptr, QStringLiteral("Save"), dir, QStringLiteral("All (*)")) };
    // The last case takes any name not matched above, so a misspelt row would open the folder
    // dialog. Only the two open functions receive the key.
    return { SelectDirectory(nullptr, QStringLiteral("Folder"), dir) };
}

} // namespace

class TestFileDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startFolderWithoutStore_data();
    void startFolderWithoutStore();
    void cancelGivesNothing_data();
    void cancelGivesNothing();
    void chosenResult_data();
    void chosenResult();

private:
    // Removed with everything in it when the test object is destroyed, so the paths in m_explicit
    // and m_file hold for the whole run.
    QTemporaryDir m_work;
    QString m_explicit;
    QString m_file;
};

void TestFileDialogs::initTestCase()
{
    // The documents folder may not exist in a test environment, and a dialog can't open in a
    // folder that isn't there.
    QVERIFY(QDir().mkpath(documents()));
    m_explicit = m_work.filePath(QStringLiteral("explicit"));
    QVERIFY(QDir().mkpath(m_explicit));
    m_file = m_work.filePath(QStringLiteral("clip.mp4"));
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// An empty folder leaves the choice to the function, and the functions differ: documents for a
// single file or a save, the movie folder for a list, the working folder for a directory. A given
// folder is used as it is.
void TestFileDialogs::startFolderWithoutStore_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // First, while no dialog has run yet: an empty start is Qt's working folder.
    QTest::newRow("SelectDirectory empty") << "SelectDirectory"
                                           << ""
                                           << "" << QDir::currentPath();
    QTest::newRow("OpenFileDlg empty") << "OpenFileDlg"
                                       << ""
                                       << "LastOpen" << documents();
    // A single dot counts as no folder: it leads to documents, not to the working folder it would
    // normally mean.
    QTest::newRow("OpenFileDlg dot") << "OpenFileDlg"
                                     << "."
                                     << "LastOpen" << documents();
    QTest::newRow("OpenFileDlg given") << "OpenFileDlg" << m_explicit << "LastOpen" << m_explicit;
    QTest::newRow("OpenFileListDlg empty") << "OpenFileListDlg"
                                           << ""
                                           << "LastList" << getMovieFolder(QString());
    QTest::newRow("OpenFileListDlg given")
        << "OpenFileListDlg" << m_explicit << "LastList" << m_explicit;
    QTest::newRow("OpenSaveFileDlg empty") << "OpenSaveFileDlg"
                                           << ""
                                           << "" << documents();
    QTest::newRow("SelectDirectory given") << "SelectDirectory" << m_explicit << "" << m_explicit;
}

void TestFileDialogs::startFolderWithoutStore()
{
    QFETCH(QString, which);
    QFETCH(QString, dir);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    DialogAnswer answer;
    // The empty choice cancels the dialog. This has to be armed before runDialog, which doesn't
    // return until the dialog is closed.
    answerNextFileDialog(&answer, QString());
    runDialog(which, dir, key);
    // Checked first, because openedIn means nothing if no dialog came up.
    QVERIFY(answer.seen);
    QCOMPARE(answer.openedIn, absolute(expected));
}

void TestFileDialogs::cancelGivesNothing_data()
{
    QTest::addColumn<QString>("which");
    for (const char* name :
        { "OpenFileDlg", "OpenFileListDlg", "OpenSaveFileDlg", "SelectDirectory" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestFileDialogs::cancelGivesNothing()
{
    QFETCH(QString, which);
    DialogAnswer answer;
    answerNextFileDialog(&answer, QString());
    const QStringList result = runDialog(which, m_work.path(), QStringLiteral("Key"));
    QVERIFY(answer.seen);
    // A cancelled single-result function gives a list holding one empty string, the list function
    // may give an empty list. Joining the entries makes both an empty string.
    QVERIFY(result.join(QString()).isEmpty());
}

void TestFileDialogs::chosenResult_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("choice");
    QTest::newRow("open") << "OpenFileDlg" << m_file;
    QTest::newRow("open list") << "OpenFileListDlg" << m_file;
    // The save row names a file that doesn't exist yet, while the open rows use the one that
    // initTestCase wrote.
    QTest::newRow("save") << "OpenSaveFileDlg" << m_work.filePath(QStringLiteral("new.mp4"));
    QTest::newRow("folder") << "SelectDirectory" << m_explicit;
}

void TestFileDialogs::chosenResult()
{
    QFETCH(QString, which);
    QFETCH(QString, choice);
    DialogAnswer answer;
    answerNextFileDialog(&answer, choice);
    const QStringList result = runDialog(which, m_work.path(), QStringLiteral("Key"));
    QVERIFY(answer.seen);
    QCOMPARE(result, QStringList { choice });
    // Nothing is remembered under a plain QApplication.
    DialogAnswer next;
    answerNextFileDialog(&next, QString());
    // Uses the same key as the choice above with no start folder, so a remembered folder would
    // show up here in place of documents.
    runDialog(QStringLiteral("OpenFileDlg"), QString(), QStringLiteral("Key"));
    QCOMPARE(next.openedIn, absolute(documents()));
}

WIDGET_TEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
