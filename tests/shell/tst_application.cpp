// The application object in this process: set-up before and at
// construction, the object cache, the event hub and the hooks.

#include "logcapture.h"
#include "waitfor.h"

#include "foundation/dllglobal.h"
#include "foundation/folders.h"
#include "shell/rappevent.h"
#include "shell/rapplication.h"
#include "shell/rcacheobj.h"
#include "widgets/uiscale.h"

#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QTextCodec>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The cast is unchecked but holds in each case, because main builds an RApplication before it runs
// the tests.
RApplication* app()
{
    return static_cast<RApplication*>(QCoreApplication::instance());
}

// The cache takes a bare pointer and its entry releases the block, so the cases never free what
// they insert. The content is not read; only the address matters.
void* newBlock()
{
    return ::operator new(32);
}

// Counts entries from outside the cache, as direct children of the library's parent object. It
// must not be called after DllGlobal::Clean, which leaves that pointer null.
QList<RCacheObj*> cacheEntries()
{
    return DllGlobal::gloablObj->findChildren<RCacheObj*>(QString(), Qt::FindDirectChildrenOnly);
}

// Inserts prefix0, prefix1 and so on in rising order, so prefix0 is the least recently used entry
// afterwards.
void fillCache(const QString& prefix, int count)
{
    for (int i = 0; i < count; ++i)
        app()->insert_cache(prefix + QString::number(i), newBlock());
}

} // namespace

// The cases build on each other and run in the order of declaration. The name check needs a state
// before loadLibary, the first cache case expects an empty cache, and the last case reads "extra"
// and "r0" left by readKeepsEntryAlive. Clean takes away the parent of the cache entries, so that
// case has to stay at the end.
class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void prepareAppSettings();
    void beforeLoadLibary();
    void loadLibary();
    void setApplicationNameAppliesAtOnce();
    void cacheKeepsLastHundred();
    void readKeepsEntryAlive();
    void insertUnderSameKeyReplaces();
    void insertFromWorkerThread();
    void eventHub();
    void hooksOnlyLog();
    void execRunsQueuedFunction();
    void libraryParentInsideLoop();
};

void TestApplication::prepareAppSettings()
{
    // PrepareApp set these in main before the application object was built. Qt wants the OpenGL
    // choice and the rounding policy that early.
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_UseDesktopOpenGL));
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_UseHighDpiPixmaps));
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings));
    QCOMPARE(QGuiApplication::highDpiScaleFactorRoundingPolicy(),
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    // The working folder (the sandbox here) is never a plug-in folder.
    const QString cwd = QDir::current().canonicalPath();
    for (const QString& path : QCoreApplication::libraryPaths())
        QVERIFY2(!path.startsWith(cwd), qPrintable(path));
}

void TestApplication::beforeLoadLibary()
{
    // Until loadLibary runs, Qt's name is the executable's.
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("shell_application"));
    QVERIFY(app()->get_main_window() == nullptr);
}

void TestApplication::loadLibary()
{
    // Both values are read first because loadLibary doubles whatever it finds: a distance of 10
    // would become 20, a time of 500 would become 1000.
    const int dragDistance = QApplication::startDragDistance();
    const int dragTime = QApplication::startDragTime();
    LogCapture log;
    app()->loadLibary();
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("ReelstoneSoft"));
    QCOMPARE(QApplication::startDragDistance(), 2 * dragDistance);
    QCOMPARE(QApplication::startDragTime(), 2 * dragTime);
    QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));

    const QString docs = QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        + QStringLiteral("/ReelstoneSoft/"));
    QVERIFY(QFileInfo(docs).isDir());
    QVERIFY(QFileInfo(getAppDataFolder()).isDir());
    const QStringList lines = log.messages(QtInfoMsg);
    // The size is checked before the lines are picked by index; a mismatch leaves the case here.
    // One more info message from loadLibary changes this count and may shift the positions below.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(0), QStringLiteral("Create MyDoc: \"%1\"").arg(docs));
    QCOMPARE(lines.at(1), QStringLiteral("Create AppData: \"%1\"").arg(getAppDataFolder()));
    QVERIFY(lines.at(2).startsWith(QStringLiteral("DocPath:")));
    QVERIFY(lines.at(2).contains(QStringLiteral(" AppData:")));
    QCOMPARE(lines.at(3), QStringLiteral("APP:DPI %1 %2").arg(DPIRatio()).arg(DPIRatioX()));
    QVERIFY(lines.at(4).startsWith(QStringLiteral("Supported formats:")));
    QVERIFY(lines.at(4).contains(QStringLiteral("\"png\"")));
    QVERIFY(lines.at(5).startsWith(QStringLiteral("Para:")));
}

