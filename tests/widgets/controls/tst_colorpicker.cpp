// RColorPicker, its ColorPickerPopup and swatches, and RColorPicker::getColor:
// the colour-list lines, where the cells go, the arrow keys, what fills the
// default picker, choosing by click, key and colour dialog.

#include "widgets/controls/colorgrid_p.h"
#include "widgets/controls/colorlist_p.h"
#include "widgets/controls/colorpickeritem.h"
#include "widgets/controls/colorpickerpopup.h"
#include "widgets/controls/rcolorpicker.h"
#include "widgets/controls/riconbutton.h"
#include "widgets/uiscale.h"
#include "widgettest.h"
#include "xdotool.h"

#include <QColorDialog>
#include <QFile>
#include <QGridLayout>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QTimer>

#include <functional>

using reelkit::ColorGridCell;
using reelkit::ColorGridKey;

// Exercises the colour picker at three levels: the plain functions that parse list lines and work
// out grid cells, the widgets driven by synthetic events, and real pointer clicks on an X server.
// The two metatypes let grid cells and keys stand in the data columns that a test fetches row by
// row. A picker gets its swatches only when the event loop runs, so tests that need them process
// events first and attach their signal spies afterwards. Calls that block in a loop of their own,
// getColor and the colour dialog, have their input queued before they start.
Q_DECLARE_METATYPE(ColorGridCell)
Q_DECLARE_METATYPE(ColorGridKey)

namespace {

using widgettest::pixelAt;

// The standard colours in their order.
const Qt::GlobalColor kStandard[] = { Qt::black, Qt::white, Qt::red, Qt::darkRed, Qt::green,
    Qt::darkGreen, Qt::blue, Qt::darkBlue, Qt::cyan, Qt::darkCyan, Qt::magenta, Qt::darkMagenta,
    Qt::yellow, Qt::darkYellow, Qt::gray, Qt::darkGray, Qt::lightGray, Qt::transparent };

// The pop-up is a descendant of its picker from construction on, so this finds it before it has
// ever been shown, and it is destroyed together with the picker.
ColorPickerPopup* popupOf(RColorPicker* picker)
{
    return picker->findChild<ColorPickerPopup*>();
}

// Where the layout put a widget of the pop-up.
ColorGridCell cellOf(ColorPickerPopup* popup, QWidget* widget)
{
    // The pop-up's layout has to be a QGridLayout, or the cast gives null. The spans are fetched
    // only because getItemPosition wants somewhere to put them.
    auto* grid = qobject_cast<QGridLayout*>(popup->layout());
    int row = -1, column = -1, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(widget), &row, &column, &rows, &columns);
    return { row, column };
}

// Where a pop-up was moved to: its window's outer corner (the offscreen
// platform gives even a pop-up a 2 pixel frame).
QPoint placedAt(QWidget* window)
{
    // The window handle exists only once the native window has been created, so call this after
    // the pop-up is shown. geometry() leaves the frame out while move() places the frame: with 2
    // pixel margins, a pop-up moved to (130, 189) has its geometry at (132, 191), and subtracting
    // the margins gives back (130, 189).
    const QMargins frame = window->windowHandle()->frameMargins();
    return window->geometry().topLeft() - QPoint(frame.left(), frame.top());
}

// The swatch (or button) that holds the keyboard focus in the open pop-up.
QWidget* focusedIn(QWidget* popup)
{
    // The focus widget is application-wide and may belong to another window, so only one inside
    // this pop-up counts. Null means that the pop-up has no focused child and is not focused
    // itself.
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == popup ? focus : nullptr;
}

// Keys typed into the pop-up that getColor opens, once its loop runs:
// delivered to the focused widget, as the keyboard would.
void typeIntoNextPopup(const QList<Qt::Key>& keys)
{
    // The zero timer fires only when an event loop runs, which is inside getColor, so this must be
    // called before it. The keys are captured by value because this function has returned by then.
    QTimer::singleShot(0, [keys] {
        QWidget* popup = QApplication::activePopupWidget();
        // A failure here returns from the lambda only; the test function itself is still inside
        // getColor.
        QVERIFY(popup);
        for (Qt::Key key : keys) {
            // Looked up afresh for each key, since an arrow key moves the focus and the next key
            // has to go to the newly focused swatch.
            QWidget* target = focusedIn(popup);
            QTest::keyClick(target ? target : popup, key);
        }
    });
}

