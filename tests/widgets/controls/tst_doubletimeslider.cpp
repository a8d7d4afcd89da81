// RDoubleTimeSlider: where its setters leave the two values and the time
// fields' limits, edits in the fields, handle drags through the window, the
// disabled slider, the groove's width and colours. The drag of a real X
// pointer runs under Xvfb (doubletimeslider_xvfb).

#include "foundation/formatting.h"
#include "logcapture.h"
#include "waitfor.h"
#include "widgets/controls/rdoubletimeslider.h"
#include "widgets/controls/rtimeedit.h"
#include "widgets/uiscale.h"
#include "widgettest.h"
#include "xdotool.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

using widgettest::near;

qint64 msOf(const QTime& time)
{
    return QTime(0, 0).msecsTo(time);
}

// The slider's parts, found as a user sees them: the time fields in the
// order they stand, the handles on their groove.
struct Parts
{
    explicit Parts(RDoubleTimeSlider* s)
        : slider(s)
    {
        const auto fields = slider->findChildren<RTimeEdit*>();
        const auto buttons = slider->findChildren<QPushButton*>();
        if (fields.size() != 2 || buttons.size() != 2)
            return;
        start = fields.at(0);
        end = fields.at(1);
        left = buttons.at(0);
        right = buttons.at(1);
        groove = left->parentWidget();
    }

    bool complete() const { return start && end && left && right && groove; }

    // The values as the slider reports them: a click on a handle reports
    // the range on release.
    QPair<qint64, qint64> values() const
    {
        QSignalSpy spy(slider, &RDoubleTimeSlider::signalValueChange);
        QTest::mouseClick(left, Qt::LeftButton, Qt::NoModifier, left->rect().center());
        if (spy.count() != 1 || !spy.at(0).at(2).toBool())
            return { -1, -1 };
        return { spy.at(0).at(0).toLongLong(), spy.at(0).at(1).toLongLong() };
    }

    RDoubleTimeSlider* slider = nullptr;
    RTimeEdit* start = nullptr;
    RTimeEdit* end = nullptr;
    QPushButton* left = nullptr;
    QPushButton* right = nullptr;
    QWidget* groove = nullptr;
};

// Runs steps such as "range 10000 20000; reset; left 12000; speed 2".
bool run(RDoubleTimeSlider* slider, const QString& steps)
{
    for (const QString& step : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = step.simplified().split(QLatin1Char(' '));
        const QString& verb = words.at(0);
        if (verb == QLatin1String("range") && words.size() == 3)
            slider->setRange(words.at(1).toLongLong(), words.at(2).toLongLong());
        else if (verb == QLatin1String("left") && words.size() == 2)
            slider->setLeftVal(words.at(1).toLongLong());
        else if (verb == QLatin1String("right") && words.size() == 2)
            slider->setRightVal(words.at(1).toLongLong());
        else if (verb == QLatin1String("reset") && words.size() == 1)
            slider->reset();
        else if (verb == QLatin1String("speed") && words.size() == 2)
            slider->setSpeed(words.at(1).toFloat());
        else
            return false;
    }
    return true;
}

// A shown window whose slider's handles travel `span` pixels: the groove
// follows the slider's width at its pace or, once the labels take the
// spare room, at a third of it, so the width is found by trying.
struct Window
{
    Window()
    {
        widget.move(0, 0);
        slider = new RDoubleTimeSlider(&widget);
        slider->move(10, 10);
        slider->resize(640, slider->sizeHint().height());
        widget.resize(800, 200);
    }

    bool show(int span = 200)
    {
        widget.show();
        if (!QTest::qWaitForWindowExposed(&widget))
            return false;
        Parts parts(slider);
        for (int i = 0; i < 100; ++i) {
            QCoreApplication::processEvents();
            const int miss = span + parts.right->width() - parts.groove->width();
            if (miss == 0)
                return true;
            slider->resize(slider->width() + miss, slider->height());
        }
        return false;
    }

    QWidget widget;
    RDoubleTimeSlider* slider = nullptr;
};

// A press on the handle's centre, moves by half and all of dx, and a
// release, through the window as the platform delivers them.
void dragHandle(QPushButton* handle, int dx)
{
    QWindow* window = handle->window()->windowHandle();
    const QPoint start = handle->mapTo(handle->window(), handle->rect().center());
    QTest::mouseMove(window, start);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(window, start + QPoint(dx / 2, 0));
    QTest::mouseMove(window, start + QPoint(dx, 0));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(dx, 0));
}

