// RComboBox: the face it paints, its pop-up (sheet, rows, scrolling to the
// current item), the wheel rule, its signal and the pop-up's opacity effect.

#include "widgets/controls/rcombobox.h"
#include "widgets/controls/rcomboboxitemdelegate.h"
#include "widgettest.h"

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

using widgettest::near;

// The sample points in face() are worked out from this size, and the Window fixture fixes the box
// to it.
const QSize kFace(160, 30);

// Row n reads "Item n", counting from 0, and a count of 0 gives an empty list.
QStringList items(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("Item %1").arg(i);
    return list;
}

// The protected pop-up calls, as Qt and hosts reach them.
void showPopup(RComboBox& box)
{
    // Access is checked against the static type, where the call is public, but it is virtual, so
    // an override in RComboBox still runs.
    static_cast<QComboBox&>(box).showPopup();
}

void hidePopup(RComboBox& box)
{
    static_cast<QComboBox&>(box).hidePopup();
}

QString hex(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// The default tolerance of 1 allows for rounding in blended pixels.
bool nearHex(const QColor& actual, const char* expected, int tolerance = 1)
{
    return near(actual, QColor(QString::fromLatin1(expected)), tolerance);
}

// The darkest pixel of an area: where the text's stems are full.
QColor darkest(const QImage& image, const QRect& area)
{
    // Starts from white, so an area without anything darker returns white. Antialiased edges are
    // lighter than the ink, which is why the darkest pixel gives the text colour. The area must
    // lie inside the image, as bottom() and right() are included in the scan.
    QColor best(Qt::white);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() < best.lightness())
                best = c;
        }
    return best;
}

// A window with a focus sink before the box, so the box gets focus only
// when a case gives it.
struct Window
{
    Window()
    {
        // The layout makes top the parent of both widgets, so they are deleted with it and need no
        // delete of their own.
        auto* layout = new QVBoxLayout(&top);
        layout->addWidget(sink);
        layout->addWidget(box);
        box->setFixedSize(kFace);
        // The upright strokes of HHHH give darkest() fully covered pixels to find.
        box->addItems({ QStringLiteral("HHHH"), QStringLiteral("Two") });
        top.show();
        top.activateWindow();
    }
    QWidget top;
    // Both pointers are set by these initialisers before the constructor body runs, so the body
    // can add them to the layout.
    QLineEdit* sink = new QLineEdit;
    RComboBox* box = new RComboBox;
};

} // namespace

class TestRComboBox : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void construction();
    void face_data();
    void face();
    void themeColour();
    void popupListIsStyledByTheBox();
    void popupShowsTheCurrentItem();
    void rowsAreTaller();
    void rowsPaintSelection();
    void wheel_data();
    void wheel();
    void signalFollowsIndexChanges();
    void effectSurvivesQtDeletingIt();
    void fadeAnimations();
};

// Runs after each test and data row, failed ones included, so that no application sheet is carried
// over.
void TestRComboBox::cleanup()
{
    qApp->setStyleSheet(QString());
}

void TestRComboBox::construction()
{
    // The box is never shown, so everything checked here must already be in place when the
    // constructor returns.
    RComboBox box;
    QCOMPARE(box.focusPolicy(), Qt::StrongFocus);
    QVERIFY(box.testAttribute(Qt::WA_StyledBackground));
    QCOMPARE(box.themeColor(), QColor(0, 122, 204));
    QVERIFY(box.ignoreScroll());
    QCOMPARE(box.animationValue(), 0.0);
    QCOMPARE(box.property("animationValue").toDouble(), 0.0);
    auto* list = qobject_cast<QListView*>(box.view());
    QVERIFY(list);
    QCOMPARE(list->objectName(), QStringLiteral("ComboBoxView"));
    QCOMPARE(list->frameShape(), QFrame::NoFrame);
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(list->spacing(), 2);
    // dynamic_cast works on any polymorphic class, while qobject_cast would require Q_OBJECT in
    // the delegate.
    QVERIFY(dynamic_cast<RComboBoxItemDelegate*>(list->itemDelegate()));
    // The colour (0, 122, 204) in hex is 00, 7a, cc. The search is case-sensitive, so the sheet
    // has to hold it in lower case, as QColor::name() writes it.
    QVERIFY(box.styleSheet().contains(
        QStringLiteral("RComboBox:focus { border: 1px solid #007acc; }")));
    QVERIFY(box.styleSheet().contains(QStringLiteral("url(:/Skin/arrow-down.svg)")));
}

