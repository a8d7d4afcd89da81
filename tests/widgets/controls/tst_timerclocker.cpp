// RTimerClocker: the countdown's steps, real runs of 1 and 2 seconds, the
// no-count and stopped cases, and where the overlay lands.

#include "widgets/controls/countdownstep_p.h"
#include "widgets/controls/rtimerclocker.h"
#include "widgettest.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Raised by the hook that initTestCase installs, so that a beep can be counted instead of heard.
int beeps = 0;

// The overlay's labels, by their place in its layout: stretch, digits, tips.
QLabel* numberLabel(QWidget* clocker)
{
    return qobject_cast<QLabel*>(clocker->layout()->itemAt(1)->widget());
}

QLabel* tipsLabel(QWidget* clocker)
{
    return qobject_cast<QLabel*>(clocker->layout()->itemAt(2)->widget());
}

// What the overlay shows after each of its ticks: the digits' text, or
// "-" while they are hidden, and "finished" once it has finished.
struct TickLog
{
    // Has to be built before the overlay starts, or the first tick would be missing from the list.
    // It finds the timer as a child of the overlay, so the timer must exist once the overlay is
    // constructed.
    explicit TickLog(RTimerClocker* clocker)
        : number(numberLabel(clocker))
    {
        // Connected after the overlay's own handler, so it sees its result.
        QTimer* timer = clocker->findChild<QTimer*>();
        // Neither connection names a context object, so both last until their sender is destroyed.
        // The log must therefore stay alive for as long as the overlay can still tick or finish.
        QObject::connect(timer, &QTimer::timeout,
            [this] { seen << (number->isVisible() ? number->text() : QStringLiteral("-")); });
        QObject::connect(clocker, &RTimerClocker::signalFinished,
            [this] { seen << QStringLiteral("finished"); });
    }
    // Becomes null when the overlay takes its label down with it, which noCountFinishesAtOnce
    // checks.
    QPointer<QLabel> number;
    QStringList seen;
};

} // namespace

// The overlay deletes itself after it finishes or is closed. Tests that see it through hold it in
// a QPointer and wait for null; those that end earlier delete it themselves.
class TestTimerClocker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void step_data();
    void step();
    void countsDown_data();
    void countsDown();
    void noCountFinishesAtOnce();
    void zeroSecondsNeverFinishes();
    void stopFreezesTheCount();
    void digitsKeepTheirHeight_data();
    void digitsKeepTheirHeight();
    void withoutParentCoversThePrimaryScreen();
    void coversItsParentOnScreen();
};

// The hook is static and so serves every overlay in the process, which is why it is set once here
// and taken out again in cleanupTestCase.
void TestTimerClocker::initTestCase()
{
    RTimerClocker::setBeepHook([] { ++beeps; });
}

void TestTimerClocker::cleanupTestCase()
{
    RTimerClocker::setBeepHook({});
}

// Qt Test calls this before each test function and before each row of a table, so a beep of the 1
// s row isn't counted again in the 2 s row.
void TestTimerClocker::init()
{
    beeps = 0;
}

// While running, each step takes one off the count, even past the end: 0 becomes -1 and -1 becomes
// -2, both with finish set. When not running, the count stays and nothing is shown, beeped or
// finished.
void TestTimerClocker::step_data()
{
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("beep");
    QTest::addColumn<bool>("finish");
    QTest::addColumn<int>("after");
    QTest::newRow("3 left") << 3 << true << "3" << false << false << 2;
    QTest::newRow("2 left") << 2 << true << "2" << false << false << 1;
    QTest::newRow("1 left: START") << 1 << true << "START" << true << false << 0;
    QTest::newRow("0 left: finish") << 0 << true << "" << false << true << -1;
    QTest::newRow("past the end: finish") << -1 << true << "" << false << true << -2;
    QTest::newRow("not running") << 3 << false << "" << false << false << 3;
    QTest::newRow("not running at 1") << 1 << false << "" << false << false << 1;
}

