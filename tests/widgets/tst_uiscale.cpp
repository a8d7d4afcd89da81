/*
 * Checks the scale and screen arithmetic from tables, and the process-wide HD flag partly through
 * a helper program. A process reads the flag once and keeps it, so tests that need another value
 * start hdprobe on a data folder of their own and compare the key=value lines it prints. The tests
 * that stay in this process count on the flag being off.
 */
#include "widgets/scalemath_p.h"
#include "widgets/uiscale.h"

#include "childprogram.h"
#include "widgettest.h"

#include <QDesktopWidget>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

class TestUiScale : public QObject
{
    Q_OBJECT

private slots:
    void dpiFactor_data();
    void dpiFactor();
    void truncatedSizes_data();
    void truncatedSizes();
    void offscreenScreen();
    void screenIndex_data();
    void screenIndex();
    void areaMet();
    void hdFlagInFreshProcess_data();
    void hdFlagInFreshProcess();
    void setHDScaleTakesEffectNextProcess();
    void flagIsReadOncePerProcess();

private:
    QMap<QString, QString> probe(const QString& dataHome, const QStringList& arguments);
};

void TestUiScale::dpiFactor_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("hd");
    QTest::addColumn<bool>("hasScreen");
    QTest::addColumn<double>("expected");
    QTest::newRow("1080p at 144") << 144.0 << 1080 << false << true << 1.5;
    // 120 dpi alone would give 1.25, yet at this height the factor stops at 0.96. The expected
    // value is written as a widened float because 0.96f differs from the double 0.96 by more than
    // QCOMPARE tolerates.
    QTest::newRow("768 at 120 capped") << 120.0 << 768 << false << true << double(0.96f);
    QTest::newRow("768 at 96 capped") << 96.0 << 768 << false << true << double(0.96f);
    QTest::newRow("1080p at 96") << 96.0 << 1080 << false << true << 1.0;
    QTest::newRow("900 high is not capped") << 120.0 << 900 << false << true << 1.25;
    // With the flag on, the 1.5 that 144 dpi would give is replaced by the fixed 0.96.
    QTest::newRow("hd on a large screen") << 144.0 << 1080 << true << true << double(0.96f);
    QTest::newRow("hd on a small screen") << 96.0 << 600 << true << true << double(0.96f);
    // A dpi of 0 must not turn into a factor of 0, which would shrink every scaled size to
    // nothing.
    QTest::newRow("no screen") << 0.0 << 0 << false << false << 1.0;
    QTest::newRow("no screen, hd") << 0.0 << 0 << true << false << double(0.96f);
}

void TestUiScale::dpiFactor()
{
    QFETCH(double, dpi);
    QFETCH(int, height);
    QFETCH(bool, hd);
    QFETCH(bool, hasScreen);
    QFETCH(double, expected);
    QCOMPARE(reelkit::dpiFactor(dpi, height, hd, hasScreen), expected);
}

void TestUiScale::truncatedSizes_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("design");
    QTest::addColumn<int>("expected");
    // 100 dpi would give about 1.04, but a height of 600 brings the factor down to 0.96.
    const double small = reelkit::dpiFactor(100, 600, false, true);
    // The widened float lies just under 0.96, so 25 * factor is 23.999999 and truncates to 23; an
    // exact 0.96 would give 24.
    QTest::newRow("25") << small << 25 << 23;
    QTest::newRow("5") << small << 5 << 4;
    QTest::newRow("4") << small << 4 << 3;
    QTest::newRow("2") << small << 2 << 1;
    // 5 * 1.5 = 7.5 is cut to 7, where rounding would give 8.
    QTest::newRow("form spacing at 1.5") << reelkit::dpiFactor(144, 1080, false, true) << 5 << 7;
}

void TestUiScale::truncatedSizes()
{
    QFETCH(double, factor);
    QFETCH(int, design);
    QFETCH(int, expected);
    QCOMPARE(int(design * factor), expected);
}

void TestUiScale::offscreenScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    // The comparison below passes false for the flag, so it holds only while the flag is off.
    QVERIFY(!isHDScale());
    QCOMPARE(DPIRatio(),
        reelkit::dpiFactor(screen->logicalDotsPerInch(), screen->size().height(), false, true));
    // The per-axis ratios are the plain dpi over 96, without the cap for low screens that
    // DPIRatio() has.
    QCOMPARE(DPIRatioX(), QApplication::desktop()->logicalDpiX() / 96.0);
    QCOMPARE(DPIRatioY(), QApplication::desktop()->logicalDpiY() / 96.0);
    QCOMPARE(Ratio(), 1.0f);
}

void TestUiScale::screenIndex_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("expected");
    const QList<QRect> two { QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024) };
    QTest::newRow("inside first") << two << QRect(100, 100, 400, 300) << 0;
    QTest::newRow("inside second") << two << QRect(2000, 100, 400, 300) << 1;
    // The rectangle spans x 1800 to 2199: 120 columns lie on the first screen and 280 on the
    // second, and the larger share wins.
    QTest::newRow("mostly second") << two << QRect(1800, 100, 400, 300) << 1;
    QTest::newRow("mostly first") << two << QRect(1600, 100, 400, 300) << 0;
    QTest::newRow("on no screen") << two << QRect(5000, 5000, 100, 100) << 0;
    // Only 5 columns by 10 rows, 50 pixels, lie on the second screen. That is too little to count,
    // so the result is the default index 0.
    QTest::newRow("sliver below 100 px") << two << QRect(3195, 100, 50, 10) << 0;
    QTest::newRow("no screens") << QList<QRect>() << QRect(0, 0, 10, 10) << 0;
}

void TestUiScale::screenIndex()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, rect);
    QFETCH(int, expected);
    QCOMPARE(reelkit::screenIndexForRect(screens, rect), expected);
}

