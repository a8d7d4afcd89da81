/*
 * Exercises RPanel as a container whose layout kind decides which add operations work. A generated
 * table crosses the operations with the kinds and checks placement, warning text and what the
 * panel records for later cleaning. The other tests follow recorded widgets through cleaning and
 * destruction, then cover labels, rules, stacked pages, scroll areas, borders and centring.
 * Widgets are deleted through posted events, so those tests hold QPointers and look at them both
 * before and after flushing the deletions.
 */
#include "widgets/rpanel.h"
#include "widgets/rstackedlayout.h"

#include "logcapture.h"
#include "widgettest.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

namespace {

// The panel's inner layout: the one item of the root layout, or the layout
// in the middle of a centring row.
QLayout* innerLayout(RPanel& panel)
{
    // Null means the panel has no root layout. Otherwise the root must hold at least one item, as
    // item 0 is read unchecked. For a centred panel item 0 is a stretch, so
    // orientationConstructor() walks down to the inner layout itself.
    QLayout* root = panel.layout();
    return root ? root->itemAt(0)->layout() : nullptr;
}

void flushDeletions()
{
    // deleteLater() only posts an event. Asking for this event type by name delivers it now, for
    // all receivers, without waiting for an event loop to take over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestRPanel : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void addMatrix_data();
    void addMatrix();
    void textLabels();
    void refusedWidgetStillCleaned();
    void cleanWidgetEmptiesTheBox();
    void deadWidgetsAreSkipped();
    void noLayoutPanelDeletesWhatItRecorded();
    void lines_data();
    void lines();
    void stackedPages();
    void scrollWidgetRecordsTheArea();
    void borderStretchAndEnable();
    void orientationConstructor();
};

// Flushing here keeps widgets scheduled for deletion by one test from dying in the middle of the
// next.
void TestRPanel::cleanup()
{
    widgettest::restoreDarkTheme();
    flushDeletions();
}

void TestRPanel::addMatrix_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("recorded");

    // One add operation and what is expected of it across the layout kinds.
    struct Operation
    {
        const char* name;
        // The kinds whose layout takes the item; for the others it must not be placed.
        QList<int> serves;
        const char* warning;
        // True if the panel lists a widget in getSubWidgets() afterwards. This holds whether or
        // not the widget was placed.
        bool records;
        // Tells whether the operation also warns on kind 16, which has no layout at all; where it
        // is false, the call stays silent there.
        bool warnsWithoutLayout;
    };
    // The same warning text serves several operations: addText and addScrollWidget are expected to
    // report under addWidget's name, and addRow under one name for both of its overloads.
    const QList<Operation> operations {
        { "addWidget", { 1, 2, 4, 5 }, "RPanel::addWidget can not support for this layout:", true,
            false },
        { "addText", { 1, 2, 4, 5 }, "RPanel::addWidget can not support for this layout:", true,
            false },
        { "addScrollWidget", { 1, 2, 4, 5 },
            "RPanel::addWidget can not support for this layout:", true, false },
        { "addFormWidget", { 4 }, "RPanel::addFormWidget can not support for this layout:", true,
            true },
        { "addFormWidgetUntitled", { 4 },
            "RPanel::addFormWidget can not support for this layout:", true, true },
        { "addGridWidget", { 3 }, "RPanel::addGridWidget can not support for this layout:", true,
            true },
        { "addFormLayout", { 4 }, "RPanel::addFormLayout can not support for this layout:", false,
            true },
        { "addRow", { 4 }, "RPanel::addRow can not support for this layout:", false, true },
        { "addRowLayout", { 4 }, "RPanel::addRow can not support for this layout:", false, true },
        { "addGridLayout", { 3 }, "RPanel::addGridLayout can not support for this layout:", false,
            true },
        { "addLayout", { 1, 2 }, "RPanel::addLayout,not supported by:", false, true },
        { "addSpacing", { 1, 2 }, "RPanel::addSpacing,not supported by:", false, true },
        { "addStretch", { 1, 2 }, "RPanel::addStretch,not supported by:", false, true },
    };
    for (const Operation& op : operations) {
        // Thirteen operations times six kinds make 78 rows. A new operation needs an entry in the
        // table and a branch in addMatrix(), where an unmatched name fails the test.
        for (int kind : { 1, 2, 3, 4, 5, 16 }) {
            const bool placed = op.serves.contains(kind);
            // Three cases: addWidget on kind 3 warns with "... layout: 3" and still records the
            // widget; addWidget on kind 16 records it without a warning; addRow on kind 16 warns
            // and records nothing.
            const bool warns = !placed && (kind != 16 || op.warnsWithoutLayout);
            const QString warning = warns
                ? QStringLiteral("%1 %2").arg(QLatin1String(op.warning)).arg(kind)
                : QString();
            QTest::addRow("%s kind %d", op.name, kind) << QString::fromLatin1(op.name) << kind
                                                       << placed << warning << (op.records ? 1 : 0);
        }
    }
}