// The colour dialog that opens next, answered with `color` (or cancelled
// for an invalid one) once its own loop runs.
void answerNextColorDialog(const QColor& color, bool* seen)
{
    // The dialog does not exist yet, and the click that opens it does not return until it closes.
    // A repeating timer still fires inside the dialog's loop and finds it there.
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, color, seen] {
        // Null until a colour dialog is the active modal widget; the next tick then looks again.
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *seen = true;
        // Stopped first, so that one call answers one dialog. The timer is the sender of the
        // running slot, so it is deleted later and not on the spot. `seen` has to live until this
        // has run.
        poll->stop();
        poll->deleteLater();
        if (color.isValid()) {
            // The colour is set before accepting, because accept() takes whatever is current at
            // that moment as the chosen one.
            dialog->setCurrentColor(color);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    poll->start();
}

// What the default picker holds, worked out from the list file itself: each
// distinct valid colour of a three-field line, then the standard colours it
// lacks.
int expectedDefaultCount()
{
    // An unreadable list gives -1, which no swatch count can equal, so the comparison fails
    // instead of passing on an empty set.
    QFile file(QStringLiteral(":/Skin/color.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // Keyed by value with alpha, so two names for one colour count once: Aqua and Cyan are both
    // 0xff00ffff. Transparent is 0x00000000 and stays apart from black, 0xff000000.
    QSet<QRgb> colours;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList fields = line.trimmed().split(QLatin1Char('|'));
        // Empty fields are counted here, whereas parseColorListLine drops them. A line such as
        // "#0000FF||Blue|x" has four fields here but three there, so the two can differ on a list
        // with doubled separators.
        if (fields.size() == 3 && QColor(fields.at(0)).isValid())
            colours.insert(QColor(fields.at(0)).rgba());
    }
    for (Qt::GlobalColor standard : kStandard)
        colours.insert(QColor(standard).rgba());
    return colours.size();
}

QColor iconColour(RColorPicker* picker)
{
    // Asks for the icon at the style's small size and reads its middle pixel, well away from any
    // border. The result is only as fresh as the icon, so the picker must have been painted first.
    const int side = picker->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, picker);
    return picker->icon().pixmap(side, side).toImage().pixelColor(side / 2, side / 2);
}

} // namespace

// QtTest runs the private slots in the order they are declared and takes the rows of a test from
// the slot of the same name with _data added. Each test builds its own widgets, so none depends on
// what an earlier one left in a picker.
class TestColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void listLines_data();
    void listLines();
    void columns_data();
    void columns();
    void keyMoves_data();
    void keyMoves();
    void cellsOfTheStandardGrid_data();
    void cellsOfTheStandardGrid();
    void emptyAutomaticGridPlacesTheButton();
    void defaultPickerLoadsTheList();
    void noPaletteKeepsBlack();
    void swatchIconFollowsTheFirstColour();
    void buttonSheet();
    void colorOutsideTheList();
    void setCurrentColor();
    void openChooseByClick();
    void escapeKeepsTheColour();
    void opensWithOneMark();
    void moreColoursDialog();
    void getColorKeys_data();
    void getColorKeys();
    void releaseOutsideHides();
    void deletedWithItsPopupOpen();
    void swatchPainting();
    void realClicks();
};

// QtTest calls this after every test function and every data row, failed ones included, so
// whatever the theme helper resets is reset before the next one starts.
void TestColorPicker::cleanup()
{
    widgettest::restoreDarkTheme();
}

// An invalid colour in the second column means that the line must be rejected. Of the three fields
// the first gives the colour and the second the text; the third has to be there but is not kept.
void TestColorPicker::listLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("text");
    QTest::newRow("list line") << QStringLiteral("#FFB6C1|LightPink|浅粉红") << QColor(0xFFB6C1)
                               << QStringLiteral("LightPink");
    QTest::newRow("blanks trimmed")
        << QStringLiteral("  #008000 | Green |绿 ") << QColor(0x008000) << QStringLiteral("Green");
    // Splitting gives "#0000FF", "", "Blue" and the Chinese name; without the empty part three
    // remain, which is a proper line.
    QTest::newRow("empty part dropped")
        << QStringLiteral("#0000FF||Blue|蓝") << QColor(0x0000FF) << QStringLiteral("Blue");
    QTest::newRow("colour by name")
        << QStringLiteral("tomato|Tomato|番茄") << QColor(0xFF6347) << QStringLiteral("Tomato");
    QTest::newRow("two fields") << QStringLiteral("#FF0000|Red") << QColor() << QString();
    QTest::newRow("four fields") << QStringLiteral("#FF0000|Red|红|x") << QColor() << QString();
    QTest::newRow("colour does not parse")
        << QStringLiteral("#GG0000|Red|红") << QColor() << QString();
    QTest::newRow("empty line") << QString() << QColor() << QString();
    // Once the empty parts are dropped no field is left, so the parser must not reach for the
    // first one.
    QTest::newRow("separators only") << QStringLiteral("|||") << QColor() << QString();
}

