/*
 * Checks that the file dialogs remember their last folder when the application offers a config
 * store, and that they still work when it offers none. The test supplies its own application
 * class, whose store can be switched off through provideStore. What was remembered is checked
 * twice: in the database file, read by the separate sqlite3 program, and in the folder where the
 * next dialog opens. As a dialog blocks its caller, each answer is armed before the dialog
 * function is called.
 */
#include "foundation/folders.h"
#include "foundation/rappconfig.h"
#include "shell/rapplication.h"
#include "widgets/filedialogs.h"

#include "childprogram.h"
#include "dialoganswer.h"
#include "widgettest.h"

#include <QFile>
#include <QStandardPaths>

namespace {

// A host application whose config store can be switched off, as when a
// host's get_app_data() has none to give.
class HostApplication : public RApplication
{
public:
    using RApplication::RApplication;

    // Creates the store on the first request and returns the same one from then on. Switching
    // provideStore off only hides it, so it is there again when the flag returns to true.
    RAppConfig* get_app_data() override
    {
        if (!provideStore)
            return nullptr;
        if (!m_config)
            m_config = new RAppConfig;
        return m_config;
    }

    bool provideStore = true;

private:
    RAppConfig* m_config = nullptr;
};

// The cast is unchecked and holds because main builds a HostApplication.
HostApplication* host()
{
    return static_cast<HostApplication*>(QCoreApplication::instance());
}

// The stored value as the sqlite3 tool reads it from the file.
QString storedBySqlite(const QString& key)
{
    const QString database = getAppDataFolder() + QStringLiteral("property_config.db");
    const ChildResult result = runChild(QStringLiteral("sqlite3"),
        { database, QStringLiteral("select val from config_table where name='%1';").arg(key) });
    // A tool that is missing or fails gives this text instead of an empty string; otherwise
    // nullStoreFallsBack, which expects an empty value, would pass without having read anything.
    if (!result.started || result.exitCode != 0)
        return QStringLiteral("<sqlite3 failed: %1>").arg(QString::fromUtf8(result.standardError));
    // The tool ends its output with a newline, which would spoil the comparison. A key with no row
    // gives an empty string.
    return QString::fromUtf8(result.standardOutput).trimmed();
}

QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

class TestFileDialogStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void remembered_data();
    void remembered();
    void nullStoreFallsBack();

private:
    QTemporaryDir m_work;
    QString m_sub;
    QString m_file;
};

void TestFileDialogStore::initTestCase()
{
    QVERIFY(QDir().mkpath(documents()));
    m_sub = m_work.filePath(QStringLiteral("picked"));
    QVERIFY(QDir().mkpath(m_sub));
    m_file = m_sub + QStringLiteral("/clip.mp4");
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Runs after each test function and row, also when a failed check has left the function early, so
// a store switched off in nullStoreFallsBack can't stay off for later tests.
void TestFileDialogStore::cleanup()
{
    host()->provideStore = true;
}

// What is stored is the folder, not the file: choosing clip.mp4 in picked stores picked. The save
// and folder functions take no key, so for them the key column holds the name under which they
// store by themselves.
void TestFileDialogStore::remembered_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("stored");
    QTest::newRow("OpenFileDlg") << "OpenFileDlg"
                                 << "LastVideo" << m_file << m_sub;
    QTest::newRow("OpenFileListDlg") << "OpenFileListDlg"
                                     << "LastList" << m_file << m_sub;
    QTest::newRow("OpenSaveFileDlg")
        << "OpenSaveFileDlg"
        << "LastSaveDir" << (m_sub + QStringLiteral("/out.mp4")) << m_sub;
    QTest::newRow("SelectDirectory") << "SelectDirectory"
                                     << "LastSaveFolder" << m_sub << m_sub;
}

void TestFileDialogStore::remembered()
{
    QFETCH(QString, which);
    QFETCH(QString, key);
    QFETCH(QString, choice);
    QFETCH(QString, stored);
    auto run = [&](const QString& dir) -> QString {
        if (which == QLatin1String("OpenFileDlg"))
            return OpenFileDlg(nullptr, QString(), dir, QStringLiteral("All (*)"), key);
        // value(0) gives an empty string for an empty list, so a cancelled list dialog compares
        // like the other three.
        if (which == QLatin1String("OpenFileListDlg"))
            return OpenFileListDlg(nullptr, QString(), dir, { QStringLiteral("All (*)") }, key)
                .value(0);
        if (which == QLatin1String("OpenSaveFileDlg"))
            return OpenSaveFileDlg(nullptr, QString(), dir, QStringLiteral("All (*)"));
        return SelectDirectory(nullptr, QString(), dir);
    };

    DialogAnswer first;
    // The first run is given m_work as its start but ends in the folder picked below it, so the
    // second run can tell the remembered folder from the one passed in.
    answerNextFileDialog(&first, choice);
    QCOMPARE(run(m_work.path()), choice);
    QCOMPARE(storedBySqlite(key), stored);

    // The next dialog without a start folder opens where the last one ended.
    DialogAnswer second;
    answerNextFileDialog(&second, QString());
    QCOMPARE(run(QString()), QString());
    QCOMPARE(second.openedIn, stored);
    QCOMPARE(storedBySqlite(key), stored); // a cancel stores nothing
}

void TestFileDialogStore::nullStoreFallsBack()
{
    host()->provideStore = false;
    DialogAnswer answer;
    answerNextFileDialog(&answer, m_file);
    // The choice still comes back in full without a store; only the memory is lost, and the dialog
    // starts in documents.
    QCOMPARE(OpenFileDlg(nullptr, QString(), QString(), QStringLiteral("All (*)"),
                 QStringLiteral("NoStoreKey")),
        m_file);
    QCOMPARE(answer.openedIn, QDir(documents()).absolutePath());
    host()->provideStore = true;
    // Looks in the file itself, which shows that the choice was not written under this key by some
    // other way.
    QCOMPARE(storedBySqlite(QStringLiteral("NoStoreKey")), QString());
}

// Written out because host() needs this very application class. The environment is prepared before
// the application exists, and the application name is set before the tests make the first use of
// the store.
int main(int argc, char** argv)
{
    widgettest::prepareEnvironment();
    HostApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("DialogStoreTest"));
    TestFileDialogStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filedialogstore.moc"