void TestUiScale::areaMet()
{
    const QList<QRect> areas { QRect(0, 0, 800, 560), QRect(800, 0, 800, 600) };
    // A partial overlap is enough: 50 by 50 pixels here, 100 by 100 in the next check.
    QVERIFY(reelkit::rectMeetsAnyArea(areas, QRect(-50, -50, 100, 100)));
    QVERIFY(reelkit::rectMeetsAnyArea(areas, QRect(1500, 500, 300, 300)));
    // Starts at y 700, below the bottom of both areas (560 and 600).
    QVERIFY(!reelkit::rectMeetsAnyArea(areas, QRect(0, 700, 100, 100)));
    QVERIFY(!reelkit::rectMeetsAnyArea({}, QRect(0, 0, 100, 100)));
}

// Runs hdprobe with its data home set to the given folder and collects its output lines in a map.
// A child that did not start or ended with a nonzero code gives an empty map, so the caller's
// comparisons then fail on missing values.
QMap<QString, QString> TestUiScale::probe(const QString& dataHome, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ChildResult result
        = runChild(testProgramPath(QStringLiteral("hdprobe")), arguments, 30000, environment);
    QMap<QString, QString> values;
    if (!result.started || result.exitCode != 0) {
        qWarning() << "hdprobe failed" << result.standardError;
        return values;
    }
    for (const QString& line : QString::fromUtf8(result.standardOutput).split('\n')) {
        const int eq = line.indexOf('=');
        // Cut at the first '=', so a value may hold more of them; blank lines and lines without a
        // key are dropped.
        if (eq > 0)
            values.insert(line.left(eq), line.mid(eq + 1));
    }
    return values;
}

void TestUiScale::hdFlagInFreshProcess_data()
{
    QTest::addColumn<bool>("writeFile");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hd_scale") << true << QByteArray("hd_scale") << "1";
    // Upper case and a trailing newline are both accepted, while the shortened HD_SCA further down
    // is not.
    QTest::newRow("HD_SCALE with more") << true << QByteArray("HD_SCALE\n") << "1";
    QTest::newRow("XXOO") << true << QByteArray("XXOO") << "0";
    QTest::newRow("prefix only part") << true << QByteArray("HD_SCA") << "0";
    QTest::newRow("no file") << false << QByteArray() << "0";
}

void TestUiScale::hdFlagInFreshProcess()
{
    QFETCH(bool, writeFile);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QTemporaryDir dataHome;
    if (writeFile) {
        // QFile creates the file but not its folders, so the path has to be made first.
        const QString folder = dataHome.path() + QStringLiteral("/ReelstoneSoft/configs");
        QVERIFY(QDir().mkpath(folder));
        // Lives only in this block, so it is flushed and closed before the child process reads the
        // file.
        QFile file(folder + QStringLiteral("/hd_config.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const auto values = probe(dataHome.path(), { QStringLiteral("read") });
    QCOMPARE(values.value(QStringLiteral("hd")), expected);
    if (expected == QLatin1String("1")) {
        QCOMPARE(values.value(QStringLiteral("dpi")).toDouble(), double(0.96f));
        QCOMPARE(values.value(QStringLiteral("dpix")).toDouble(), double(0.96f));
        QCOMPARE(values.value(QStringLiteral("ratio")).toFloat(), 0.9f);
    } else {
        // The child's offscreen screen is expected to report 100 dpi, which the horizontal ratio
        // passes on uncapped.
        QCOMPARE(values.value(QStringLiteral("dpix")).toDouble(), 100 / 96.0);
        QCOMPARE(values.value(QStringLiteral("ratio")).toFloat(), 1.0f);
    }
}

void TestUiScale::setHDScaleTakesEffectNextProcess()
{
    QTemporaryDir dataHome;
    auto first = probe(
        dataHome.path(), { QStringLiteral("set"), QStringLiteral("1"), QStringLiteral("A") });
    // Both values are 0 although the child stored 1 in between, as it keeps the flag it read
    // first.
    QCOMPARE(first.value(QStringLiteral("before")), QStringLiteral("0"));
    QCOMPARE(first.value(QStringLiteral("after")), QStringLiteral("0"));
    QFile file(dataHome.path() + QStringLiteral("/ReelstoneSoft/configs/hd_config.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("HD_SCALE"));
    // Closed so that the same object can be opened again below to read the new content.
    file.close();

    // The next process sees it, already at start-up preparation.
    const auto next = probe(dataHome.path(), { QStringLiteral("prepare") });
    QCOMPARE(next.value(QStringLiteral("hd")), QStringLiteral("1"));
    QCOMPARE(next.value(QStringLiteral("highdpi")), QStringLiteral("1"));

    // This child starts with the stored flag on, so it still reports 1 after writing the off text.
    auto off = probe(dataHome.path(), { QStringLiteral("set"), QStringLiteral("0") });
    QCOMPARE(off.value(QStringLiteral("after")), QStringLiteral("1"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("XXOO"));
    const auto last = probe(dataHome.path(), { QStringLiteral("prepare") });
    QCOMPARE(last.value(QStringLiteral("hd")), QStringLiteral("0"));
    QCOMPARE(last.value(QStringLiteral("highdpi")), QStringLiteral("0"));
}

void TestUiScale::flagIsReadOncePerProcess()
{
    // This call also fixes the flag for the process, before the change below is stored.
    QVERIFY(!isHDScale());
    setHDScale(true);
    QVERIFY(!isHDScale());
    QCOMPARE(Ratio(), 1.0f);
    // Stores the off state again, so that a process started later does not find the flag on.
    setHDScale(false);
}

WIDGET_TEST_MAIN(TestUiScale)
#include "tst_uiscale.moc"