// The finished flags of the reports, as "ff t".
QString flags(const QSignalSpy& spy)
{
    QString text;
    for (const QList<QVariant>& report : spy)
        text += report.at(2).toBool() ? QLatin1Char('t') : QLatin1Char('f');
    return text;
}

} // namespace

class TestDoubleTimeSlider : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void valueRules_data();
    void valueRules();
    void fieldEdits_data();
    void fieldEdits();
    void handleTips();
    void drag_data();
    void drag();
    void disabled_data();
    void disabled();
    void emptyRange();
    void grooveWidthFollowsTheFields();
    void grooveColours_data();
    void grooveColours();
    void realDragLeftHandle();
};

void TestDoubleTimeSlider::construction()
{
    Window w;
    QVERIFY(w.show());
    Parts parts(w.slider);
    QVERIFY(parts.complete());
    QCOMPARE(parts.values(), qMakePair(qint64(0), qint64(100)));
    QCOMPARE(parts.left->x(), 0);
    QCOMPARE(parts.right->x(), 200);
    QCOMPARE(parts.left->y(), (parts.groove->height() - 20) / 2);
    QCOMPARE(parts.groove->height(), int(25 * DPIRatio()));
    for (QPushButton* handle : { parts.left, parts.right }) {
        QCOMPARE(handle->size(), QSize(20, 20));
        QVERIFY(handle->isFlat());
        QCOMPARE(handle->property("type").toString(), QStringLiteral("slide"));
    }
    for (RTimeEdit* field : { parts.start, parts.end }) {
        QCOMPARE(field->displayFormat(), QStringLiteral("HH:mm:ss.zzz"));
        QCOMPARE(field->currentSectionIndex(), 2);
        QVERIFY(field->minimumWidth() >= int(120 * DPIRatio()));
    }
    QCOMPARE(parts.start->text(), QStringLiteral("00:00:00.000"));
    QCOMPARE(parts.end->text(), QStringLiteral("00:00:00.100"));
    QStringList labels;
    for (QLabel* label : w.slider->findChildren<QLabel*>())
        labels << label->text();
    QCOMPARE(labels, QStringList({ QStringLiteral("Start:"), QStringLiteral("End:") }));
    // The fields stand above the groove.
    QVERIFY(
        parts.start->mapTo(w.slider, QPoint()).y() < parts.groove->mapTo(w.slider, QPoint()).y());
}