void TestRComboBox::face_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("row0");
    QTest::addColumn<QString>("row1");
    // Rows 0 and 1 of the top edge: Qt draws the sheet's border (row 0)
    // before the painted frame, whose 1 px pen straddles rows 0 and 1.
    QTest::newRow("enabled") << "enabled"
                             << "#FFFFFF"
                             << "#333333"
                             << "#666666"
                             << "#CCCCCC"
                             << "#E5E5E5";
    // The edge values fit half-covered rows. When enabled, half of 204 over 255 gives 229 (#E5).
    // Here a pen of #E5E5E5 would give (204 + 229) / 2 = 216 (#D8) over the sheet's border and
    // (245 + 229) / 2 = 237 (#ED) over the fill.
    QTest::newRow("disabled") << "disabled"
                              << "#F5F5F5"
                              << "#999999"
                              << "#BBBBBB"
                              << "#D8D8D8"
                              << "#EDEDED";
    // With focus only row 0 is compared. The empty last column makes face() skip row 1.
    QTest::newRow("focused") << "focused"
                             << "#FFFFFF"
                             << "#333333"
                             << "#666666"
                             << "#007ACC"
                             << "";
}

void TestRComboBox::face()
{
    QFETCH(QString, state);
    QFETCH(QString, fill);
    QFETCH(QString, text);
    QFETCH(QString, arrow);
    QFETCH(QString, row0);
    QFETCH(QString, row1);
    Window window;
    // A widget has focus only while its window is active, so both focus checks below depend on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window.top));
    RComboBox* box = window.box;
    if (state == QLatin1String("disabled"))
        box->setEnabled(false);
    if (state == QLatin1String("focused")) {
        box->setFocus();
        QVERIFY(box->hasFocus());
    } else {
        // Makes sure that the enabled and disabled rows are not measured with the focus border.
        QVERIFY(!box->hasFocus());
    }
    const QImage image = box->grab().toImage();
    const int w = kFace.width();
    const int h = kFace.height();
    // Between the text's end and the arrow.
    QVERIFY2(nearHex(image.pixelColor(w - 45, h / 2), qPrintable(fill)),
        qPrintable(hex(image.pixelColor(w - 45, h / 2))));
    // The arrow: (x-21, y-3), (x-15, y+3), (x-9, y-3) about the right edge
    // and the middle of the box inset by 1; its centroid is (x-15, y-1).
    const int x = w - 2;
    // For the 160 by 30 face x is 158 and y is 29 / 2 = 14. The arrow's corners are then (137,
    // 11), (143, 17) and (149, 11), and the sample at (143, 13) lies well inside it.
    const int y = (1 + h - 2) / 2;
    QVERIFY2(nearHex(image.pixelColor(x - 15, y - 1), qPrintable(arrow)),
        qPrintable(hex(image.pixelColor(x - 15, y - 1))));
    // Columns 6 to 45 and rows 4 to 25: inside the border and far left of the arrow, so only text
    // can be the darkest pixel.
    const QColor ink = darkest(image, QRect(6, 4, 40, h - 8));
    QVERIFY2(nearHex(ink, qPrintable(text), 2), qPrintable(hex(ink)));
    QVERIFY2(nearHex(image.pixelColor(w / 2, 0), qPrintable(row0), 2),
        qPrintable(hex(image.pixelColor(w / 2, 0))));
    if (!row1.isEmpty())
        QVERIFY2(nearHex(image.pixelColor(w / 2, 1), qPrintable(row1), 2),
            qPrintable(hex(image.pixelColor(w / 2, 1))));
}