void TestRPanel::addMatrix()
{
    QFETCH(QString, operation);
    QFETCH(int, kind);
    QFETCH(bool, placed);
    QFETCH(QString, warning);
    QFETCH(int, recorded);

    RPanel panel(static_cast<PanelOrientation>(kind));
    QLayout* inner = innerLayout(panel);
    // Kind 16 is the one kind in the table without an inner layout; the counts below then stay 0
    // and placed must be false.
    QCOMPARE(inner == nullptr, kind == 16);
    const int before = inner ? inner->count() : 0;
    // Parented to the panel from the start, so the label is freed with it even if the operation
    // under test does not use it.
    auto* widget = new QLabel(QStringLiteral("w"), &panel);
    // Has no parent yet; an operation that accepts the layout gives it one, which the end of the
    // test relies on.
    auto* layout = new QHBoxLayout;

    // Created only now, so that messages from building the panel stay out of the comparison.
    LogCapture log;
    if (operation == QLatin1String("addWidget"))
        panel.addWidget(widget);
    else if (operation == QLatin1String("addText"))
        panel.addText(QStringLiteral("text"));
    else if (operation == QLatin1String("addScrollWidget"))
        panel.addScrollWidget(widget);
    else if (operation == QLatin1String("addFormWidget"))
        panel.addFormWidget(QStringLiteral("title"), widget);
    else if (operation == QLatin1String("addFormWidgetUntitled"))
        panel.addFormWidget(widget);
    else if (operation == QLatin1String("addGridWidget"))
        panel.addGridWidget(widget, 0, 0);
    else if (operation == QLatin1String("addFormLayout"))
        panel.addFormLayout(QStringLiteral("title"), layout);
    else if (operation == QLatin1String("addRow"))
        panel.addRow(QStringLiteral("title"), widget);
    else if (operation == QLatin1String("addRowLayout"))
        panel.addRow(QStringLiteral("title"), layout);
    else if (operation == QLatin1String("addGridLayout"))
        panel.addGridLayout(layout, 0, 0);
    else if (operation == QLatin1String("addLayout"))
        panel.addLayout(layout);
    else if (operation == QLatin1String("addSpacing"))
        panel.addSpacing(4);
    else if (operation == QLatin1String("addStretch"))
        panel.addStretch(1);
    else
        QFAIL("unknown operation");

    const QStringList warnings = log.messages(QtWarningMsg);
    // The whole list is compared, so a second warning fails the test just as a missing or reworded
    // one does.
    QCOMPARE(warnings, warning.isEmpty() ? QStringList() : QStringList { warning });
    const int after = inner ? inner->count() : 0;
    // Only growth is checked, not an exact number, because a single call may add two items, as a
    // titled form row does with its label and field.
    QCOMPARE(after > before, placed);
    QCOMPARE(panel.getSubWidgets().size(), recorded);
    // A layout that was taken belongs to its new parent and is freed there; one that was refused
    // is still the test's to delete.
    if (!layout->parent())
        delete layout;
}

