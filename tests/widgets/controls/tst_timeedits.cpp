// RTimeEdit, RDuartionEdit and RDateTimeEdit: the silent setter and the
// wheel rule of the time field, the duration field's format, and the date
// editor's field, pop-up, ranges and buttons, driven as a user drives them.

#include "waitfor.h"
#include "widgets/controls/rdatetimeedit.h"
#include "widgets/controls/rduartionedit.h"
#include "widgets/controls/riconbutton.h"
#include "widgets/controls/riconeditor.h"
#include "widgets/controls/rmenu.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/controls/rtimeedit.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"
#include "widgettest.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace {

using DateType = RDateTimeEdit::DateType;

// The parts of a date editor, found as a user sees them.
struct DateEditor
{
    // The parts are looked up before the editor is ever shown, so its constructor must already
    // have built the pop-up with its calendar and time field. A lookup that finds nothing leaves
    // null, which is why the tests check complete() before they touch a part.
    explicit DateEditor(DateType type = DateType::DateTime)
    {
        window.resize(360, 120);
        sink = new QLineEdit(&window);
        sink->setGeometry(200, 10, 100, 24);
        editor = new RDateTimeEdit(&window, type);
        editor->setGeometry(10, 10, 180, 30);
        menu = editor->findChild<RMenu*>();
        calendar = editor->findChild<QCalendarWidget*>();
        timeEdit = editor->findChild<QTimeEdit*>();
        field = editor->findChild<RIconEditor*>();
        fieldButton = field ? field->findChild<RIconButton*>() : nullptr;
        // Looked up by object name because a time field and a calendar carry line edits of their
        // own, and a search by type alone could return one of those.
        fieldText = editor->findChild<QLineEdit*>(QStringLiteral("IconEditorLineEdit"));
        // The buttons are told apart by the text "OK" alone: the other one reads "Today" or
        // "Current" depending on the type, so it is taken as whatever is left.
        for (RPushButton* button : editor->findChildren<RPushButton*>()) {
            if (button->text() == QLatin1String("OK"))
                ok = button;
            else
                today = button;
        }
    }

    bool complete() const
    {
        return menu && calendar && timeEdit && field && fieldButton && fieldText && ok && today;
    }

    bool show()
    {
        // At the screen's top left the pop-up has room below and to the right of the field, which
        // matters where its exact position is compared.
        window.move(0, 0);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        // Focus goes to the plain line edit, so the date field does not start out with it.
        sink->setFocus();
        return true;
    }

    // A press and release on the field's button, delivered to the button
    // itself.
    void clickButton() { QTest::mouseClick(fieldButton, Qt::LeftButton); }

    // Owns the widgets below through Qt's parent chain. The other members are plain pointers into
    // that tree and must not be deleted.
    QWidget window;
    QLineEdit* sink = nullptr;
    RDateTimeEdit* editor = nullptr;
    RMenu* menu = nullptr;
    QCalendarWidget* calendar = nullptr;
    QTimeEdit* timeEdit = nullptr;
    RIconEditor* field = nullptr;
    RIconButton* fieldButton = nullptr;
    QLineEdit* fieldText = nullptr;
    RPushButton* ok = nullptr;
    // Holds the button that is not "OK"; for the Time type its text is "Current".
    RPushButton* today = nullptr;
};

// The theme is one shared instance, so a change made through it outlives the test that made it
// until cleanup() puts it back.
RAppTheme* theme()
{
    return RAppTheme::instance();
}

} // namespace

// Lets DateType travel as a test data column, through addColumn() and QFETCH. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(DateType)

class TestTimeEdits : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and after each data row, also when a check
    // failed and the function returned early.
    void cleanup();

    void timeEditConstruction();
    void timeEditWithATime();
    void timeEditSignal();
    // Qt Test pairs a slot with the one of the same name plus _data: the latter fills the table,
    // then the test runs once for each row with fresh widgets.
    void timeEditSilentSetter_data();
    void timeEditSilentSetter();
    void timeEditWheel_data();
    void timeEditWheel();
    void duartionEdit();

    void dateTypes_data();
    void dateTypes();
    void popupOpensBelowTheField();
    void disabledEditorOpensNothing();
    void secondClickCloses_data();
    void secondClickCloses();
    void todayTakesNowWithoutSignal();
    void okReportsTheChoice();
    void setShowDefault();
    void setTimeFormatChangesThePopupOnly();
    void invalidRangeEndsChangeNothing();
    void rangesReappliedOnOpening();
    void themedOnlyWhenAsked();
    void popupTimeFieldTakesTheSheet();
};