void TestRComboBox::themeColour()
{
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.top));
    RComboBox* box = window.box;
    // A QPointer turns null when its object is deleted, which is how the test sees that the old
    // list is gone.
    QPointer<QAbstractItemView> before = box->view();
    // Kept for comparing addresses only. The object may no longer exist after the colour change,
    // so it must not be dereferenced.
    QAbstractItemDelegate* delegateBefore = before->itemDelegate();
    box->setThemeColor(Qt::red);
    QCOMPARE(box->themeColor(), QColor(Qt::red));
    const QString sheet = box->styleSheet();
    QVERIFY(sheet.contains(QStringLiteral("RComboBox:focus { border: 1px solid #ff0000; }")));
    QVERIFY(sheet.contains(QStringLiteral(
        "#ComboBoxView QScrollBar::handle:vertical:hover { background-color: #ff0000; }")));
    // The default colour must be gone from the whole sheet, not just from the two rules checked
    // above.
    QVERIFY(!sheet.contains(QStringLiteral("#007acc")));
    // A new list (the old one is gone) and a new delegate; the items stay.
    QVERIFY(!before);
    QCOMPARE(box->view()->objectName(), QStringLiteral("ComboBoxView"));
    QVERIFY(dynamic_cast<RComboBoxItemDelegate*>(box->view()->itemDelegate()));
    QVERIFY(box->view()->itemDelegate() != delegateBefore);
    // Replacing the list leaves the model alone, so both items are still there.
    QCOMPARE(box->count(), 2);
    box->setFocus();
    QVERIFY(box->hasFocus());
    QVERIFY(nearHex(box->grab().toImage().pixelColor(kFace.width() / 2, 0), "#FF0000", 2));
}

// The list sits in Qt's pop-up container, a child of the box: the box's
// sheet reaches it by its object name.
void TestRComboBox::popupListIsStyledByTheBox()
{
    Window window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.top));
    RComboBox* box = window.box;
    QWidget* up = box->view();
    // Climbs the parent chain until it meets the box. If the list were not a descendant, the loop
    // would end on null and the comparison would fail.
    while (up && up != box)
        up = up->parentWidget();
    QCOMPARE(up, box);
    showPopup(*box);
    QAbstractItemView* list = box->view();
    // Polls with the event loop running, since the pop-up need not be visible as soon as
    // showPopup() returns.
    QTRY_VERIFY(list->isVisible());
    const QImage image = list->grab().toImage();
    // Half-way down the list, column 0 is the border from the box's sheet and column 2 is already
    // the fill behind it.
    QVERIFY2(nearHex(image.pixelColor(0, image.height() / 2), "#CCCCCC"),
        qPrintable(hex(image.pixelColor(0, image.height() / 2))));
    QVERIFY2(nearHex(image.pixelColor(2, image.height() / 2), "#FFFFFF"),
        qPrintable(hex(image.pixelColor(2, image.height() / 2))));
    hidePopup(*box);
}

void TestRComboBox::popupShowsTheCurrentItem()
{
    Window window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.top));
    RComboBox* box = window.box;
    // Removes the fixture's two items, so that row 95 is also "Item 95".
    box->clear();
    box->addItems(items(100));
    box->setCurrentIndex(95);
    showPopup(*box);
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    // visualRect() answers in viewport coordinates, so it is compared with the viewport's
    // rectangle and not the list's.
    const QRect shown = list->visualRect(box->model()->index(95, 0));
    QVERIFY(list->viewport()->rect().contains(shown));
    // Row 0 must be out of sight. If all the rows fitted, the check above would pass without any
    // scrolling.
    QVERIFY(!list->viewport()->rect().intersects(list->visualRect(box->model()->index(0, 0))));
    hidePopup(*box);
}

void TestRComboBox::rowsAreTaller()
{
    RComboBox box;
    box.addItems(items(3));
    // A plain list with the same model and font differs in its delegate, so the 6 pixels come from
    // there: a standard row of 17 would become 23.
    QListView plain;
    plain.setModel(box.model());
    plain.setFont(box.view()->font());
    QCOMPARE(box.view()->sizeHintForRow(0), plain.sizeHintForRow(0) + 6);

    QStyleOptionViewItem option;
    option.initFrom(box.view());
    const QModelIndex index = box.model()->index(1, 0);
    // The same comparison on the delegates directly, which also shows that the width stays as it
    // was.
    const QSize standard = QStyledItemDelegate().sizeHint(option, index);
    QCOMPARE(RComboBoxItemDelegate().sizeHint(option, index), standard + QSize(0, 6));
}