void TestTimerClocker::step()
{
    QFETCH(int, secondsLeft);
    QFETCH(bool, running);
    QFETCH(QString, shown);
    QFETCH(bool, beep);
    QFETCH(bool, finish);
    QFETCH(int, after);
    const reelkit::CountdownStep s = reelkit::countdownStep(secondsLeft, running);
    // Folds three fields into one string for the comparison. START takes precedence over the
    // number, so the row with 1 left reads START and not 1.
    const QString text = !s.show ? QString()
        : s.start                ? QStringLiteral("START")
                                 : QString::number(s.number);
    QCOMPARE(text, shown);
    QCOMPARE(s.beep, beep);
    QCOMPARE(s.finish, finish);
    QCOMPARE(s.secondsLeft, after);
}

// A count of n seconds takes n + 1 ticks: for 2 they show 2, then START, and the third finishes.
// That last tick logs twice, because the signal is emitted from the overlay's own handler, before
// the log's slot runs and finds the digits hidden.
void TestTimerClocker::countsDown_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QStringList>("ticks");
    QTest::newRow("1 s") << 1 << QStringList { "START", "finished", "-" };
    QTest::newRow("2 s") << 2 << QStringList { "2", "START", "finished", "-" };
}

void TestTimerClocker::countsDown()
{
    QFETCH(int, seconds);
    QFETCH(QStringList, ticks);
    QWidget parent;
    parent.resize(320, 240);
    parent.show();
    QPointer<RTimerClocker> clocker = new RTimerClocker(40, seconds, &parent);
    TickLog log(clocker);
    QSignalSpy finished(clocker.data(), &RTimerClocker::signalFinished);
    clocker->start();
    QVERIFY(clocker->isVisible());
    // Nothing shows during the first second.
    QVERIFY(!numberLabel(clocker)->isVisible());
    QVERIFY(!tipsLabel(clocker)->isVisible());
    // Waits for the deletion, not just the signal, so that the log is complete before it is
    // compared. The 10 seconds are an upper limit; the wait ends as soon as the pointer is null.
    QTRY_VERIFY_WITH_TIMEOUT(!clocker, 10000);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(beeps, 1);
    QCOMPARE(log.seen, ticks);
}

// start(true) skips the count although 3 seconds were asked for: the log holds the finish alone,
// with no tick before or after it, and there is no beep.
void TestTimerClocker::noCountFinishesAtOnce()
{
    QWidget parent;
    parent.resize(320, 240);
    parent.show();
    QPointer<RTimerClocker> clocker = new RTimerClocker(40, 3, &parent);
    TickLog log(clocker);
    QSignalSpy finished(clocker.data(), &RTimerClocker::signalFinished);
    clocker->start(true);
    QTRY_VERIFY_WITH_TIMEOUT(!clocker, 5000);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(log.seen, QStringList { "finished" });
    QVERIFY(!log.number);
    QCOMPARE(beeps, 0);
}

void TestTimerClocker::zeroSecondsNeverFinishes()
{
    QWidget parent;
    parent.resize(320, 240);
    parent.show();
    QPointer<RTimerClocker> clocker = new RTimerClocker(40, 0, &parent);
    TickLog log(clocker);
    clocker->start(false);
    // Three ticks are enough to tell: a count of 1 would have logged START and finished by the
    // second.
    QTRY_COMPARE_WITH_TIMEOUT(log.seen.size(), 3, 10000);
    // The extra parentheses are needed because the preprocessor doesn't treat braces as grouping
    // and would split the macro's argument at the commas.
    QCOMPARE(log.seen, (QStringList { "-", "-", "-" }));
    QVERIFY(clocker);
    QVERIFY(clocker->isVisible());
    QCOMPARE(beeps, 0);
    // The host can still close it, which deletes it.
    clocker->close();
    QTRY_VERIFY(!clocker);
}