void TestTimeEdits::cleanup()
{
    // themedOnlyWhenAsked() leaves the light theme set; without this the pop-up's colour test
    // after it would start from that theme.
    widgettest::restoreDarkTheme();
}

void TestTimeEdits::timeEditConstruction()
{
    // The clock is read on both sides of the constructor, so the field's time can be checked
    // against a range rather than an exact value.
    const QTime before = QTime::currentTime();
    RTimeEdit edit;
    const QTime after = QTime::currentTime();
    QCOMPARE(edit.focusPolicy(), Qt::StrongFocus);
    QVERIFY(edit.testAttribute(Qt::WA_StyledBackground));
    QCOMPARE(edit.displayFormat(), QStringLiteral("hh:mm:ss"));
    // The scaled height is cut to a whole number, not rounded up: a ratio of 1.25 gives 30.
    QCOMPARE(edit.minimumHeight(), int(24 * DPIRatio()));
    QVERIFY(edit.ignoreWheel);
    // The current time (a run across midnight cannot tell).
    if (before <= after)
        QVERIFY(edit.time() >= before && edit.time() <= after);
    QCOMPARE(edit.text(), edit.time().toString(QStringLiteral("hh:mm:ss")));
    QVERIFY(edit.styleSheet().startsWith(QLatin1String("QTimeEdit {")));
    QVERIFY(edit.styleSheet().contains(QLatin1String("QTimeEdit::up-arrow:disabled")));
}

void TestTimeEdits::timeEditWithATime()
{
    const QTime time(1, 2, 3);
    RTimeEdit edit(time);
    QCOMPARE(edit.time(), time);
    QCOMPARE(edit.text(), QStringLiteral("01:02:03"));
}

void TestTimeEdits::timeEditSignal()
{
    // The starting time is set before the spy exists, so only the later setTime() calls are
    // counted.
    RTimeEdit edit(QTime(1, 0));
    QSignalSpy spy(&edit, &RTimeEdit::signalTimeChanged);
    edit.setTime(QTime(2, 30, 15));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toTime(), QTime(2, 30, 15));
    // The same time again changes nothing.
    edit.setTime(QTime(2, 30, 15));
    // Still 1 in total: the spy is not cleared, so a second emission would make it 2.
    QCOMPARE(spy.count(), 1);
}

void TestTimeEdits::timeEditSilentSetter_data()
{
    // "emitted" is the count expected from both the field's own signal and the timeChanged signal
    // of its base class.
    QTest::addColumn<bool>("emitSignals");
    QTest::addColumn<bool>("blockedBefore");
    QTest::addColumn<int>("emitted");

    QTest::newRow("emitting") << true << false << 1;
    QTest::newRow("silent") << false << false << 0;
    // The previous blocking state comes back: a blocked field stays blocked.
    QTest::newRow("silent while blocked") << false << true << 0;
    // Asking for signals does not lift a block the caller has set: nothing is emitted, and the
    // field is still blocked afterwards.
    QTest::newRow("emitting while blocked") << true << true << 0;
}

void TestTimeEdits::timeEditSilentSetter()
{
    QFETCH(bool, emitSignals);
    QFETCH(bool, blockedBefore);
    QFETCH(int, emitted);

    RTimeEdit edit(QTime(1, 0));
    edit.blockSignals(blockedBefore);
    QSignalSpy own(&edit, &RTimeEdit::signalTimeChanged);
    QSignalSpy base(&edit, &QTimeEdit::timeChanged);
    edit.setTime(QTime(3, 4, 5), emitSignals);
    // Checked for each row, the silent ones too: silence concerns the signals, while the new value
    // and its text are taken regardless.
    QCOMPARE(edit.text(), QStringLiteral("03:04:05"));
    QCOMPARE(own.count(), emitted);
    QCOMPARE(base.count(), emitted);
    QCOMPARE(edit.signalsBlocked(), blockedBefore);
}