void TestRComboBox::rowsPaintSelection()
{
    Window window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.top));
    RComboBox* box = window.box;
    // Picks row 1 so that the highlight is not simply on the first row. The pop-up opens with the
    // current item selected.
    box->setCurrentIndex(1);
    showPopup(*box);
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    // Grabs the viewport, not the list, so that the rectangles from visualRect() can be used as
    // image coordinates unchanged.
    const QImage image = list->viewport()->grab().toImage();
    const QPalette palette = list->palette();
    const QRect selected = list->visualRect(box->model()->index(1, 0));
    const QRect other = list->visualRect(box->model()->index(0, 0));
    // Five pixels in from the left is past the rounded corner, where the highlight is solid.
    const QColor inSelected = image.pixelColor(selected.left() + 5, selected.center().y());
    QVERIFY2(near(inSelected, palette.color(QPalette::Highlight)), qPrintable(hex(inSelected)));
    const QColor inOther = image.pixelColor(other.left() + 5, other.center().y());
    QVERIFY2(near(inOther, palette.color(QPalette::Base)), qPrintable(hex(inOther)));
    // The rounded cell leaves the corner of the row to the list's own base.
    const QColor corner = image.pixelColor(selected.left(), selected.top());
    // The tolerance of 30 makes this negated check stricter: the corner has to be clearly
    // different from the highlight, not off by a rounding step.
    QVERIFY2(!near(corner, palette.color(QPalette::Highlight), 30), qPrintable(hex(corner)));
    hidePopup(*box);
}

void TestRComboBox::wheel_data()
{
    // The rule behind the rows: the box selects if it has focus or if ignoreScroll is off;
    // otherwise the page scrolls.
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("ignore");
    QTest::addColumn<bool>("selects");
    QTest::newRow("unfocused: the page scrolls") << false << true << false;
    QTest::newRow("clicked into focus: the box selects") << true << true << true;
    QTest::newRow("ignore off: the box selects unfocused") << false << false << true;
}

void TestRComboBox::wheel()
{
    QFETCH(bool, focused);
    QFETCH(bool, ignore);
    QFETCH(bool, selects);
    QWidget top;
    auto* layout = new QVBoxLayout(&top);
    auto* sink = new QLineEdit;
    layout->addWidget(sink);
    auto* area = new QScrollArea;
    // The area is 120 high and the page 600, so the scroll bar has room to move and a wheel step
    // the box passes on becomes visible.
    area->setFixedSize(220, 120);
    auto* page = new QWidget;
    page->setFixedSize(200, 600);
    auto* box = new RComboBox(page);
    box->setGeometry(10, 10, 160, 30);
    box->addItems(items(10));
    // Starts in the middle of the ten items, so a step in either direction would change the index.
    box->setCurrentIndex(2);
    box->setIgnoreScroll(ignore);
    area->setWidget(page);
    layout->addWidget(area);
    top.show();
    top.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&top));
    QVERIFY(!box->hasFocus());
    if (focused) {
        // A real click gives focus the way a user does, but it also opens the pop-up. That has to
        // be closed again so that the wheel step meets the box itself.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
        QTRY_VERIFY(box->view()->isVisible());
        hidePopup(*box);
        QVERIFY(box->hasFocus());
    }
    QScrollBar* bar = area->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    // A delta of -120 is one notch downwards: a box that takes it goes from item 2 to 3. An
    // ignored wheel event travels on to the parents, where the scroll area picks it up.
    widgettest::spontaneousWheel(box, QPoint(20, 15), -120);
    if (selects) {
        QCOMPARE(box->currentIndex(), 3);
        QCOMPARE(bar->value(), 0);
    } else {
        // Just one of the two may react to a step, so each branch also checks that the other stood
        // still.
        QCOMPARE(box->currentIndex(), 2);
        QVERIFY(bar->value() > 0);
    }
}

void TestRComboBox::signalFollowsIndexChanges()
{
    RComboBox box;
    box.addItems(items(4));
    // Adding items to an empty box already selects the first. That happens before the connection
    // is made, so the 0 does not appear in seen.
    QCOMPARE(box.currentIndex(), 0);
    QList<int> seen;
    // Reads the index while the signal is being delivered, which shows that the box has already
    // been updated by then.
    connect(&box, &RComboBox::signalCurrrentChanged, &box,
        [&seen, &box] { seen << box.currentIndex(); });
    QSignalSpy changed(&box, QOverload<int>::of(&QComboBox::currentIndexChanged));
    box.setCurrentIndex(2);
    // Setting the same index again must emit nothing, so four calls give two signals.
    box.setCurrentIndex(2);
    box.setCurrentIndex(3);
    box.setCurrentIndex(3);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(seen, QList<int>({ 2, 3 }));
    // Clearing drops the index to -1, which counts as a change too.
    box.clear();
    QCOMPARE(changed.count(), 3);
    QCOMPARE(seen, QList<int>({ 2, 3, -1 }));
}