void TestDoubleTimeSlider::valueRules_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<qint64>("right");
    // The fields' times and limits.
    QTest::addColumn<qint64>("startTime");
    QTest::addColumn<qint64>("startMin");
    QTest::addColumn<qint64>("startMax");
    QTest::addColumn<qint64>("endTime");
    QTest::addColumn<qint64>("endMin");
    QTest::addColumn<qint64>("endMax");

    const qint64 dayEnd = msOf(QTime(23, 59, 59, 999));
    QTest::newRow("construction") << "" << 0LL << 100LL << 0LL << 0LL << 100LL << 100LL << 0LL
                                  << dayEnd;
    // The fields clamp their times to the new range without a word; the
    // values stay.
    QTest::newRow("range") << "range 10000 20000" << 0LL << 100LL << 10000LL << 10000LL << 20000LL
                           << 10000LL << 10000LL << 20000LL;
    QTest::newRow("reset") << "range 10000 20000; reset" << 10000LL << 20000LL << 10000LL << 10000LL
                           << 20000LL << 20000LL << 10000LL << 20000LL;
    QTest::newRow("left") << "range 10000 20000; reset; left 12000" << 12000LL << 20000LL << 12000LL
                          << 10000LL << 20000LL << 20000LL << 12000LL << 20000LL;
    QTest::newRow("right") << "range 10000 20000; reset; left 12000; right 18000" << 12000LL
                           << 18000LL << 12000LL << 10000LL << 18000LL << 18000LL << 12000LL
                           << 20000LL;
    QTest::newRow("-5 stores 0") << "left -5" << 0LL << 100LL << 0LL << 0LL << 100LL << 100LL << 0LL
                                 << dayEnd;
    QTest::newRow("left below the minimum")
        << "range 10000 20000; reset; left 5000" << 10000LL << 20000LL << 10000LL << 10000LL
        << 20000LL << 20000LL << 10000LL << 20000LL;
    // The right value meets the left one, and its field follows.
    QTest::newRow("left past the right value")
        << "range 10000 20000; reset; right 15000; left 17000" << 17000LL << 17000LL << 17000LL
        << 10000LL << 17000LL << 17000LL << 17000LL << 20000LL;
    QTest::newRow("right below the left value")
        << "range 10000 20000; reset; left 15000; right 12000" << 15000LL << 16000LL << 15000LL
        << 10000LL << 16000LL << 16000LL << 15000LL << 20000LL;
    QTest::newRow("right -5 on the first range")
        << "right -5" << 0LL << 100LL << 0LL << 0LL << 100LL << 100LL << 0LL << dayEnd;
    QTest::newRow("left + 1000 past the maximum")
        << "range 10000 20000; reset; left 19500; right 12000" << 19500LL << 20000LL << 19500LL
        << 10000LL << 20000LL << 20000LL << 19500LL << 20000LL;
    QTest::newRow("narrowed range, then left")
        << "range 0 30000; reset; range 0 10000; left 2000" << 2000LL << 9000LL << 2000LL << 0LL
        << 9000LL << 9000LL << 2000LL << 10000LL;
    QTest::newRow("speed 2") << "range 10000 20000; reset; left 12000; right 18000; speed 2"
                             << 6000LL << 9000LL << 6000LL << 5000LL << 9000LL << 9000LL << 6000LL
                             << 10000LL;
    QTest::newRow("speed 0.5") << "range 10000 20000; reset; left 12000; right 18000; speed 0.5"
                               << 24000LL << 36000LL << 24000LL << 20000LL << 36000LL << 36000LL
                               << 24000LL << 40000LL;
    QTest::newRow("speed 3 truncates")
        << "range 0 10000; reset; left 1000; speed 3" << 333LL << 3333LL << 333LL << 0LL << 3333LL
        << 3333LL << 333LL << 3333LL;
    QTest::newRow("speed 0") << "range 10000 20000; reset; left 12000; right 18000; speed 0"
                             << 12000LL << 18000LL << 12000LL << 10000LL << 18000LL << 18000LL
                             << 12000LL << 20000LL;
    QTest::newRow("speed -1") << "range 10000 20000; reset; left 12000; right 18000; speed -1"
                              << 12000LL << 18000LL << 12000LL << 10000LL << 18000LL << 18000LL
                              << 12000LL << 20000LL;
}

// Each setter moves the values and the fields' limits as the rules say,
// and none of them reports anything.
void TestDoubleTimeSlider::valueRules()
{
    QFETCH(QString, steps);
    QFETCH(qint64, left);
    QFETCH(qint64, right);
    QFETCH(qint64, startTime);
    QFETCH(qint64, startMin);
    QFETCH(qint64, startMax);
    QFETCH(qint64, endTime);
    QFETCH(qint64, endMin);
    QFETCH(qint64, endMax);

    RDoubleTimeSlider slider;
    Parts parts(&slider);
    QVERIFY(parts.complete());
    QSignalSpy reports(&slider, &RDoubleTimeSlider::signalValueChange);
    QSignalSpy startEdits(parts.start, &RTimeEdit::signalTimeChanged);
    QSignalSpy endEdits(parts.end, &RTimeEdit::signalTimeChanged);
    QVERIFY(run(&slider, steps));
    QCOMPARE(reports.count(), 0);
    QCOMPARE(startEdits.count(), 0);
    QCOMPARE(endEdits.count(), 0);
    QCOMPARE(msOf(parts.start->time()), startTime);
    QCOMPARE(msOf(parts.start->minimumTime()), startMin);
    QCOMPARE(msOf(parts.start->maximumTime()), startMax);
    QCOMPARE(msOf(parts.end->time()), endTime);
    QCOMPARE(msOf(parts.end->minimumTime()), endMin);
    QCOMPARE(msOf(parts.end->maximumTime()), endMax);
    QCOMPARE(parts.values(), qMakePair(left, right));
}

