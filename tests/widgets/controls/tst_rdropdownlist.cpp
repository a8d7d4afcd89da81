// RDropDownList: where its panel opens, what opens and closes it (widget
// presses here, real clicks under Xvfb), its text, images and sheet.

#include "widgets/controls/rdropdownlist.h"
#include "widgets/controls/rdropdownlistpoppanel.h"
#include "widgets/uiscale.h"
#include "widgettest.h"
#include "xdotool.h"

#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

using widgettest::near;

// Null until a content widget has been given to the list, as construction() and noPanelNoSignal()
// check.
RDropDownListPopPanel* panelOf(RDropDownList* list)
{
    return list->findChild<RDropDownListPopPanel*>();
}

// The list's own labels: icon, text, arrow (in the order they are made).
QList<QLabel*> labelsOf(RDropDownList* list)
{
    // The content is a QLabel too, but it sits inside the panel, so a search of direct children
    // leaves it out.
    return list->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

// Where the panel was moved to: its window's outer corner (the offscreen
// platform gives even a pop-up a 2 pixel frame; X11 gives it none).
QPoint placedAt(QWidget* window)
{
    // geometry() excludes the frame, while move() sets the frame's corner, so the margins are
    // taken off. This needs a window that has been shown at least once.
    const QMargins frame = window->windowHandle()->frameMargins();
    return window->geometry().topLeft() - QPoint(frame.left(), frame.top());
}

// The events go straight to the given widget, past any open pop-up. That is how a press can reach
// the list while its panel is up.
void press(QWidget* widget, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(widget, button, Qt::NoModifier, widget->rect().center());
    QTest::mouseRelease(widget, button, Qt::NoModifier, widget->rect().center());
}

// A window at a known place holding one list, and a panel content widget of
// a known size.
struct Window
{
    explicit Window(const QPoint& at = QPoint(200, 300))
    {
        auto* layout = new QVBoxLayout(&top);
        layout->addWidget(list);
        list->setFixedSize(220, 30);
        // The panel takes its size from the content, so the tests expect 180x90 from it.
        content->resize(180, 90);
        top.move(at);
        top.show();
    }
    // The content belongs to the panel once it is given to the list.
    ~Window()
    {
        // Tests that never hand the content over leave it without a parent, and it is deleted
        // here. Otherwise the panel deletes it, and doing so here as well would free it twice.
        // This body runs before top is destroyed, so the pointer is still good.
        if (!content->parent())
            delete content;
    }
    QWidget top;
    RDropDownList* list = new RDropDownList;
    QLabel* content = new QLabel(QStringLiteral("panel"));
};

} // namespace

// Each private slot is one test, run in this order, with cleanup() after each.
class TestRDropDownList : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void construction();
    void noPanelNoSignal();
    void panelOpensBelowAndCloses();
    void panelOpensAbove();
    void outsideClickClosesThePanel();
    void secondPanelReplacesTheFirst();
    void textIsTrimmedAndElided();
    void images();
    void backgroundSheet();
    void realClicks();
};

void TestRDropDownList::cleanup()
{
    qApp->setStyleSheet(QString());
}

void TestRDropDownList::construction()
{
    RDropDownList list;
    const QList<QLabel*> labels = labelsOf(&list);
    QCOMPARE(labels.size(), 3);
    // The scaled sizes are cut, not rounded: at a ratio of 1.25, 18 gives 22.5 and so 22.
    const int s18 = int(18 * DPIRatio());
    const int s15 = int(15 * DPIRatio());
    QCOMPARE(labels.at(0)->size(), QSize(s18, s18));
    QVERIFY(labels.at(0)->isHidden());
    QCOMPARE(labels.at(2)->size(), QSize(s15, s15));
    QVERIFY(!labels.at(2)->isHidden());
    // The arrow has a picture from the start, while the icon stays hidden until it is given one.
    QVERIFY(!labels.at(2)->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!panelOf(&list));
    QVERIFY(list.getText().isEmpty());
}

// Without a panel a press is silent. Passing null is no panel either, and hidePopup() must cope
// with there being none.
void TestRDropDownList::noPanelNoSignal()
{
    Window window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.top));
    QSignalSpy popups(window.list, &RDropDownList::signalPopup);
    press(window.list);
    QCOMPARE(popups.count(), 0);
    window.list->setDropDownPanel(nullptr);
    press(window.list);
    QCOMPARE(popups.count(), 0);
    QVERIFY(!panelOf(window.list));
    window.list->hidePopup();
}

