/*
 * Checks four layout classes against real widget geometry: where two children land, that dropping
 * a cached layout moves nothing, and what the centring helpers build. The geometry test is
 * table-driven, its data slot naming the layout kind and expected gap. Each test builds its
 * widgets on its own stack hosts, so layouts and labels die with the host and no state passes
 * between tests. Tests that compare positions show the host and wait for exposure first, since
 * geometry read earlier may not be settled.
 */
#include "widgets/rformlayout.h"
#include "widgets/rgridlayout.h"
#include "widgets/rhboxlayout.h"
#include "widgets/rvboxlayout.h"
#include "widgets/uiscale.h"

#include "widgettest.h"

#include <QLabel>

// The class is declared in a .cpp, so the generated .moc must be included after it; without that
// include the Q_OBJECT members would not link.
class TestLayouts : public QObject
{
    Q_OBJECT

private slots:
    void startingGeometry_data();
    void startingGeometry();
    void invalidatingTheCacheKeepsTheLayout();
    void centringHelpers();
    void centredBothWays();
};

void TestLayouts::startingGeometry_data()
{
    // The column order must match the streamed values below, and the names must match the QFETCH
    // variables.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("spacing");
    QTest::newRow("horizontal box") << "h" << 0;
    QTest::newRow("vertical box") << "v" << 0;
    QTest::newRow("grid") << "grid" << 0;
    // Forms keep a scaled gap between label and field, and between rows.
    QTest::newRow("form") << "form" << int(5 * DPIRatio());
}

void TestLayouts::startingGeometry()
{
    QFETCH(QString, kind);
    QFETCH(int, spacing);
    QWidget host;
    QLayout* layout = nullptr;
    if (kind == QLatin1String("h"))
        layout = new RHBoxLayout(&host);
    else if (kind == QLatin1String("v"))
        layout = new RVBoxLayout(&host);
    else if (kind == QLatin1String("grid"))
        layout = new RGridLayout(&host);
    else
        layout = new RFormLayout(&host);
    QCOMPARE(layout->contentsMargins(), QMargins());
    // A form layout reports -1 here when its horizontal and vertical gaps differ, so this also
    // requires the two to agree. The form's expected value is truncated: a DPI ratio of 1.5 gives
    // int(7.5), that is 7.
    QCOMPARE(layout->spacing(), spacing);
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        QCOMPARE(form->horizontalSpacing(), spacing);
        QCOMPARE(form->verticalSpacing(), spacing);
    }
    // Two fixed-size children touch (or keep the form's gap) at the origin.
    auto* first = new QLabel(QStringLiteral("a"));
    auto* second = new QLabel(QStringLiteral("b"));
    // Fixed sizes keep the expected positions independent of font and style. With a form gap of 5,
    // the second child starts at x = 40 + 5 = 45.
    first->setFixedSize(40, 20);
    second->setFixedSize(40, 20);
    if (auto* form = qobject_cast<QFormLayout*>(layout))
        form->addRow(first, second);
    else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        grid->addWidget(first, 0, 0);
        grid->addWidget(second, 0, 1);
    } else {
        layout->addWidget(first);
        layout->addWidget(second);
    }
    // Sizing the host to the hint leaves no surplus space for the layout to share out, which would
    // shift the second child.
    host.resize(layout->sizeHint());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(first->pos(), QPoint(0, 0));
    // Only the vertical box stacks its children, so the offset is one height down; the other three
    // kinds place them side by side.
    const QPoint expected
        = kind == QLatin1String("v") ? QPoint(0, 20 + spacing) : QPoint(40 + spacing, 0);
    QCOMPARE(second->pos(), expected);
}

// The grid's and the form's cache switch changes nothing a user can see:
// the items stay where they are.
void TestLayouts::invalidatingTheCacheKeepsTheLayout()
{
    QWidget gridHost;
    auto* grid = new RGridLayout(&gridHost);
    QWidget formHost;
    auto* form = new RFormLayout(&formHost);
    // The three grid cells are (0,0), (0,1) and (1,0), so both a second column and a second row
    // take part.
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::number(i)), i / 2, i % 2);
        form->addRow(QString::number(i), new QLabel(QStringLiteral("field")));
    }
    for (QWidget* host : { &gridHost, &formHost }) {
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host));
    }
    // Collects rectangles in item order. The form counts labels and fields separately, so its
    // three rows give six rectangles.
    const auto geometries = [](QLayout* layout) {
        QList<QRect> rects;
        for (int i = 0; i < layout->count(); ++i)
            rects << layout->itemAt(i)->geometry();
        return rects;
    };
    const QList<QRect> gridBefore = geometries(grid);
    const QList<QRect> formBefore = geometries(form);
    grid->invalidateCache();
    form->invalidateCache();
    QCOMPARE(grid->count(), 3);
    QCOMPARE(form->rowCount(), 3);
    // Lets a layout request posted by the invalidation run before the comparison; otherwise the
    // old rectangles could match without a new layout pass.
    QCoreApplication::processEvents();
    QCOMPARE(geometries(grid), gridBefore);
    QCOMPARE(geometries(form), formBefore);
}

void TestLayouts::centringHelpers()
{
    QWidget host;
    auto* box = new RHBoxLayout(&host);
    auto* label = new QLabel(QStringLiteral("x"));
    // The helper adds three items, a spacer on each side of the label, so the label is item 1 and
    // not item 0.
    box->add_widget_center(label);
    QCOMPARE(box->count(), 3);
    QVERIFY(box->itemAt(0)->spacerItem());
    QCOMPARE(box->itemAt(1)->widget(), label);
    QVERIFY(box->itemAt(2)->spacerItem());

    auto* inner = new QHBoxLayout;
    auto* column = new RVBoxLayout;
    // The column joins the host's layout tree before it is used, so it and the inner layout it
    // takes are freed with the host.
    box->addLayout(column);
    column->add_layout_center(inner);
    QCOMPARE(column->count(), 3);
    QCOMPARE(column->itemAt(1)->layout(), inner);
}

void TestLayouts::centredBothWays()
{
    QWidget host;
    host.resize(300, 200);
    auto* root = new RVBoxLayout(&host);
    auto* label = new QLabel(QStringLiteral("centre"));
    label->setFixedSize(60, 20);
    root->add_widget_center_vh(label);
    QCOMPARE(root->count(), 3);
    // The label sits two levels deep: the root holds spacer, row, spacer, and the row holds
    // spacer, label, spacer. QVERIFY leaves the test on a failed cast, before the pointer is used.
    auto* cross = qobject_cast<QHBoxLayout*>(root->itemAt(1)->layout());
    QVERIFY(cross);
    QCOMPARE(cross->contentsMargins(), QMargins());
    QCOMPARE(cross->spacing(), 0);
    QCOMPARE(cross->count(), 3);
    QCOMPARE(cross->itemAt(1)->widget(), label);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // In a 300 by 200 host the 60 by 20 label lands at (120, 90). QRect::center() rounds down,
    // giving (149, 99) for both rectangles; an odd label size could put them one pixel apart.
    QCOMPARE(label->geometry().center(), host.rect().center());
}

WIDGET_TEST_MAIN(TestLayouts)
#include "tst_layouts.moc"