void TestTimeEdits::timeEditWheel_data()
{
    // The rows spell out the rule: the wheel turns the field when it has the focus, or when
    // ignoreWheel is off. Without focus and with ignoreWheel on, the event is left to the parents.
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("ignoreWheel");
    QTest::addColumn<bool>("turns");

    QTest::newRow("unfocused") << false << true << false;
    QTest::newRow("focused") << true << true << true;
    QTest::newRow("unfocused, switch off") << false << false << true;
}

// A field that does not take the wheel leaves it to the page, which scrolls.
void TestTimeEdits::timeEditWheel()
{
    QFETCH(bool, focused);
    QFETCH(bool, ignoreWheel);
    QFETCH(bool, turns);

    QScrollArea area;
    area.resize(320, 200);
    auto* content = new QWidget;
    // Far taller than the 200 pixel area, so the page has somewhere to scroll and an unused wheel
    // event shows up in the scroll bar.
    content->resize(300, 2000);
    auto* sink = new QLineEdit(content);
    sink->setGeometry(10, 10, 100, 24);
    auto* edit = new RTimeEdit(QTime(10, 20, 30), content);
    edit->setGeometry(10, 60, 160, 30);
    edit->ignoreWheel = ignoreWheel;
    // The area takes ownership of the content and, through it, of the line edit and the time
    // field.
    area.setWidget(content);
    area.move(0, 0);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // A widget reports hasFocus() only in the active window, so activation has to come before the
    // focus is set and waited for.
    area.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    // In the unfocused rows the focus is given to another widget on purpose, so that the time
    // field cannot have picked it up when the window was activated.
    QWidget* focus = focused ? static_cast<QWidget*>(edit) : sink;
    focus->setFocus();
    QVERIFY(waitFor([&] { return focus->hasFocus(); }));

    // The event goes to the innermost child under the centre, as it would under a real pointer,
    // and has to travel up from there. childAt() gives null where no child lies, and then the
    // field itself receives it.
    QWidget* under = edit->childAt(edit->rect().center());
    if (!under)
        under = edit;
    // An angle of -120 is one notch of a common wheel, turned towards the user: it steps a value
    // down and scrolls a page down.
    widgettest::spontaneousWheel(under, under->rect().center(), -120);
    QCoreApplication::processEvents();
    if (turns) {
        QVERIFY(edit->time() != QTime(10, 20, 30));
        // The scroll bar must stay at 0 as well: a field that uses the event may not also pass it
        // on to the page.
        QCOMPARE(area.verticalScrollBar()->value(), 0);
    } else {
        QCOMPARE(edit->time(), QTime(10, 20, 30));
        QVERIFY(area.verticalScrollBar()->value() > 0);
    }
}

void TestTimeEdits::duartionEdit()
{
    RDuartionEdit edit;
    QCOMPARE(edit.displayFormat(), QStringLiteral("HH:mm:ss.zzz"));
    // Sections count from 0, so in HH:mm:ss.zzz index 2 is the seconds. Stepping a new field
    // therefore changes seconds, not hours.
    QCOMPARE(edit.currentSectionIndex(), 2);
    QCOMPARE(edit.currentSection(), QDateTimeEdit::SecondSection);
    edit.setTime(QTime(0, 1, 2, 345));
    QCOMPARE(edit.text(), QStringLiteral("00:01:02.345"));
}

void TestTimeEdits::dateTypes_data()
{
    // "calendar" says whether the open pop-up shows the calendar, and "firstButton" is the text
    // expected on the button beside OK.
    QTest::addColumn<DateType>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("calendar");
    QTest::addColumn<QString>("firstButton");

    QTest::newRow("DateTime") << DateType::DateTime << QStringLiteral("2024-03-05 14:07:09") << true
                              << QStringLiteral("Today");
    QTest::newRow("Date") << DateType::Date << QStringLiteral("2024-03-05") << true
                          << QStringLiteral("Today");
    QTest::newRow("Time") << DateType::Time << QStringLiteral("14:07:09") << false
                          << QStringLiteral("Current");
    // An unknown type is logged and shows date and time.
    QTest::newRow("unknown") << DateType(7) << QStringLiteral("2024-03-05 14:07:09") << true
                             << QStringLiteral("Today");
}