void TestRDropDownList::panelOpensBelowAndCloses()
{
    Window window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.top));
    RDropDownList* list = window.list;
    list->setDropDownPanel(window.content);
    RDropDownListPopPanel* panel = panelOf(list);
    QVERIFY(panel);
    QVERIFY(panel->isWindow());
    QVERIFY(panel->windowFlags() & Qt::Popup);
    QVERIFY(!panel->isVisible());
    QCOMPARE(panel->size(), QSize(180, 90));
    // Equal limits fix the panel at the size of its content.
    QCOMPARE(panel->minimumSize(), panel->maximumSize());
    // Being a child of the panel, the content now belongs to it and is deleted with it.
    QCOMPARE(window.content->parentWidget(), panel);

    QSignalSpy popups(list, &RDropDownList::signalPopup);
    // Tried first, while the panel is closed and the count is zero.
    press(list, Qt::RightButton);
    QCOMPARE(popups.count(), 0);
    QVERIFY(!panel->isVisible());

    press(list);
    QCOMPARE(popups.count(), 1);
    QVERIFY(panel->isVisible());
    QVERIFY(panel->isShowing());
    // The panel's corner meets the list's lower left corner, 30 pixels below its top.
    QCOMPARE(placedAt(panel), list->mapToGlobal(QPoint(0, list->height())));
    QVERIFY(window.content->isVisible());

    // A press that reaches the list closes the panel, and says so too.
    press(list);
    QCOMPARE(popups.count(), 2);
    QVERIFY(!panel->isVisible());
    QVERIFY(!panel->isShowing());

    press(list);
    QCOMPARE(popups.count(), 3);
    list->hidePopup();
    QVERIFY(!panel->isVisible());
    QVERIFY(!panel->isShowing());
    // Closing from code sends no signal, unlike the press above, so the count stays at 3.
    QCOMPARE(popups.count(), 3);
}

void TestRDropDownList::panelOpensAbove()
{
    // Further down the screen than the default, which leaves ample room above the list for the 90
    // pixels of the panel.
    Window window(QPoint(200, 400));
    QVERIFY(QTest::qWaitForWindowExposed(&window.top));
    RDropDownList* list = window.list;
    list->setShowInTop(true);
    list->setDropDownPanel(window.content);
    press(list);
    RDropDownListPopPanel* panel = panelOf(list);
    QVERIFY(panel->isVisible());
    const QPoint top = list->mapToGlobal(QPoint(0, 0));
    QCOMPARE(placedAt(panel).x(), top.x());
    // The panel's lower edge touches the list's top: with the list at y 410, a panel 90 high
    // starts at 320.
    QCOMPARE(placedAt(panel).y() + panel->height(), top.y());
    list->hidePopup();
}

void TestRDropDownList::outsideClickClosesThePanel()
{
    Window window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.top));
    window.list->setDropDownPanel(window.content);
    press(window.list);
    RDropDownListPopPanel* panel = panelOf(window.list);
    QVERIFY(panel->isShowing());
    // Qt closes a pop-up on a press outside it.
    QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(-40, -40));
    QTRY_VERIFY(!panel->isVisible());
    // The list did not close this panel itself, so isShowing() has to follow the real state of the
    // window.
    QVERIFY(!panel->isShowing());
}

void TestRDropDownList::secondPanelReplacesTheFirst()
{
    Window window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.top));
    RDropDownList* list = window.list;
    list->setDropDownPanel(window.content);
    auto* second = new QLabel(QStringLiteral("second"));
    second->resize(120, 40);
    list->setDropDownPanel(second);
    RDropDownListPopPanel* panel = panelOf(list);
    QCOMPARE(panel->size(), QSize(120, 40));
    // The first content has left the layout but is still the panel's child, as checked below. It
    // is kept hidden, not deleted, and the caller may hand it over again.
    QCOMPARE(panel->layout()->count(), 1);
    QCOMPARE(panel->layout()->itemAt(0)->widget(), second);
    QCOMPARE(window.content->parentWidget(), panel);
    press(list);
    QVERIFY(second->isVisible());
    QVERIFY(!window.content->isVisible());
    // The new content has to be laid out within the smaller panel, not left where the 180x90 one
    // would have put it.
    QVERIFY(panel->rect().contains(second->geometry()));
    list->hidePopup();

    // Given back, the first shows again.
    list->setDropDownPanel(window.content);
    QCOMPARE(panel->size(), QSize(180, 90));
    press(list);
    QVERIFY(window.content->isVisible());
    QVERIFY(!second->isVisible());
    list->hidePopup();
}