void TestColorPicker::listLines()
{
    QFETCH(QString, line);
    QFETCH(QColor, color);
    QFETCH(QString, text);
    const auto entry = reelkit::parseColorListLine(line);
    // Acceptance is compared in both directions, so a bad line that is parsed fails as surely as a
    // good one that is refused. The entry is read only if there is one.
    QCOMPARE(entry.has_value(), color.isValid());
    if (entry) {
        QCOMPARE(entry->color, color);
        QCOMPARE(entry->text, text);
    }
}

void TestColorPicker::columns_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("swatches");
    QTest::addColumn<int>("columns");
    QTest::newRow("18 automatic: 4.24 up") << -1 << 18 << 5;
    QTest::newRow("16 automatic") << -1 << 16 << 4;
    QTest::newRow("17 automatic") << -1 << 17 << 5;
    QTest::newRow("140 automatic") << -1 << 140 << 12;
    QTest::newRow("one swatch") << -1 << 1 << 1;
    QTest::newRow("empty automatic grid") << -1 << 0 << 1;
    QTest::newRow("host's 0") << 0 << 18 << 1;
    QTest::newRow("negative") << -3 << 18 << 1;
    QTest::newRow("fixed") << 8 << 18 << 8;
}

void TestColorPicker::columns()
{
    QFETCH(int, stored);
    QFETCH(int, swatches);
    QFETCH(int, columns);
    QCOMPARE(reelkit::colorGridColumns(stored, swatches), columns);
}

// `rows` holds the number of occupied cells in each row, and left and right walk these cells in
// reading order. The rows below cover the inside of the grid, its row ends and both of its
// corners.
void TestColorPicker::keyMoves_data()
{
    QTest::addColumn<QVector<int>>("rows");
    QTest::addColumn<ColorGridCell>("from");
    QTest::addColumn<ColorGridKey>("key");
    QTest::addColumn<ColorGridCell>("to");
    // The standard grid: 18 swatches in 5 columns, and with the button.
    const QVector<int> plain { 5, 5, 5, 3 };
    // The button takes the cell after the last swatch: 5 + 5 + 5 + 3 is 18, and the button makes
    // the last row 4.
    const QVector<int> withButton { 5, 5, 5, 4 };
    QTest::newRow("left") << plain << ColorGridCell { 1, 3 } << ColorGridKey::Left
                          << ColorGridCell { 1, 2 };
    QTest::newRow("left wraps up")
        << plain << ColorGridCell { 2, 0 } << ColorGridKey::Left << ColorGridCell { 1, 4 };
    QTest::newRow("left at the start")
        << plain << ColorGridCell { 0, 0 } << ColorGridKey::Left << ColorGridCell { 0, 0 };
    QTest::newRow("up") << plain << ColorGridCell { 3, 2 } << ColorGridKey::Up
                        << ColorGridCell { 2, 2 };
    // Up has no row to go to from here, yet it does not stay put: it jumps to column 0. Down in
    // the last row does stay.
    QTest::newRow("up in row 0 goes to its start")
        << plain << ColorGridCell { 0, 3 } << ColorGridKey::Up << ColorGridCell { 0, 0 };
    QTest::newRow("right") << plain << ColorGridCell { 0, 0 } << ColorGridKey::Right
                           << ColorGridCell { 0, 1 };
    QTest::newRow("right wraps down")
        << plain << ColorGridCell { 0, 4 } << ColorGridKey::Right << ColorGridCell { 1, 0 };
    QTest::newRow("right at the last swatch")
        << plain << ColorGridCell { 3, 2 } << ColorGridKey::Right << ColorGridCell { 3, 2 };
    QTest::newRow("right onto the button")
        << withButton << ColorGridCell { 3, 2 } << ColorGridKey::Right << ColorGridCell { 3, 3 };
    QTest::newRow("down") << plain << ColorGridCell { 1, 4 } << ColorGridKey::Down
                          << ColorGridCell { 2, 4 };
    // Column 4 does not exist in a row of 3 cells, so the column is held to 3 - 1 = 2. With the
    // button the row has 4 cells and the same key ends in column 3.
    QTest::newRow("down to an empty cell: the row's last swatch")
        << plain << ColorGridCell { 2, 4 } << ColorGridKey::Down << ColorGridCell { 3, 2 };
    QTest::newRow("down to an empty cell: the button")
        << withButton << ColorGridCell { 2, 4 } << ColorGridKey::Down << ColorGridCell { 3, 3 };
    QTest::newRow("down in the last row")
        << plain << ColorGridCell { 3, 1 } << ColorGridKey::Down << ColorGridCell { 3, 1 };
    // With no rows there is nothing to index, and the starting cell comes back unchanged.
    QTest::newRow("empty grid") << QVector<int>() << ColorGridCell { 0, 0 } << ColorGridKey::Down
                                << ColorGridCell { 0, 0 };
}