// The field's text by type, and what the open pop-up holds.
void TestTimeEdits::dateTypes()
{
    QFETCH(DateType, type);
    QFETCH(QString, text);
    QFETCH(bool, calendar);
    QFETCH(QString, firstButton);

    // The expected warning has to be announced before the editor is constructed with the type. Qt
    // Test also fails the row if the announced message never comes, so this checks the logging
    // too.
    if (int(type) > 2)
        QTest::ignoreMessage(
            QtWarningMsg, "RDateTimeEdit::setEditType unknown type 7 shows date and time");
    DateEditor e(type);
    QVERIFY(e.complete());
    e.editor->setCurrentDatetime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 250)));
    // The field shows whole seconds, so the 250 ms are missing from its text.
    QCOMPARE(e.fieldText->text(), text);
    QVERIFY(e.fieldText->isReadOnly());
    // The full value is kept whatever the type shows: a Date editor still holds 14:07:09.250, and
    // a Time editor still holds 5 March 2024.
    QCOMPARE(e.editor->getCurrentDatetime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 250)));
    QVERIFY(e.show());
    e.clickButton();
    QVERIFY(waitFor([&] { return e.menu->isVisible(); }));
    // isVisible() is true only when the parents are visible too, so this says something only once
    // the menu is open.
    QCOMPARE(e.calendar->isVisible(), calendar);
    QVERIFY(e.timeEdit->isVisible());
    QCOMPARE(e.today->text(), firstButton);
    QCOMPARE(e.ok->text(), QStringLiteral("OK"));
    // Holds for the Time type as well, where the calendar is hidden but still receives the date.
    QCOMPARE(e.calendar->selectedDate(), QDate(2024, 3, 5));
    QCOMPARE(e.timeEdit->time(), QTime(14, 7, 9, 250));
    QCOMPARE(e.timeEdit->text(), QStringLiteral("14:07:09.250"));
    e.menu->hide();
}

void TestTimeEdits::popupOpensBelowTheField()
{
    DateEditor e;
    QVERIFY(e.complete());
    QVERIFY(e.show());
    e.clickButton();
    QVERIFY(waitFor([&] { return e.menu->isVisible(); }));
    // A top-level menu's pos() is in screen coordinates. The editor sits at (10, 10) and is 30
    // high, so its lower left corner is window point (10, 40), mapped to the screen.
    QCOMPARE(e.menu->pos(), e.editor->mapToGlobal(QPoint(0, e.editor->height())));
    // The panel went into the menu, which is the editor's child.
    auto* panel = e.editor->findChild<QWidget*>(QStringLiteral("PanelDateTimeCalendar"));
    QVERIFY(panel);
    QCOMPARE(panel->window(), static_cast<QWidget*>(e.menu));
    QCOMPARE(panel->width(), int(300 * DPIRatio()));
    e.menu->hide();
}

// Neither the button (disabled with the editor) nor the field's own signal
// opens the pop-up of a disabled editor.
void TestTimeEdits::disabledEditorOpensNothing()
{
    DateEditor e;
    QVERIFY(e.complete());
    // Disabled through the base class here and enabled through the editor's own type further down,
    // so both ways of calling setEnabled() are covered.
    static_cast<RWidget*>(e.editor)->setEnabled(false);
    QVERIFY(e.show());
    e.clickButton();
    // Emitting the field's signal directly goes around the disabled button, so the editor's own
    // handler has to refuse as well.
    emit e.field->signalBtnClicked();
    QCoreApplication::processEvents();
    QVERIFY(!e.menu->isVisible());

    // The same editor opens once enabled, which shows that being disabled was what kept the pop-up
    // shut.
    e.editor->setEnabled(true);
    e.clickButton();
    QVERIFY(waitFor([&] { return e.menu->isVisible(); }));
    e.menu->hide();
}