void TestDoubleTimeSlider::fieldEdits_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("startField");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<qint64>("right");
    QTest::addColumn<qint64>("startMax");
    QTest::addColumn<qint64>("endMin");

    const QString ready = QStringLiteral("range 10000 20000; reset");
    QTest::newRow("start") << ready << true << "15000" << 15000LL << 20000LL << 20000LL << 15000LL;
    QTest::newRow("end") << ready << false << "12000" << 10000LL << 12000LL << 12000LL << 10000LL;
    // A field cannot go past the other value: the start field stops at the
    // right value, the end field at the left one.
    QTest::newRow("start past the right value")
        << ready + "; right 15000" << true << "18000" << 15000LL << 15000LL << 15000LL << 15000LL;
    QTest::newRow("end below the left value")
        << ready + "; left 14000" << false << "12000" << 14000LL << 14000LL << 14000LL << 14000LL;
    // The up key on the seconds, as a user steps the field.
    QTest::newRow("key up on the start field")
        << ready << true << "up" << 11000LL << 20000LL << 20000LL << 11000LL;
}

// An edit in a time field moves its value, the other field's limit and
// the handles, and reports the range once, finished.
void TestDoubleTimeSlider::fieldEdits()
{
    QFETCH(QString, steps);
    QFETCH(bool, startField);
    QFETCH(QString, edit);
    QFETCH(qint64, left);
    QFETCH(qint64, right);
    QFETCH(qint64, startMax);
    QFETCH(qint64, endMin);

    Window w;
    QVERIFY(run(w.slider, steps));
    QVERIFY(w.show());
    Parts parts(w.slider);
    RTimeEdit* field = startField ? parts.start : parts.end;
    QSignalSpy reports(w.slider, &RDoubleTimeSlider::signalValueChange);
    if (edit == QLatin1String("up")) {
        w.widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.widget));
        field->setFocus();
        QVERIFY(waitFor([&] { return field->hasFocus(); }));
        field->setCurrentSection(QDateTimeEdit::SecondSection);
        QTest::keyClick(field, Qt::Key_Up);
    } else {
        field->setTime(QTime(0, 0).addMSecs(edit.toInt()));
    }
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.at(0).at(0).toLongLong(), left);
    QCOMPARE(reports.at(0).at(1).toLongLong(), right);
    QVERIFY(reports.at(0).at(2).toBool());
    QCOMPARE(msOf(parts.start->maximumTime()), startMax);
    QCOMPARE(msOf(parts.end->minimumTime()), endMin);
    QCOMPARE(parts.left->x(), int((left - 10000) * 200 / 10000));
    QCOMPARE(parts.right->x(), int((right - 10000) * 200 / 10000));
}

void TestDoubleTimeSlider::handleTips()
{
    RDoubleTimeSlider slider;
    Parts parts(&slider);
    QVERIFY(parts.complete());
    QVERIFY(run(&slider, QStringLiteral("range 0 7200000; left 3723456; right 5000000")));
    QCOMPARE(parts.left->toolTip(), QStringLiteral("01:02:03.456"));
    QCOMPARE(parts.left->toolTip(), durationToStrExt(3723456, true));
    QCOMPARE(parts.right->toolTip(), durationToStrExt(5000000, true));
}

void TestDoubleTimeSlider::drag_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("leftHandle");
    QTest::addColumn<int>("dx");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<qint64>("right");
    QTest::addColumn<int>("x");

    // 10000-20000 over 200 px: 50 ms a pixel.
    const QString ready = QStringLiteral("range 10000 20000; reset");
    QTest::newRow("left +100") << ready << true << 100 << 15000LL << 20000LL << 100;
    // The left handle stops one handle width short of the right one.
    QTest::newRow("left past the right handle")
        << ready + "; right 16000" << true << 200 << 15000LL << 16000LL << 100;
    QTest::newRow("left below the start")
        << ready + "; left 12000" << true << -100 << 10000LL << 20000LL << 0;
    QTest::newRow("right -60") << ready << false << -60 << 10000LL << 17000LL << 140;
    QTest::newRow("right past the left handle")
        << ready + "; left 15000" << false << -300 << 15000LL << 16000LL << 120;
    QTest::newRow("right beyond the end")
        << ready + "; right 15000" << false << 300 << 10000LL << 20000LL << 200;
}