void TestColorPicker::keyMoves()
{
    QFETCH(QVector<int>, rows);
    QFETCH(ColorGridCell, from);
    QFETCH(ColorGridKey, key);
    QFETCH(ColorGridCell, to);
    const ColorGridCell moved = reelkit::colorGridMove(rows, from, key);
    QCOMPARE(moved.row, to.row);
    QCOMPARE(moved.column, to.column);
}

// With 5 columns a cell is index / 5 and index % 5: 11 gives row 2, column 1, and 17 gives row 3,
// column 2. Index 5 is therefore the first cell of row 1. Index 18, one past the last swatch,
// stands for the button.
void TestColorPicker::cellsOfTheStandardGrid_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("black") << 0 << 0 << 0;
    QTest::newRow("dark green, end of row 0") << 5 << 1 << 0;
    QTest::newRow("dark magenta") << 11 << 2 << 1;
    QTest::newRow("transparent, last") << 17 << 3 << 2;
    QTest::newRow("more-colours button") << 18 << 3 << 3;
}

// 18 standard colours with automatic columns: 5 to a row, the button after
// the last swatch.
void TestColorPicker::cellsOfTheStandardGrid()
{
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(int, column);
    // The swatches go in one at a time, so the automatic column count grows on the way and earlier
    // ones must be placed again. With 16 swatches there are 4 columns and index 5 sits at (1, 1);
    // from the 17th on there are 5 and it belongs at (1, 0).
    ColorPickerPopup popup(-1, true);
    for (Qt::GlobalColor colour : kStandard)
        popup.insertColor(colour, QString(), -1);
    // The cast gives both arms of the conditional a common type, as a swatch and a button pointer
    // do not convert to each other.
    QWidget* widget = index < 18 ? static_cast<QWidget*>(popup.find(kStandard[index]))
                                 : popup.findChild<RIconButton*>();
    QVERIFY(widget);
    const ColorGridCell cell = cellOf(&popup, widget);
    QCOMPARE(cell.row, row);
    QCOMPARE(cell.column, column);
}

void TestColorPicker::emptyAutomaticGridPlacesTheButton()
{
    // The pop-up getColor makes: automatic columns over no swatch yet.
    ColorPickerPopup popup(-1, true);
    auto* button = popup.findChild<RIconButton*>();
    QVERIFY(button);
    const ColorGridCell cell = cellOf(&popup, button);
    QCOMPARE(cell.row, 0);
    QCOMPARE(cell.column, 0);
    // At the offscreen scale of 0.96 this is 19.2, cut to 19 pixels a side.
    QCOMPARE(button->size(), QSize(int(20 * DPIRatio()), int(20 * DPIRatio())));
    // And a host's 0 columns: one swatch a row.
    ColorPickerPopup narrow(0, false);
    narrow.insertColor(Qt::red, QStringLiteral("Red"), -1);
    narrow.insertColor(Qt::blue, QStringLiteral("Blue"), -1);
    // 0 columns are raised to 1, so the second swatch starts row 1 instead of joining the first.
    const ColorGridCell second = cellOf(&narrow, narrow.find(Qt::blue));
    QCOMPARE(second.row, 1);
    QCOMPARE(second.column, 0);
}