void TestApplication::setApplicationNameAppliesAtOnce()
{
    app()->setApplicationName(QStringLiteral("Renamed"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Renamed"));
    // The data folder follows the current name rather than one remembered from loadLibary. The new
    // name stays in force for the cases after this one.
    QVERIFY(getAppDataFolder().endsWith(QStringLiteral("Renamed") + QDir::separator()));
}

void TestApplication::cacheKeepsLastHundred()
{
    app()->insert_cache(QStringLiteral("first"), newBlock());
    QCOMPARE(cacheEntries().size(), 1);
    // A QPointer turns null when its object is deleted, so it shows that the entry is really gone
    // and not merely missing from the lookup.
    QPointer<RCacheObj> firstEntry = cacheEntries().first();
    // With "first" this makes 101 insertions, one more than the cache keeps, so the oldest has to
    // go.
    fillCache(QStringLiteral("k"), 100);

    QVERIFY(app()->get_cache(QStringLiteral("first")) == nullptr);
    QVERIFY(firstEntry.isNull()); // its owner is gone, and with it the block
    QCOMPARE(cacheEntries().size(), 100);
    for (int i = 0; i < 100; ++i)
        QVERIFY(app()->get_cache(QStringLiteral("k%1").arg(i)) != nullptr);
}

void TestApplication::readKeepsEntryAlive()
{
    fillCache(QStringLiteral("r"), 100); // the cache now holds r0..r99
    QVERIFY(app()->get_cache(QStringLiteral("r0")) != nullptr); // most recently used now
    // The cache is full, so this insertion pushes one entry out. Reading r0 made r1 the oldest,
    // and r1 is the one to go.
    app()->insert_cache(QStringLiteral("extra"), newBlock());
    QVERIFY(app()->get_cache(QStringLiteral("r0")) != nullptr);
    QVERIFY(app()->get_cache(QStringLiteral("r1")) == nullptr);
    QVERIFY(app()->get_cache(QStringLiteral("extra")) != nullptr);
}

void TestApplication::insertUnderSameKeyReplaces()
{
    // Both blocks are allocated before either is inserted, so their addresses differ and the
    // pointer read back tells which one the cache holds.
    void* older = newBlock();
    void* newer = newBlock();
    app()->insert_cache(QStringLiteral("same"), older);
    const int entries = cacheEntries().size();
    // From here on the older block must not be used; its entry has been replaced.
    app()->insert_cache(QStringLiteral("same"), newer);
    QCOMPARE(app()->get_cache(QStringLiteral("same")), newer);
    QCOMPARE(cacheEntries().size(), entries);
}

void TestApplication::insertFromWorkerThread()
{
    void* block = newBlock();
    std::unique_ptr<QThread> worker(
        QThread::create([block] { app()->insert_cache(QStringLiteral("from worker"), block); }));
    worker->start();
    // Waiting for the thread handles no events in the GUI thread, so the insertion is still
    // pending when the next line looks for it.
    QVERIFY(worker->wait(10000));
    // The insertion waits for the GUI thread's events.
    QVERIFY(app()->get_cache(QStringLiteral("from worker")) == nullptr);
    // waitFor lets events through until the pending insertion has run. The lookup happens in the
    // GUI thread, as in the other cases.
    QVERIFY(waitFor([&] { return app()->get_cache(QStringLiteral("from worker")) == block; }));
}

void TestApplication::eventHub()
{
    RAppEvent* hub = app()->get_app_event();
    QVERIFY(hub != nullptr);
    // A second call returns the same hub, so its users meet on one object.
    QCOMPARE(app()->get_app_event(), hub);
    // Without a parent, no object tree deletes the hub.
    QVERIFY(hub->parent() == nullptr);
}

void TestApplication::hooksOnlyLog()
{
    LogCapture log;
    app()->loadResource();
    app()->start();
    app()->register_hotkey();
    // The whole log is compared: register_hotkey adds no line, and a new message from one of the
    // three calls would fail here.
    QCOMPARE(log.messages(),
        QStringList({ QStringLiteral("RApplication::loadResource"),
            QStringLiteral("Start Application...") }));

    // quit() logs and does not end the event loop.
    bool loopWentOn = false;
    // quit() runs well before the second timer. If it ended the loop, exec() would return before
    // loopWentOn is set.
    QTimer::singleShot(0, app(), [] { app()->quit(); });
    QTimer::singleShot(50, app(), [&] {
        loopWentOn = true;
        QCoreApplication::exit(7);
    });
    // The 7 can only come from the exit call above, so it shows which call ended the loop.
    QCOMPARE(QCoreApplication::exec(), 7);
    QVERIFY(loopWentOn);
    QVERIFY(log.contains(QStringLiteral("Quit Application...")));
}

void TestApplication::execRunsQueuedFunction()
{
    int calls = 0;
    const VoidFunc func = [&calls] { ++calls; };
    // The call goes by name with a queued argument, so Exec must be invokable and VoidFunc known
    // to Qt's type system; otherwise this returns false. The function refers to the local counter
    // and has to run before the case ends.
    QVERIFY(QMetaObject::invokeMethod(app(), "Exec", Qt::QueuedConnection, Q_ARG(VoidFunc, func)));
    QCOMPARE(calls, 0);
    QVERIFY(waitFor([&] { return calls == 1; }));

    // An empty function is refused with a warning, not thrown out of the loop.
    LogCapture log;
    app()->Exec(VoidFunc());
    QCOMPARE(
        log.messages(QtWarningMsg), QStringList(QStringLiteral("RApplication::Exec: no function")));
}

void TestApplication::libraryParentInsideLoop()
{
    // Inside a running loop, Clean only schedules: an object deleted in the
    // middle of an event handler could still be in use further up the stack.
    QPointer<QObject> child = new QObject(DllGlobal::gloablObj);
    QVERIFY(app()->get_cache(QStringLiteral("extra")) != nullptr);
    bool aliveAfterClean = false;
    // The timer makes Clean run from inside the loop. The child is looked at right after it, in
    // the same handler, before a scheduled deletion can take place.
    QTimer::singleShot(0, app(), [&] {
        DllGlobal::Clean();
        aliveAfterClean = !child.isNull();
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    QVERIFY(aliveAfterClean);
    QVERIFY(DllGlobal::gloablObj == nullptr);
    // Delivers deletions that are still scheduled, now that no handler is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(child.isNull());
    // The cache entries went with their parent; the cache has let go of them
    // (and will not delete them again when the application object goes).
    QVERIFY(app()->get_cache(QStringLiteral("extra")) == nullptr);
    QVERIFY(app()->get_cache(QStringLiteral("r0")) == nullptr);
}

int main(int argc, char** argv)
{
    // Has to precede the constructor below, since Qt reads these settings while the application
    // object is being built.
    PrepareApp();
    RApplication application(argc, argv);
    TestApplication test;
    // The number of failed cases becomes the exit code, so 0 means success.
    const int failures = QTest::qExec(&test, argc, argv);
    // A host's shut-down releases the services the cases made.
    application.cleanResource();
    return failures;
}

#include "tst_application.moc"