void TestTimeEdits::secondClickCloses_data()
{
    QTest::addColumn<bool>("throughTheWindow");
    QTest::addColumn<int>("buttonClicks");

    // A click the window system delivers closes the pop-up by itself and
    // never reaches the button below it.
    QTest::newRow("through the window") << true << 0;
    // A click given to the button takes the toggle's hide branch.
    QTest::newRow("on the button") << false << 1;
}

void TestTimeEdits::secondClickCloses()
{
    QFETCH(bool, throughTheWindow);
    QFETCH(int, buttonClicks);

    DateEditor e;
    QVERIFY(e.complete());
    QVERIFY(e.show());
    e.clickButton();
    QVERIFY(waitFor([&] { return e.menu->isVisible(); }));

    // Created after the opening click, so it counts only what the second click brings to the
    // button.
    QSignalSpy clicks(e.fieldButton, &QPushButton::clicked);
    if (throughTheWindow) {
        // The event is sent to the native window, so the button's centre has to be given in that
        // window's coordinates.
        const QPoint centre = e.fieldButton->mapTo(&e.window, e.fieldButton->rect().center());
        QTest::mouseClick(e.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    } else {
        e.clickButton();
    }
    QVERIFY(waitFor([&] { return !e.menu->isVisible(); }));
    // Handles what is still queued, so that a click reaching the button late would be counted too.
    QCoreApplication::processEvents();
    QCOMPARE(clicks.count(), buttonClicks);

    // The next click opens it again.
    e.clickButton();
    // Opening at the first click shows that closing left no stale state behind, whichever way the
    // pop-up was closed.
    QVERIFY(waitFor([&] { return e.menu->isVisible(); }));
    e.menu->hide();
}

void TestTimeEdits::todayTakesNowWithoutSignal()
{
    DateEditor e;
    QVERIFY(e.complete());
    // A date long past, so the checks against the current time below cannot pass on a value that
    // was left unchanged.
    e.editor->setCurrentDatetime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    QVERIFY(e.show());
    e.clickButton();
    QVERIFY(waitFor([&] { return e.menu->isVisible(); }));
    QSignalSpy selected(e.editor, &RDateTimeEdit::signal_time_selected);
    const QDateTime before = QDateTime::currentDateTime();
    QTest::mouseClick(e.today, Qt::LeftButton);
    const QDateTime after = QDateTime::currentDateTime();
    QCOMPARE(selected.count(), 0);
    // The button only fills in the current time; the pop-up stays open and nothing is reported,
    // unlike with OK.
    QVERIFY(e.menu->isVisible());
    const QDateTime now = e.editor->getCurrentDatetime();
    // Allows one millisecond below the first clock reading: with before at 10:00:00.500, a stored
    // 10:00:00.499 still passes.
    QVERIFY(now >= before.addMSecs(-1) && now <= after);
    QCOMPARE(e.calendar->selectedDate(), now.date());
    QCOMPARE(e.timeEdit->time(), now.time());
    QCOMPARE(e.fieldText->text(), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    e.menu->hide();
}

void TestTimeEdits::okReportsTheChoice()
{
    DateEditor e;
    QVERIFY(e.complete());
    e.editor->setCurrentDatetime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    QVERIFY(e.show());
    e.clickButton();
    QVERIFY(waitFor([&] { return e.menu->isVisible(); }));
    QSignalSpy selected(e.editor, &RDateTimeEdit::signal_time_selected);
    // The choice is made on the pop-up's own widgets, not through the editor's setters, so the
    // values checked below must have been carried over by the click on OK.
    e.calendar->setSelectedDate(QDate(2022, 12, 24));
    e.timeEdit->setTime(QTime(18, 30, 0, 125));
    QTest::mouseClick(e.ok, Qt::LeftButton);
    QCOMPARE(selected.count(), 1);
    // The signal carries date and time as two arguments, and the time keeps its milliseconds
    // although the field's text drops them.
    QCOMPARE(selected.at(0).at(0).toDate(), QDate(2022, 12, 24));
    QCOMPARE(selected.at(0).at(1).toTime(), QTime(18, 30, 0, 125));
    QVERIFY(waitFor([&] { return !e.menu->isVisible(); }));
    QCOMPARE(e.editor->getCurrentDate(), QDate(2022, 12, 24));
    QCOMPARE(e.editor->getCurrentTime(), QTime(18, 30, 0, 125));
    QCOMPARE(e.fieldText->text(), QStringLiteral("2022-12-24 18:30:00"));
}

void TestTimeEdits::setShowDefault()
{
    DateEditor e;
    QVERIFY(e.complete());
    QVERIFY(e.show());
    e.editor->setShowDefault(false);
    e.clickButton();
    QVERIFY(waitFor([&] { return e.menu->isVisible(); }));
    // Checked with the menu open, since in a closed menu the button would count as invisible
    // whatever the setting.
    QVERIFY(!e.today->isVisible());
    QVERIFY(e.ok->isVisible());
    e.menu->hide();
    e.editor->setShowDefault(true);
    e.clickButton();
    QVERIFY(waitFor([&] { return e.menu->isVisible(); }));
    QVERIFY(e.today->isVisible());
    e.menu->hide();
}

void TestTimeEdits::setTimeFormatChangesThePopupOnly()
{
    DateEditor e(DateType::Time);
    QVERIFY(e.complete());
    e.editor->setCurrentTime(QTime(9, 8, 7, 600));
    QCOMPARE(e.timeEdit->displayFormat(), QStringLiteral("HH:mm:ss.zzz"));
    e.editor->setTimeFormat(QStringLiteral("HH:mm"));
    QCOMPARE(e.timeEdit->displayFormat(), QStringLiteral("HH:mm"));
    QCOMPARE(e.timeEdit->text(), QStringLiteral("09:08"));
    // The text keeps its seconds: the format given to setTimeFormat() reaches the pop-up's time
    // field but not the editor's own field.
    QCOMPARE(e.fieldText->text(), QStringLiteral("09:08:07"));
}

void TestTimeEdits::invalidRangeEndsChangeNothing()
{
    DateEditor e;
    QVERIFY(e.complete());
    e.editor->setDataRange(QDate(2020, 1, 1), QDate(2020, 12, 31));
    // Each end is judged by itself: the null start is skipped and the valid end is taken, so the
    // range becomes 2020-01-01 to 2021-06-30.
    e.editor->setDataRange(QDate(), QDate(2021, 6, 30));
    QCOMPARE(e.calendar->minimumDate(), QDate(2020, 1, 1));
    QCOMPARE(e.calendar->maximumDate(), QDate(2021, 6, 30));
    // A QTimeEdit holds a date as well, so the date range has to reach the time field along with
    // the calendar.
    QCOMPARE(e.timeEdit->minimumDate(), QDate(2020, 1, 1));
    QCOMPARE(e.timeEdit->maximumDate(), QDate(2021, 6, 30));
    e.editor->setDataRange(QDate(2019, 5, 5), QDate());
    QCOMPARE(e.calendar->minimumDate(), QDate(2019, 5, 5));
    QCOMPARE(e.calendar->maximumDate(), QDate(2021, 6, 30));

    e.editor->setTimeRange(QTime(8, 0), QTime(17, 0));
    // The same rule for times: 08:00 to 17:00, then a null start with 18:00, leaves 08:00 to
    // 18:00.
    e.editor->setTimeRange(QTime(), QTime(18, 0));
    QCOMPARE(e.timeEdit->minimumTime(), QTime(8, 0));
    QCOMPARE(e.timeEdit->maximumTime(), QTime(18, 0));
}

// What the pop-up's parts were set to in between is put back at each
// opening. Over one day the time field keeps both time limits (over several
// days a QTimeEdit binds the maximum time nowhere).
void TestTimeEdits::rangesReappliedOnOpening()
{
    DateEditor e;
    QVERIFY(e.complete());
    const QDate day(2023, 7, 14);
    e.editor->setCurrentDatetime(QDateTime(day, QTime(12, 0)));
    e.editor->setDataRange(day, day);
    e.editor->setTimeRange(QTime(8, 0), QTime(17, 0));
    QVERIFY(e.show());

    // The second round shows that the limits are applied at each opening and not just at the
    // first.
    for (int opening = 0; opening < 2; ++opening) {
        // Widens all limits while the pop-up is closed, so the narrow ones found after the click
        // can only come from the opening.
        e.calendar->setDateRange(QDate(2000, 1, 1), QDate(2030, 1, 1));
        e.timeEdit->setDateRange(QDate(2000, 1, 1), QDate(2030, 1, 1));
        e.timeEdit->setTimeRange(QTime(0, 0), QTime(23, 59, 59, 999));
        e.clickButton();
        QVERIFY(waitFor([&] { return e.menu->isVisible(); }));
        QCOMPARE(e.calendar->minimumDate(), day);
        QCOMPARE(e.calendar->maximumDate(), day);
        QCOMPARE(e.timeEdit->minimumTime(), QTime(8, 0));
        QCOMPARE(e.timeEdit->maximumTime(), QTime(17, 0));
        // Also tests the reload of the value: the first round leaves 08:00 in the time field and
        // closes without OK, yet the second opening shows the editor's 12:00 again.
        QCOMPARE(e.timeEdit->time(), QTime(12, 0));
        e.timeEdit->setTime(QTime(20, 0));
        // The time field clamps to the nearer limit instead of refusing the value: 20:00 becomes
        // 17:00, and 06:00 below becomes 08:00.
        QCOMPARE(e.timeEdit->time(), QTime(17, 0));
        e.timeEdit->setTime(QTime(6, 0));
        QCOMPARE(e.timeEdit->time(), QTime(8, 0));
        e.menu->hide();
        // The next round must start from a closed pop-up, as a click on the button while it is
        // open would hide it instead.
        QVERIFY(waitFor([&] { return !e.menu->isVisible(); }));
    }
}

// The editor keeps the colours it was made with until applyTheme() is
// called.
void TestTimeEdits::themedOnlyWhenAsked()
{
    theme()->setDarkTheme();
    // Keeps the colour's name as text, to be searched for after the theme has changed.
    const QString dark = theme()->forgroundColor().name();
    DateEditor e;
    QVERIFY(e.complete());
    QVERIFY(e.editor->styleSheet().startsWith(QLatin1String("QDateTimeEdit {")));
    QVERIFY(e.editor->styleSheet().contains(dark));
    QVERIFY(e.editor->styleSheet().contains(QLatin1String("QDateTimeEdit::down-arrow:disabled")));
    theme()->setTheme(LightTheme);
    const QString light = theme()->forgroundColor().name();
    // If both themes had the same colour, the searches in the sheet below could not tell them
    // apart.
    QVERIFY(light != dark);
    QVERIFY(e.editor->styleSheet().contains(dark));
    e.editor->applyTheme();
    QVERIFY(e.editor->styleSheet().contains(light));
    // The old colour must be gone altogether: applyTheme() replaces the sheet's colours and does
    // not add new rules after the old ones.
    QVERIFY(!e.editor->styleSheet().contains(dark));
}

// The editor's sheet reaches the pop-up's time field through the menu.
void TestTimeEdits::popupTimeFieldTakesTheSheet()
{
    DateEditor e;
    QVERIFY(e.complete());
    QVERIFY(e.show());
    e.clickButton();
    QVERIFY(waitFor([&] { return e.menu->isVisible(); }));
    const QImage image = e.timeEdit->grab().toImage();
    // The middle row stays clear of the corners, so column 0 is the left border and column 3 lies
    // inside it, on the field's fill.
    const int middle = image.height() / 2;
    QVERIFY2(widgettest::near(image.pixelColor(0, middle), theme()->borderColor()),
        qPrintable(image.pixelColor(0, middle).name()));
    QVERIFY2(widgettest::near(image.pixelColor(3, middle), theme()->forgroundColor()),
        qPrintable(image.pixelColor(3, middle).name()));
    e.menu->hide();
}

WIDGET_TEST_MAIN(TestTimeEdits)
#include "tst_timeedits.moc"