// The list is loaded by the event loop and not by the constructor, so the test looks on both sides
// of processEvents: black and no swatches before, the list's first colour after. The spy is
// attached before the load, to show that taking over that colour is not reported as a change.
void TestColorPicker::defaultPickerLoadsTheList()
{
    RColorPicker picker;
    QSignalSpy changed(&picker, &RColorPicker::colorChanged);
    QCOMPARE(picker.text(), QStringLiteral("Black"));
    QCOMPARE(picker.currentColor(), QColor(Qt::black));
    QCOMPARE(popupOf(&picker)->count(), 0);
    QCoreApplication::processEvents();
    // The list's first line, and each colour once (Aqua is Cyan, Fuchsia is
    // Magenta, and most standard colours are on the list already).
    QCOMPARE(picker.currentColor(), QColor(0xFFB6C1));
    QCOMPARE(picker.text(), QStringLiteral("LightPink"));
    // The first count follows the list file as it is, the second pins the number it should come
    // to, so a change of the list shows up in the second alone.
    QCOMPARE(popupOf(&picker)->count(), expectedDefaultCount());
    QCOMPARE(popupOf(&picker)->count(), 140);
    QCOMPARE(picker.color(0), QColor(0xFFB6C1));
    // The standard colours missing from the list go after it and transparent is the last of them,
    // hence index 140 - 1.
    QCOMPARE(picker.color(139), QColor(Qt::transparent));
    QCOMPARE(changed.count(), 0);
}

// With true as the third argument the list is left out: only the 18 standard colours arrive, and
// the initial black stays current.
void TestColorPicker::noPaletteKeepsBlack()
{
    RColorPicker picker(nullptr, -1, true);
    QCoreApplication::processEvents();
    QCOMPARE(picker.currentColor(), QColor(Qt::black));
    QCOMPARE(picker.text(), QStringLiteral("Black"));
    QCOMPARE(popupOf(&picker)->count(), 18);
    QCOMPARE(picker.color(17), QColor(Qt::transparent));
}

// A picker painted before its colours arrive shows the first list colour
// once they have.
void TestColorPicker::swatchIconFollowsTheFirstColour()
{
    RColorPicker picker;
    picker.resize(160, 30);
    // grab() makes a picker that was never shown paint itself. Each reading of the icon below
    // follows a new grab, so that it shows the state of that moment.
    picker.grab();
    QCOMPARE(iconColour(&picker), QColor(Qt::black));
    QCoreApplication::processEvents();
    picker.grab();
    QCOMPARE(iconColour(&picker), QColor(0xFFB6C1));
    picker.setCurrentColor(QColor(0x336699));
    picker.grab();
    QCOMPARE(iconColour(&picker), QColor(0x336699));
}

void TestColorPicker::buttonSheet()
{
    // Offscreen the UI scale is 0.96 (a float widened to double).
    QVERIFY(qFuzzyCompare(float(DPIRatio()), 0.96f));
    RColorPicker picker;
    // The padding is 4 times the scale of 0.96, which is 3.84 and stays a fraction.
    QCOMPARE(picker.styleSheet(),
        QStringLiteral("RColorPicker{text-align:left; padding-left: 3.84px;}"));
    QVERIFY(picker.isCheckable());
    QCOMPARE(picker.focusPolicy(), Qt::StrongFocus);
    QCOMPARE(picker.property("colorDialog").toBool(), true);
    // The property and colorDialogEnabled() are two views of one flag.
    picker.setProperty("colorDialog", false);
    QCOMPARE(picker.colorDialogEnabled(), false);
    // The pop-up made at construction keeps its more-colours button.
    QVERIFY(popupOf(&picker)->findChild<RIconButton*>());
}

// The 18 swatches have the indexes 0 to 17. The neighbours on both sides, -1 and 18, must give an
// invalid colour and not read past the list.
void TestColorPicker::colorOutsideTheList()
{
    RColorPicker picker(nullptr, -1, true);
    QCoreApplication::processEvents();
    QVERIFY(!picker.color(-1).isValid());
    QVERIFY(!picker.color(18).isValid());
    QCOMPARE(picker.color(0), QColor(Qt::black));
}