// Every move reports the range unfinished; the release reports it
// finished, once.
void TestDoubleTimeSlider::drag()
{
    QFETCH(QString, steps);
    QFETCH(bool, leftHandle);
    QFETCH(int, dx);
    QFETCH(qint64, left);
    QFETCH(qint64, right);
    QFETCH(int, x);

    Window w;
    QVERIFY(run(w.slider, steps));
    QVERIFY(w.show());
    Parts parts(w.slider);
    QPushButton* handle = leftHandle ? parts.left : parts.right;
    QSignalSpy reports(w.slider, &RDoubleTimeSlider::signalValueChange);
    dragHandle(handle, dx);
    QCOMPARE(flags(reports), QStringLiteral("fft"));
    for (const QList<QVariant>& report : qAsConst(reports))
        QVERIFY(report.at(0).toLongLong() <= report.at(1).toLongLong());
    QCOMPARE(reports.last().at(0).toLongLong(), left);
    QCOMPARE(reports.last().at(1).toLongLong(), right);
    QCOMPARE(reports.at(1).mid(0, 2), reports.last().mid(0, 2));
    QCOMPARE(handle->x(), x);
    QCOMPARE(msOf(parts.start->time()), left);
    QCOMPARE(msOf(parts.end->time()), right);
}

void TestDoubleTimeSlider::disabled_data()
{
    QTest::addColumn<bool>("ownSetEnabled");

    // The class's own setEnabled: handles and fields off, the slider
    // widget itself still enabled.
    QTest::newRow("setEnabled(false)") << true;
    // QWidget's: the whole widget off.
    QTest::newRow("QWidget disabled") << false;
}

void TestDoubleTimeSlider::disabled()
{
    QFETCH(bool, ownSetEnabled);

    Window w;
    QVERIFY(run(w.slider, QStringLiteral("range 10000 20000; reset")));
    QVERIFY(w.show());
    Parts parts(w.slider);
    if (ownSetEnabled)
        w.slider->setEnabled(false);
    else
        static_cast<QWidget*>(w.slider)->setEnabled(false);
    QCOMPARE(w.slider->QWidget::isEnabled(), ownSetEnabled);
    for (QWidget* part :
        std::initializer_list<QWidget*> { parts.left, parts.right, parts.start, parts.end })
        QVERIFY(!part->isEnabled());

    QSignalSpy reports(w.slider, &RDoubleTimeSlider::signalValueChange);
    dragHandle(parts.left, 100);
    dragHandle(parts.right, -100);
    QCoreApplication::processEvents();
    QCOMPARE(reports.count(), 0);
    QCOMPARE(parts.left->x(), 0);
    QCOMPARE(parts.right->x(), 200);

    // Enabled again, the handles drag.
    if (ownSetEnabled)
        w.slider->setEnabled(true);
    else
        static_cast<QWidget*>(w.slider)->setEnabled(true);
    dragHandle(parts.left, 100);
    QCOMPARE(flags(reports), QStringLiteral("fft"));
    QCOMPARE(reports.last().at(0).toLongLong(), 15000LL);
}

// With nothing to divide by, both handles wait at the start and drags
// move nothing.
void TestDoubleTimeSlider::emptyRange()
{
    Window w;
    QVERIFY(run(w.slider, QStringLiteral("range 5000 5000; reset")));
    QVERIFY(w.show());
    Parts parts(w.slider);
    QCOMPARE(parts.left->x(), 0);
    QCOMPARE(parts.right->x(), 0);
    QSignalSpy reports(w.slider, &RDoubleTimeSlider::signalValueChange);
    dragHandle(parts.right, 80);
    QCOMPARE(flags(reports), QStringLiteral("t"));
    QCOMPARE(reports.last().at(0).toLongLong(), 5000LL);
    QCOMPARE(reports.last().at(1).toLongLong(), 5000LL);
    QCOMPARE(parts.right->x(), 0);
}

// The groove is as wide as the slider less twice the start field's place
// in its row, once the row is laid out; never negative.
void TestDoubleTimeSlider::grooveWidthFollowsTheFields()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* slider = new RDoubleTimeSlider;
    layout->addWidget(slider);
    Parts parts(slider);
    QVERIFY(parts.complete());
    QVERIFY(parts.groove->width() >= 0);
    window.resize(700, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto laidOut = [&] {
        QCoreApplication::processEvents();
        return parts.start->x() > 0
            && parts.groove->width() == slider->width() - 2 * parts.start->x();
    };
    QVERIFY(waitFor(laidOut));
    const int first = parts.groove->width();
    QVERIFY(first > 0);
    QCOMPARE(parts.right->x(), first - parts.right->width());

    window.resize(900, 150);
    QVERIFY(waitFor([&] { return laidOut() && parts.groove->width() != first; }));
    QVERIFY(parts.groove->width() > first);
    QCOMPARE(parts.right->x(), parts.groove->width() - parts.right->width());

    // Made narrow while hidden: at the next show the start field still
    // stands where the wide row put it until the row is laid out again.
    QWidget page;
    page.resize(720, 100);
    auto* bare = new RDoubleTimeSlider(&page);
    Parts shrunk(bare);
    bare->setGeometry(0, 0, 700, 80);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(waitFor([&] { return shrunk.start->x() * 2 > 60; }));
    bare->hide();
    bare->resize(60, 80);
    LogCapture log;
    bare->show();
    QVERIFY(waitFor([&] {
        QCoreApplication::processEvents();
        return shrunk.start->x() * 2 < 60 && shrunk.groove->width() == 60 - 2 * shrunk.start->x();
    }));
    QVERIFY2(log.messages().filter(QStringLiteral("Negative")).isEmpty(),
        qPrintable(log.messages().join(QLatin1Char('\n'))));
}