// Qt deletes the effect twice over: showPopup takes it off the list, and a
// new theme colour replaces the list that carries it. The box makes a new
// one when it needs one and never touches a deleted one (the sanitizer
// build runs this case too).
void TestRComboBox::effectSurvivesQtDeletingIt()
{
    QWidget top;
    auto* box = new RComboBox(&top);
    box->setGeometry(10, 10, 160, 30);
    box->addItems(items(5));
    top.resize(200, 100);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));

    showPopup(*box);
    QTRY_VERIFY(box->view()->isVisible());
    // showPopup() leaves the list without an effect, so the next value has to create one.
    QVERIFY(!box->view()->graphicsEffect());
    box->setAnimationValue(0.5);
    QCOMPARE(box->animationValue(), 0.5);
    // Held in a QPointer so that the deletion by the second showPopup() can be seen.
    QPointer<QGraphicsEffect> first = box->view()->graphicsEffect();
    auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(first.data());
    QVERIFY(opacity);
    QCOMPARE(opacity->opacity(), 0.5);

    // Called again while the list is still open, which deletes the effect that was just made.
    showPopup(*box);
    QVERIFY(!first);
    QVERIFY(!box->view()->graphicsEffect());
    box->setAnimationValue(0.7);
    QPointer<QGraphicsEffect> second = box->view()->graphicsEffect();
    QVERIFY(second);
    QCOMPARE(qobject_cast<QGraphicsOpacityEffect*>(second.data())->opacity(), 0.7);
    hidePopup(*box);

    box->setThemeColor(Qt::red);
    // The effect belonged to the old list and went with it when the new colour replaced that list.
    QVERIFY(!second);
    // A hidden list gets no effect, only the value.
    box->setAnimationValue(0.2);
    QVERIFY(!box->view()->graphicsEffect());
    showPopup(*box);
    QTRY_VERIFY(box->view()->isVisible());
    box->setAnimationValue(0.9);
    QPointer<QGraphicsEffect> third = box->view()->graphicsEffect();
    QVERIFY(third);
    QCOMPARE(qobject_cast<QGraphicsOpacityEffect*>(third.data())->opacity(), 0.9);
    // Destroyed with its effect live on the open list.
    delete box;
    // Deleting the box also takes it out of top's children, so top does not delete it a second
    // time.
    QVERIFY(!third);
}

void TestRComboBox::fadeAnimations()
{
    QWidget top;
    auto* box = new RComboBox(&top);
    box->setGeometry(10, 10, 160, 30);
    box->addItems(items(5));
    // Comes after the constructor has made the animations, so both of them still show 150 in the
    // loop below.
    box->setAnimationDuration(40);
    top.resize(200, 100);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    const auto animations = box->findChildren<QPropertyAnimation*>();
    QCOMPARE(animations.size(), 2);
    QPropertyAnimation* in = nullptr;
    QPropertyAnimation* out = nullptr;
    // The loop tells the two apart by their start value: the one starting at 0.0 is the fade-in
    // and the other the fade-out.
    for (QPropertyAnimation* a : animations) {
        QCOMPARE(a->targetObject(), box);
        QCOMPARE(a->propertyName(), QByteArray("animationValue"));
        // Made at construction with the duration of that time.
        QCOMPARE(a->duration(), 150);
        (a->startValue().toDouble() == 0.0 ? in : out) = a;
    }
    // If both started at 0.0, or neither did, one pointer would still be null and the test would
    // stop here.
    QVERIFY(in && out);
    QCOMPARE(in->easingCurve().type(), QEasingCurve::OutCubic);
    QCOMPARE(out->easingCurve().type(), QEasingCurve::InCubic);
    QCOMPARE(out->endValue().toDouble(), 0.0);

    // The list has to be visible, because a hidden one gets no effect and there would be no
    // opacity to read at the end.
    showPopup(*box);
    QTRY_VERIFY(box->view()->isVisible());
    // The spy is created before the start so that it cannot miss the signal. wait() runs the event
    // loop that drives the animation.
    QSignalSpy finished(out, &QAbstractAnimation::finished);
    out->start();
    QVERIFY(finished.wait());
    QCOMPARE(box->animationValue(), 0.0);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(box->view()->graphicsEffect());
    QVERIFY(effect);
    // The fade-out must leave its effect in place at full transparency, in step with
    // animationValue.
    QCOMPARE(effect->opacity(), 0.0);
    hidePopup(*box);
}

// As Q_OBJECT is used in this source file, its moc output has to be included after the class.
WIDGET_TEST_MAIN(TestRComboBox)
#include "tst_rcombobox.moc"