void TestColorPicker::setCurrentColor()
{
    RColorPicker picker(nullptr, -1, true);
    QCoreApplication::processEvents();
    // Attached after the swatches have loaded, so the counts below belong to the calls made here.
    QSignalSpy changed(&picker, &RColorPicker::colorChanged);

    // Not in the grid: appended under its name.
    picker.setCurrentColor(QColor(0x12, 0x34, 0x56));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QColor>(), QColor(0x12, 0x34, 0x56));
    // The unknown colour takes index 18, straight after the standard ones, and its text is the
    // hexadecimal name, since no list gives it another.
    QCOMPARE(popupOf(&picker)->count(), 19);
    QCOMPARE(picker.color(18), QColor(0x12, 0x34, 0x56));
    QCOMPARE(picker.text(), QStringLiteral("#123456"));
    QVERIFY(popupOf(&picker)->find(QColor(0x12, 0x34, 0x56))->isSelected());

    // The same again, and an invalid one: nothing.
    picker.setCurrentColor(QColor(0x12, 0x34, 0x56));
    picker.setCurrentColor(QColor());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(popupOf(&picker)->count(), 19);

    // One in the grid: its own name.
    picker.setCurrentColor(Qt::darkCyan);
    // The text comes from the swatch already there, and no second one is added: the count stays at
    // 19.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(picker.text(), QStringLiteral("Dark cyan"));
    QCOMPARE(popupOf(&picker)->count(), 19);
}