void TestDoubleTimeSlider::grooveColours_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("outside");
    QTest::addColumn<QColor>("inside");

    QTest::newRow("enabled") << true << QColor(80, 177, 185) << QColor(Qt::yellow);
    QTest::newRow("setEnabled(false)") << false << QColor(Qt::gray) << QColor(Qt::gray);
}

// Outside the range the groove's line is teal, between the handles yellow;
// both grey while the class's enabled flag is off.
void TestDoubleTimeSlider::grooveColours()
{
    QFETCH(bool, enabled);
    QFETCH(QColor, outside);
    QFETCH(QColor, inside);

    Window w;
    QVERIFY(run(w.slider, QStringLiteral("range 10000 20000; left 12000; right 16000")));
    QVERIFY(w.show());
    Parts parts(w.slider);
    w.slider->setEnabled(enabled);
    QCOMPARE(parts.left->x(), 40);
    QCOMPARE(parts.right->x(), 120);
    const QImage image = parts.groove->grab().toImage();
    const int pen = parts.groove->height() / 4;
    const int y = (parts.groove->height() - pen) / 2 + pen / 2;
    // Left of the left handle, between the handles, right of the right one.
    for (const auto& [x, colour] :
        { std::pair(25, outside), std::pair(90, inside), std::pair(170, outside) })
        QVERIFY2(near(image.pixelColor(x, y), colour),
            qPrintable(QStringLiteral("%1 at %2").arg(image.pixelColor(x, y).name()).arg(x)));
    // Beyond the line's ends nothing is drawn.
    QVERIFY(!near(image.pixelColor(parts.groove->width() - 2, y), outside, 20));
}

void TestDoubleTimeSlider::realDragLeftHandle()
{
    REQUIRE_X11();
    Window w;
    QVERIFY(run(w.slider, QStringLiteral("range 10000 20000; reset")));
    QVERIFY(w.show());
    settleX();
    Parts parts(w.slider);
    QSignalSpy reports(w.slider, &RDoubleTimeSlider::signalValueChange);

    // Steps of 20 pixels, each let in before the next.
    const auto realDrag = [&](int dx) {
        const QPoint start = parts.left->mapToGlobal(parts.left->rect().center());
        return xdrag(start, start + QPoint(dx, 0), dx / 20);
    };

    QVERIFY(realDrag(100));
    QVERIFY(waitFor([&] { return flags(reports).endsWith(QLatin1Char('t')); }));
    const QString seen = flags(reports);
    QVERIFY2(seen.size() >= 2 && seen.count(QLatin1Char('t')) == 1, qPrintable(seen));
    QCOMPARE(reports.last().at(0).toLongLong(), 15000LL);
    QCOMPARE(reports.last().at(1).toLongLong(), 20000LL);
    QCOMPARE(reports.at(reports.count() - 2).at(0).toLongLong(), 15000LL);
    QCOMPARE(parts.left->x(), 100);
    QCOMPARE(parts.start->time(), QTime(0, 0, 15));

    // Disabled, the same drag does nothing.
    w.slider->setEnabled(false);
    reports.clear();
    QVERIFY(realDrag(60));
    QCoreApplication::processEvents();
    QCOMPARE(reports.count(), 0);
    QCOMPARE(parts.left->x(), 100);
    QCOMPARE(parts.start->time(), QTime(0, 0, 15));
}

WIDGET_TEST_MAIN(TestDoubleTimeSlider)
#include "tst_doubletimeslider.moc"