void TestRDropDownList::textIsTrimmedAndElided()
{
    QWidget top;
    auto* layout = new QVBoxLayout(&top);
    auto* list = new RDropDownList;
    layout->addWidget(list);
    const QString text = QStringLiteral("A rather long name of a video project file.mp4");
    // Spaces in front and a tab behind are dropped on setting, while those inside the text stay.
    list->setText(QStringLiteral("  ") + text + QStringLiteral("\t"));
    QCOMPARE(list->getText(), text);
    top.resize(600, 40);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    QLabel* label = labelsOf(list).at(1);
    QCOMPARE(label->text(), text);

    // The field can shrink below its text, which is elided in the middle.
    QVERIFY(list->minimumSizeHint().width() < 150);
    top.resize(150, 40);
    // The list fills the window but for the layout's margins: with 9 on each side, 150 leaves 132.
    // The resize may arrive late, so this waits before looking at the text.
    QTRY_COMPARE(list->width(), 150 - 2 * top.layout()->contentsMargins().left());
    QVERIFY(label->text() != text);
    // The character is the ellipsis. The start and the file extension remain on either side of it.
    QVERIFY(label->text().contains(QChar(0x2026)));
    QVERIFY(label->text().startsWith(QLatin1Char('A')));
    QVERIFY(label->text().endsWith(QStringLiteral("mp4")));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    // Only the label is shortened. The full text is kept, which is what lets the wider window
    // below show it again.
    QCOMPARE(list->getText(), text);

    top.resize(600, 40);
    QTRY_COMPARE(label->text(), text);
}

void TestRDropDownList::images()
{
    RDropDownList list;
    const QList<QLabel*> labels = labelsOf(&list);
    list.setIcon(QStringLiteral(":/Skin/Control/folder_0.svg"));
    QVERIFY(!labels.at(0)->isHidden());
    const QPixmap icon = labels.at(0)->pixmap(Qt::ReturnByValue);
    QVERIFY(!icon.isNull());
    // The picture is scaled to fit its label rather than cut off by it.
    QVERIFY(icon.width() <= labels.at(0)->width());
    // An empty path hides the arrow's label, and a new image brings it back.
    list.setLastIcon(QString());
    QVERIFY(labels.at(2)->isHidden());
    list.setLastIcon(QStringLiteral(":/Skin/Control/flag_arrow_down_0.png"));
    QVERIFY(!labels.at(2)->isHidden());
}

void TestRDropDownList::backgroundSheet()
{
    RDropDownList list;
    list.resize(200, 30);
    const QColor colour(10, 20, 30, 128);
    list.setBackgroundColor(colour, 6);
    // The sheet writes alpha as a fraction, 128 / 255 = 0.501961. The second rule keeps the labels
    // inside from painting a background or border of their own.
    QCOMPARE(list.styleSheet(),
        QStringLiteral("RDropDownList{background-color:rgba(10,20,30,0.501961);border-radius:6px;}"
                       "QLabel,QLineEdit{border:none;background-color:transparent;}"));
    // Drawn once over the window background: a doubled translucent fill
    // would come out darker.
    const QImage image = list.grab().toImage();
    const QColor base = list.palette().color(QPalette::Window);
    // The middle of the 200x30 list, well away from the rounded corners.
    const QColor centre = image.pixelColor(100, 15);
    QVERIFY2(near(centre, widgettest::composed(base, colour), 2),
        qPrintable(centre.name() + " vs " + widgettest::composed(base, colour).name()));
    // Rounded: the corner pixel is left to the window.
    QVERIFY(near(image.pixelColor(0, 0), base, 2));
}

// Under X11 a pop-up eats the click that closes it: the second click on
// the list closes the panel without reaching the list.
void TestRDropDownList::realClicks()
{
    REQUIRE_X11();
    Window window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.top));
    RDropDownList* list = window.list;
    list->setDropDownPanel(window.content);
    RDropDownListPopPanel* panel = panelOf(list);
    QSignalSpy popups(list, &RDropDownList::signalPopup);
    // Taken once: the same screen point serves all three clicks, as the list does not move.
    const QPoint on = list->mapToGlobal(list->rect().center());

    QVERIFY(xclick(on));
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(popups.count(), 1);
    // The next click is meant for the pop-up, so its window has to be on the screen first.
    QTRY_VERIFY(panel->windowHandle() && panel->windowHandle()->isExposed());
    QCOMPARE(panel->geometry().topLeft(), list->mapToGlobal(QPoint(0, list->height())));

    QVERIFY(xclick(on));
    QTRY_VERIFY(!panel->isVisible());
    QVERIFY(!panel->isShowing());
    // An absence cannot be waited for by condition. The pause gives a late event time to arrive,
    // so that a click passed on to the list would show in the count.
    QTest::qWait(200);
    QCOMPARE(popups.count(), 1);

    // After the swallowed click the list is ready again: one more click opens the panel and brings
    // the second signal.
    QVERIFY(xclick(on));
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(popups.count(), 2);
    list->hidePopup();
}

WIDGET_TEST_MAIN(TestRDropDownList)
#include "tst_rdropdownlist.moc"