void TestColorPicker::openChooseByClick()
{
    QWidget window;
    // Placed away from the screen's corner, so that local and global coordinates differ and a
    // mix-up of the two would show in the pop-up's position.
    window.move(120, 140);
    auto* picker = new RColorPicker(&window, -1, true);
    picker->setGeometry(10, 20, 150, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QSignalSpy changed(picker, &RColorPicker::colorChanged);

    QTest::mouseClick(picker, Qt::LeftButton);
    ColorPickerPopup* popup = popupOf(picker);
    QVERIFY(picker->isChecked());
    QVERIFY(popup->isVisible());
    // The last pixel row of a 30 pixel high picker is 29, so the pop-up's outer corner lands on
    // (10, 20 + 29) in the window's own coordinates.
    QCOMPARE(placedAt(popup), picker->mapToGlobal(picker->rect().bottomLeft()));
    // The current colour's swatch is marked and has the focus.
    ColorPickerItem* black = popup->find(Qt::black);
    QVERIFY(black->isSelected());
    QCOMPARE(focusedIn(popup), black);

    ColorPickerItem* red = popup->find(Qt::red);
    QTest::mouseClick(red, Qt::LeftButton);
    // One click on a swatch does it all: reports once, sets the text, closes the pop-up, releases
    // the button and moves the mark from black to red.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QColor>(), QColor(Qt::red));
    QCOMPARE(picker->text(), QStringLiteral("Red"));
    QVERIFY(!popup->isVisible());
    QVERIFY(!picker->isChecked());
    QVERIFY(red->isSelected());
    QVERIFY(!black->isSelected());
    QCOMPARE(popup->lastSelected(), QColor(Qt::red));
}

void TestColorPicker::escapeKeepsTheColour()
{
    QWidget window;
    auto* picker = new RColorPicker(&window, -1, true);
    picker->setGeometry(10, 20, 150, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    // Set before the spy exists, so the final count of 0 speaks only for what happens in the
    // pop-up.
    picker->setCurrentColor(Qt::blue);
    QSignalSpy changed(picker, &RColorPicker::colorChanged);

    QTest::mouseClick(picker, Qt::LeftButton);
    ColorPickerPopup* popup = popupOf(picker);
    QVERIFY(popup->isVisible());
    QCOMPARE(focusedIn(popup), popup->find(Qt::blue));
    // Move about, then leave.
    QTest::keyClick(focusedIn(popup), Qt::Key_Right);
    // Blue is index 6 and dark blue 7. The arrow moved the focus only; the current colour is still
    // blue, as the checks after Escape show.
    QCOMPARE(focusedIn(popup), popup->find(Qt::darkBlue));
    QTest::keyClick(focusedIn(popup), Qt::Key_Escape);
    QVERIFY(!popup->isVisible());
    QVERIFY(!picker->isChecked());
    QCOMPARE(picker->currentColor(), QColor(Qt::blue));
    QCOMPARE(changed.count(), 0);
}

// The default picker's standard colours are on its list already, and a
// host's setCurrentColor marks without unmarking: the opened pop-up still
// marks the current colour alone, and focuses it.
void TestColorPicker::opensWithOneMark()
{
    QWidget window;
    auto* picker = new RColorPicker(&window);
    picker->setGeometry(10, 20, 150, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    picker->setCurrentColor(QColor(0xFF6347));
    // The second call leaves tomato marked beside red. It is opening the pop-up that has to clear
    // the old mark, which is why the marks are gathered from all swatches afterwards.
    picker->setCurrentColor(Qt::red);
    QTest::mouseClick(picker, Qt::LeftButton);
    ColorPickerPopup* popup = popupOf(picker);
    QVERIFY(popup->isVisible());
    QList<ColorPickerItem*> marked;
    for (ColorPickerItem* item : popup->findChildren<ColorPickerItem*>()) {
        if (item->isSelected())
            marked << item;
    }
    QCOMPARE(marked, QList<ColorPickerItem*> { popup->find(Qt::red) });
    QCOMPARE(focusedIn(popup), popup->find(Qt::red));
    QTest::keyClick(focusedIn(popup), Qt::Key_Escape);
}

void TestColorPicker::moreColoursDialog()
{
    QWidget window;
    auto* picker = new RColorPicker(&window, -1, true);
    picker->setGeometry(10, 20, 150, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QSignalSpy changed(picker, &RColorPicker::colorChanged);
    QTest::mouseClick(picker, Qt::LeftButton);
    ColorPickerPopup* popup = popupOf(picker);
    auto* more = popup->findChild<RIconButton*>();

    // Cancelled: nothing changes.
    bool seen = false;
    // Queued before the click, because the click returns only when the dialog has closed. `seen`
    // proves that a dialog really came up, since an unchanged picker alone would also fit a button
    // that does nothing.
    answerNextColorDialog(QColor(), &seen);
    QTest::mouseClick(more, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(popup->count(), 18);

    // A colour of the dialog's joins the grid and becomes current.
    seen = false;
    answerNextColorDialog(QColor(0x13, 0x57, 0x9b), &seen);
    QTest::mouseClick(more, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(picker->currentColor(), QColor(0x13, 0x57, 0x9b));
    QCOMPARE(picker->text(), QStringLiteral("#13579b"));
    QCOMPARE(popup->count(), 19);
    QCOMPARE(picker->color(18), QColor(0x13, 0x57, 0x9b));
    QVERIFY(!popup->isVisible());
}

// The keys walk the 18 standard colours in 5 columns, starting on black at (0, 0). Right reaches
// index 1, white, and Down index 5, dark green. Escape does not give an invalid colour but that of
// the first swatch.
void TestColorPicker::getColorKeys_data()
{
    QTest::addColumn<bool>("allowCustom");
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("Escape: the first swatch")
        << true << QList<Qt::Key> { Qt::Key_Escape } << QColor(Qt::black);
    QTest::newRow("Right, Return")
        << true << QList<Qt::Key> { Qt::Key_Right, Qt::Key_Return } << QColor(Qt::white);
    QTest::newRow("Down, Space") << true << QList<Qt::Key> { Qt::Key_Down, Qt::Key_Space }
                                 << QColor(Qt::darkGreen);
    // Down from the end of row 2 to the empty cell below: the last swatch
    // (without the more-colours button, which would be the row's last).
    const QList<Qt::Key> toTheEmptyCell { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
        Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down };
    // Four times Right ends at (0, 4), and two Downs at (2, 4). The third aims at (3, 4), which is
    // empty, and is held to (3, 2): index 17, transparent. With the button it ends at (3, 3)
    // instead, and Up from there gives (2, 3), index 13, dark yellow.
    QTest::newRow("Down onto the last swatch")
        << false << toTheEmptyCell + QList<Qt::Key> { Qt::Key_Enter } << QColor(Qt::transparent);
    // With it, the walk ends on the button, and the arrows go on from there
    // through the grid.
    QTest::newRow("Up from the button")
        << true << toTheEmptyCell + QList<Qt::Key> { Qt::Key_Up, Qt::Key_Return }
        << QColor(Qt::darkYellow);
}

void TestColorPicker::getColorKeys()
{
    QFETCH(bool, allowCustom);
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(QColor, expected);
    // Has to come before getColor, which blocks until one of these keys closes its pop-up.
    typeIntoNextPopup(keys);
    const QColor chosen = RColorPicker::getColor(QPoint(300, 200), allowCustom);
    QCOMPARE(chosen, expected);
    QVERIFY(!QApplication::activePopupWidget());
}

void TestColorPicker::releaseOutsideHides()
{
    ColorPickerPopup popup(-1, false);
    popup.insertColor(Qt::red, QStringLiteral("Red"), -1);
    QSignalSpy hid(&popup, &ColorPickerPopup::hid);
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    // The events are sent to the pop-up itself, so their coordinates may lie outside it. A release
    // at (1, 1) is inside and changes nothing; one 10 pixels beyond the far corner hides it and
    // emits hid once.
    QTest::mouseRelease(&popup, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QVERIFY(popup.isVisible());
    QTest::mouseRelease(
        &popup, Qt::LeftButton, Qt::NoModifier, QPoint(popup.width() + 10, popup.height() + 10));
    QVERIFY(!popup.isVisible());
    QCOMPARE(hid.count(), 1);
}

// The pop-up goes with its picker even while it is open. The guarded pointers turn null on
// destruction, which makes that visible, and the last processEvents runs whatever was still queued
// for the deleted widgets.
void TestColorPicker::deletedWithItsPopupOpen()
{
    QWidget window;
    QPointer<RColorPicker> picker = new RColorPicker(&window, -1, true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QTest::mouseClick(picker, Qt::LeftButton);
    QPointer<ColorPickerPopup> popup = popupOf(picker);
    QVERIFY(popup->isVisible());
    delete picker;
    QVERIFY(!popup);
    QVERIFY(!QApplication::activePopupWidget());
    QCoreApplication::processEvents();
}

// On a 20 pixel swatch the middle shows the colour, x = 3 the black border and x = 1 the ring
// outside it that turns grey when selected. The ring is read before selecting too, so that the
// grey is known to come from the mark.
void TestColorPicker::swatchPainting()
{
    ColorPickerItem swatch(QColor(200, 40, 40), QStringLiteral("Brick"));
    swatch.resize(20, 20);
    QCOMPARE(swatch.toolTip(), QStringLiteral("Brick"));
    QCOMPARE(pixelAt(&swatch, QPoint(10, 10)), QColor(200, 40, 40));
    QCOMPARE(pixelAt(&swatch, QPoint(3, 10)), QColor(Qt::black));
    const QColor unmarked = pixelAt(&swatch, QPoint(1, 10));
    QVERIFY(unmarked != QColor(Qt::gray));
    swatch.setSelected(true);
    QCOMPARE(pixelAt(&swatch, QPoint(1, 10)), QColor(Qt::gray));
    swatch.setColor(QColor(10, 120, 200), QStringLiteral("Sea"));
    QCOMPARE(swatch.toolTip(), QStringLiteral("Sea"));
    QCOMPARE(pixelAt(&swatch, QPoint(10, 10)), QColor(10, 120, 200));
}

// Real clicks on a private X server: the button opens its pop-up, a click on
// a swatch chooses, and a click on the button while the pop-up is open only
// closes it (Qt closes a pop-up on a press outside it, which the widget
// below never sees).
void TestColorPicker::realClicks()
{
    REQUIRE_X11();
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(200, 200, 300, 100);
    auto* picker = new RColorPicker(&window, -1, true);
    picker->setGeometry(10, 10, 150, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Runs the event loop until the swatches have arrived, doing here what processEvents does in
    // the other tests.
    QTRY_COMPARE(popupOf(picker)->count(), 18);
    QSignalSpy changed(picker, &RColorPicker::colorChanged);
    ColorPickerPopup* popup = popupOf(picker);
    const QPoint button = picker->mapToGlobal(picker->rect().center());

    // The click travels through the X server and arrives some time later, so its effects are
    // waited for. The pop-up must also be exposed before a swatch in it is clicked.
    xclick(button);
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QVERIFY(picker->isChecked());
    ColorPickerItem* green = popup->find(Qt::green);
    xclick(green->mapToGlobal(green->rect().center()));
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(picker->currentColor(), QColor(Qt::green));
    QVERIFY(!popup->isVisible());
    QVERIFY(!picker->isChecked());

    xclick(button);
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    xclick(button);
    QTRY_VERIFY(!popup->isVisible());
    // Give a wrongly delivered click time to reopen it.
    QTest::qWait(200);
    QVERIFY(!popup->isVisible());
    QVERIFY(!picker->isChecked());
    // Still the one report from choosing green: closing through the button chose nothing.
    QCOMPARE(changed.count(), 1);
}

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code has to be included
// here, after the class.
WIDGET_TEST_MAIN(TestColorPicker)
#include "tst_colorpicker.moc"