void TestTimerClocker::stopFreezesTheCount()
{
    QWidget parent;
    parent.resize(320, 240);
    parent.show();
    QPointer<RTimerClocker> clocker = new RTimerClocker(40, 3, &parent);
    TickLog log(clocker);
    QSignalSpy finished(clocker.data(), &RTimerClocker::signalFinished);
    clocker->start();
    // Stops after the first tick, with 3 on show, so there is still a count to freeze.
    QTRY_COMPARE_WITH_TIMEOUT(log.seen.size(), 1, 5000);
    clocker->stop();
    QVERIFY(!clocker->findChild<QTimer*>()->isActive());
    // Long enough for two more ticks, which would have logged 2 and START and raised a beep.
    QTest::qWait(2500);
    QCOMPARE(log.seen, QStringList { "3" });
    QCOMPARE(numberLabel(clocker)->text(), QStringLiteral("3"));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(beeps, 0);
    delete clocker;
}

void TestTimerClocker::digitsKeepTheirHeight_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("withParent");
    QTest::newRow("72 pt over a parent") << 72 << true;
    QTest::newRow("72 pt over the screen") << 72 << false;
    QTest::newRow("12 x the label font over a parent") << 0 << true;
}

// A size below 1 stands for 12 times the point size of a plain label: a 9 pt label font would give
// digits of 108 pt. The tips are 3 pt above the label font whatever the size.
void TestTimerClocker::digitsKeepTheirHeight()
{
    QFETCH(int, size);
    QFETCH(bool, withParent);
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    auto* clocker = new RTimerClocker(size, 3, withParent ? &parent : nullptr);
    QLabel* number = numberLabel(clocker);
    const int labelPoints = QLabel().font().pointSize();
    QCOMPARE(number->font().pointSize(), size < 1 ? 12 * labelPoints : size);
    QVERIFY(number->font().bold());
    QCOMPARE(tipsLabel(clocker)->font().pointSize(), labelPoints + 3);
    clocker->start();
    // The digits stay hidden until the first tick, so their height is measured only after they
    // appear.
    QTRY_VERIFY_WITH_TIMEOUT(number->isVisible(), 5000);
    QCOMPARE(number->text(), QStringLiteral("3"));
    // The digits' full height, not the overlay's size at construction.
    QVERIFY2(number->height() >= QFontMetrics(number->font()).height(),
        qPrintable(QString::number(number->height())));
    QCOMPARE(number->width(), clocker->width());
    QCOMPARE(tipsLabel(clocker)->width(), clocker->width());
    delete clocker;
}

void TestTimerClocker::withoutParentCoversThePrimaryScreen()
{
    QPointer<RTimerClocker> clocker = new RTimerClocker(40, 2, nullptr);
    clocker->start();
    QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(clocker->geometry(), screen->geometry());
    // Equal limits mean that the overlay has a fixed size.
    QCOMPARE(clocker->minimumSize(), clocker->maximumSize());
    delete clocker;
}

void TestTimerClocker::coversItsParentOnScreen()
{
    REQUIRE_X11();
    QWidget parent;
    parent.setGeometry(200, 150, 360, 240);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    const QRect global(parent.mapToGlobal(QPoint(0, 0)), parent.size());
    // Makes sure that the window really stands where it was put; otherwise the comparisons below
    // would say little about the overlay.
    QCOMPARE(global.topLeft(), QPoint(200, 150));
    QPointer<RTimerClocker> clocker = new RTimerClocker(40, 2, &parent);
    clocker->start();
    QVERIFY(QTest::qWaitForWindowExposed(clocker));
    QCOMPARE(clocker->geometry(), global);
    // A frame equal to the geometry shows that the overlay has no border or title bar.
    QCOMPARE(clocker->frameGeometry(), global);
    // The parent moving later leaves the overlay where it is.
    parent.move(260, 180);
    // A move takes effect only after a round trip to the window system. Without this wait the next
    // check could pass before the parent had moved at all.
    QTRY_COMPARE(parent.mapToGlobal(QPoint(0, 0)), QPoint(260, 180));
    QCOMPARE(clocker->geometry(), global);
    delete clocker;
}

WIDGET_TEST_MAIN(TestTimerClocker)
#include "tst_timerclocker.moc"