void TestRPanel::textLabels()
{
    RPanel panel(Horizontal);
    // An invalid colour means no style sheet, so the label keeps the colour it inherits.
    QLabel* plain = panel.addText(QStringLiteral("plain"), QColor());
    QCOMPARE(plain->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QVERIFY(plain->styleSheet().isEmpty());
    // Without an id the property is not set at all, so the label cannot be found through
    // getTextLabel().
    QVERIFY(!plain->property("l_id").isValid());
    QCOMPARE(plain->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(plain->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(panel.getTextLabel(QString()), nullptr);

    QLabel* title = panel.addText(
        QStringLiteral("Title"), QColor(255, 0, 0), QStringLiteral("title"), Qt::AlignLeft);
    QCOMPARE(title->styleSheet(), QStringLiteral("QLabel{color:#ff0000;}"));
    // Vertical centring is added to whatever alignment is passed: AlignLeft comes back as
    // AlignLeft | AlignVCenter.
    QCOMPARE(title->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(panel.getTextLabel(QStringLiteral("title")), title);
    QCOMPARE(panel.getTextLabel(QStringLiteral("other")), nullptr);
    QCOMPARE(title->parentWidget(), &panel);
}

void TestRPanel::refusedWidgetStillCleaned()
{
    RPanel panel(Grid);
    QPointer<QLabel> label = new QLabel(QStringLiteral("x"), &panel);
    // Must precede the call that warns. QtTest fails the test if the announced message does not
    // arrive, so this checks the warning as well as silencing it.
    QTest::ignoreMessage(QtWarningMsg, "RPanel::addWidget can not support for this layout: 3");
    panel.addWidget(label);
    QCOMPARE(panel.getSubWidgets(), QList<QWidget*> { label.data() });
    // A child that has not been shown already counts as hidden. Showing the panel shows the label
    // too, so the isHidden() check below proves that cleanWidget() hid it.
    panel.show();
    panel.cleanWidget();
    // Cleaning hides the widget and forgets it at once, while the object lives on until the
    // deferred deletion is delivered.
    QVERIFY(label && label->isHidden());
    QVERIFY(panel.getSubWidgets().isEmpty());
    flushDeletions();
    QVERIFY(label.isNull());
}

void TestRPanel::cleanWidgetEmptiesTheBox()
{
    RPanel panel(Vertical);
    QPointer<QLabel> a = new QLabel(QStringLiteral("a"));
    QPointer<QLabel> b = new QLabel(QStringLiteral("b"));
    panel.addWidget(a);
    panel.addWidget(b);
    auto* box = qobject_cast<QBoxLayout*>(innerLayout(panel));
    QCOMPARE(box->count(), 2);
    // The items leave the box at once, although the widgets themselves are still alive until the
    // flush.
    panel.cleanWidget();
    QCOMPARE(box->count(), 0);
    QVERIFY(a && b); // deferred
    flushDeletions();
    QVERIFY(a.isNull() && b.isNull());
    // The panel takes new widgets after cleaning.
    auto* c = new QLabel(QStringLiteral("c"));
    panel.addWidget(c);
    QCOMPARE(box->indexOf(c), 0);
}

void TestRPanel::deadWidgetsAreSkipped()
{
    RPanel panel(Horizontal);
    auto* a = new QLabel(QStringLiteral("a"));
    QPointer<QLabel> b = new QLabel(QStringLiteral("b"));
    panel.addWidget(a);
    panel.addWidget(b);
    // Deleted behind the panel's back. The list must drop the entry, or cleanWidget() would work
    // on a dangling pointer.
    delete a;
    QCOMPARE(panel.getSubWidgets(), QList<QWidget*> { b.data() });
    panel.cleanWidget();
    flushDeletions();
    QVERIFY(b.isNull());
}

void TestRPanel::noLayoutPanelDeletesWhatItRecorded()
{
    auto* panel = new RPanel(NoLayout);
    QCOMPARE(panel->layout(), nullptr);
    // Has no parent, so destroying the panel would not delete it as a child; only the panel's own
    // record leads to it.
    QPointer<QWidget> unparented = new QWidget;
    panel->addWidget(unparented);
    QCOMPARE(unparented->parent(), nullptr); // not placed, not parented
    delete panel;
    // The panel only schedules the deletion, so the widget outlives the panel until events are
    // flushed.
    QVERIFY(unparented);
    flushDeletions();
    QVERIFY(unparented.isNull());
}

void TestRPanel::lines_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QSize>("fixed");
    // The orientation is that of the layout the line goes into, not of the line: Qt::Vertical
    // gives a horizontal rule, drawn as a top border with height 2. Alpha is written as a
    // fraction, 128 / 255 = 0.501961, and full opacity as 1. A -1 in the size marks the dimension
    // that is not checked.
    QTest::newRow("horizontal rule, alpha 128")
        << int(Qt::Vertical) << QColor(255, 0, 0, 128)
        << "QWidget{border-top:1px solid rgba(255,0,0,0.501961);}" << QSize(-1, 2);
    QTest::newRow("vertical rule, opaque")
        << int(Qt::Horizontal) << QColor(1, 2, 3) << "QWidget{border-left:1px solid rgba(1,2,3,1);}"
        << QSize(2, -1);
}

void TestRPanel::lines()
{
    QFETCH(int, orientation);
    QFETCH(QColor, color);
    QFETCH(QString, sheet);
    QFETCH(QSize, fixed);
    QWidget parent;
    QWidget* line = RPanel::CreateLine(Qt::Orientation(orientation), color, &parent);
    QCOMPARE(line->parentWidget(), &parent);
    QCOMPARE(line->styleSheet(), sheet);
    // Only the thickness is limited; a positive height marks the horizontal rule, and otherwise
    // the width is compared.
    if (fixed.height() > 0)
        QCOMPARE(line->maximumHeight(), fixed.height());
    else
        QCOMPARE(line->maximumWidth(), fixed.width());
}

void TestRPanel::stackedPages()
{
    RPanel panel(Stacked);
    auto* first = new QLabel(QStringLiteral("1"));
    auto* second = new QLabel(QStringLiteral("2"));
    panel.addWidget(first);
    panel.addWidget(second);
    // The page added first is current without being selected.
    QCOMPARE(panel.getCurrentWidget(), first);
    panel.setCurrentWidget(second);
    // The change does not take effect inside the call: the first page is still current right after
    // it, and QTRY_COMPARE waits for the switch while events run.
    QCOMPARE(panel.getCurrentWidget(), first);
    QTRY_COMPARE(panel.getCurrentWidget(), second);

    RPanel box(Horizontal);
    // Each ignoreMessage() covers one message, so it is needed once per call. The getter is
    // expected to warn under the setter's name, and it returns null.
    QTest::ignoreMessage(QtWarningMsg, "RPanel::setCurrentWidget,not supported by: 1");
    QCOMPARE(box.getCurrentWidget(), nullptr);
    QTest::ignoreMessage(QtWarningMsg, "RPanel::setCurrentWidget,not supported by: 1");
    box.setCurrentWidget(first);
}

void TestRPanel::scrollWidgetRecordsTheArea()
{
    RPanel panel(Vertical);
    auto* content = new QLabel(QStringLiteral("content"));
    panel.addScrollWidget(content, QColor(0, 128, 0));
    const QList<QWidget*> recorded = panel.getSubWidgets();
    QCOMPARE(recorded.size(), 1);
    // The record holds the scroll area made by the panel, not the content passed in. The area owns
    // its content, so deleting the area deletes both.
    auto* area = qobject_cast<QScrollArea*>(recorded.first());
    QVERIFY(area);
    QCOMPARE(area->parentWidget(), &panel);
    QCOMPARE(area->widget(), content);
    QVERIFY(area->widgetResizable());
    QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(area->styleSheet(), QStringLiteral("QScrollArea{background-color:#008000;}"));

    // As with text labels, an invalid colour leaves the style sheet empty.
    panel.addScrollWidget(new QLabel, QColor());
    auto* plain = qobject_cast<QScrollArea*>(panel.getSubWidgets().last());
    QVERIFY(plain->styleSheet().isEmpty());
}

void TestRPanel::borderStretchAndEnable()
{
    RPanel panel(Horizontal);
    panel.resize(40, 30);
    panel.setBackgroundColor(Qt::white, false);
    panel.setPanelBorder(3, 0, QColor(Qt::blue));
    // The border width becomes the margin of the inner layout, which keeps children off the
    // border.
    QCOMPARE(innerLayout(panel)->contentsMargins(), QMargins(3, 3, 3, 3));
    panel.show();
    // In the 40 by 30 panel, y = 1 lies inside the 3 pixel border at the top, and (20, 15) is well
    // inside the background.
    QCOMPARE(widgettest::pixelAt(&panel, QPoint(20, 1)), QColor(Qt::blue));
    QCOMPARE(widgettest::pixelAt(&panel, QPoint(20, 15)), QColor(Qt::white));

    panel.addWidget(new QLabel(QStringLiteral("a")));
    panel.addWidget(new QLabel(QStringLiteral("b")));
    // The stretch goes to the item at index 1, the second label, so both labels must be in the
    // layout before the call.
    panel.setStrech(1, 4);
    QCOMPARE(qobject_cast<QBoxLayout*>(innerLayout(panel))->stretch(1), 4);

    panel.setEnabled(false);
    // Disabling moves the panel to state 3. The lines below show that it still accepts new widgets
    // in this state and after its layout cache was invalidated.
    QCOMPARE(panel.getState(), 3);
    QVERIFY(panel.acceptDrops());
    QVERIFY(!panel.hasMouseTracking());
    panel.invalidateLayoutCache();
    panel.addWidget(new QLabel(QStringLiteral("c")));
    QCOMPARE(innerLayout(panel)->count(), 3);
}

void TestRPanel::orientationConstructor()
{
    RPanel centred(Qt::Vertical, nullptr, true);
    QLayout* root = centred.layout();
    QVERIFY(root);
    QCOMPARE(root->count(), 3); // stretch, centring row, stretch
    // Two nested rows of stretch, item, stretch centre the content, so the box that takes widgets
    // is item 1 of item 1.
    QLayout* row = root->itemAt(1)->layout();
    auto* inner = qobject_cast<QBoxLayout*>(row->itemAt(1)->layout());
    QVERIFY(inner);
    QCOMPARE(inner->direction(), QBoxLayout::TopToBottom);
    auto* label = new QLabel(QStringLiteral("x"));
    centred.addWidget(label);
    // Index 0 in the inner box shows that added widgets go there and not into the centring rows,
    // where they would upset the balance of the stretches.
    QCOMPARE(inner->indexOf(label), 0);
}

WIDGET_TEST_MAIN(TestRPanel)
#include "tst_rpanel.moc"
