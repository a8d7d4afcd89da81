#include "widgets/rformlayout.h"
#include "widgets/rgridlayout.h"
#include "widgets/rhboxlayout.h"
#include "widgets/rhscrollarea.h"
#include "widgets/rstackedlayout.h"
#include "widgets/rvboxlayout.h"
#include "widgets/rvscrollarea.h"
#include "widgets/uiscale.h"

#include "widgettest.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>

class TestLayouts : public QObject
{
    Q_OBJECT

private slots:
    void startingGeometry();
    void centringHelpers();
    void centredBothWays();
    void stackedSwitchIsDeferredAndDeduplicated();
    void stackedPageDeletedBeforeSwitch();
    void stackedCurrentPageCostsNothing();
    void scrollAreasFollowTheirSize();
};

void TestLayouts::startingGeometry()
{
    RHBoxLayout h;
    RVBoxLayout v;
    RGridLayout g;
    RFormLayout f;
    for (QLayout* layout :
        { static_cast<QLayout*>(&h), static_cast<QLayout*>(&v), static_cast<QLayout*>(&g) }) {
        QCOMPARE(layout->contentsMargins(), QMargins());
        QCOMPARE(layout->spacing(), 0);
    }
    QCOMPARE(f.contentsMargins(), QMargins());
    const int spacing = int(5 * DPIRatio());
    QCOMPARE(f.spacing(), spacing);
    QCOMPARE(f.horizontalSpacing(), spacing);
    QCOMPARE(f.verticalSpacing(), spacing);
    g.invalidateCache();
    f.invalidateCache();
}

void TestLayouts::centringHelpers()
{
    QWidget host;
    auto* box = new RHBoxLayout(&host);
    auto* label = new QLabel(QStringLiteral("x"));
    box->add_widget_center(label);
    QCOMPARE(box->count(), 3);
    QVERIFY(box->itemAt(0)->spacerItem());
    QCOMPARE(box->itemAt(1)->widget(), label);
    QVERIFY(box->itemAt(2)->spacerItem());

    auto* inner = new QHBoxLayout;
    auto* column = new RVBoxLayout;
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
    auto* cross = qobject_cast<QHBoxLayout*>(root->itemAt(1)->layout());
    QVERIFY(cross);
    QCOMPARE(cross->contentsMargins(), QMargins());
    QCOMPARE(cross->spacing(), 0);
    QCOMPARE(cross->count(), 3);
    QCOMPARE(cross->itemAt(1)->widget(), label);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(label->geometry().center(), host.rect().center());
}

void TestLayouts::stackedSwitchIsDeferredAndDeduplicated()
{
    QWidget host;
    auto* stack = new RStackedLayout(&host);
    auto* first = new QLabel(QStringLiteral("1"));
    auto* second = new QLabel(QStringLiteral("2"));
    stack->addWidget(first);
    stack->addWidget(second);
    QSignalSpy spy(stack, &QStackedLayout::currentChanged);

    stack->setCurrentWidget(second);
    stack->setCurrentWidget(second);
    QCOMPARE(stack->currentWidget(), first); // deferred to the event loop
    QTRY_COMPARE(stack->currentWidget(), second);
    QTest::qWait(20);
    QCOMPARE(spy.count(), 1);

    // Switched away behind the layout's back: the same request is ignored
    // until the cache is invalidated.
    stack->QStackedLayout::setCurrentWidget(first);
    QCOMPARE(spy.count(), 2);
    stack->setCurrentWidget(second);
    QTest::qWait(20);
    QCOMPARE(stack->currentWidget(), first);
    stack->invalidateCache();
    stack->setCurrentWidget(second);
    QTRY_COMPARE(stack->currentWidget(), second);
}

void TestLayouts::stackedPageDeletedBeforeSwitch()
{
    QWidget host;
    auto* stack = new RStackedLayout(&host);
    auto* first = new QLabel(QStringLiteral("1"));
    stack->addWidget(first);
    auto* doomed = new QLabel(QStringLiteral("2"));
    stack->addWidget(doomed);
    stack->setCurrentWidget(doomed);
    delete doomed;
    // A new page may be given the freed address; it is not the one asked for.
    auto* fresh = new QLabel(QStringLiteral("3"));
    stack->addWidget(fresh);
    QTest::qWait(30);
    QCOMPARE(stack->currentWidget(), first);
    stack->setCurrentWidget(fresh);
    QTRY_COMPARE(stack->currentWidget(), fresh);
}

void TestLayouts::stackedCurrentPageCostsNothing()
{
    QWidget host;
    auto* stack = new RStackedLayout(&host);
    auto* first = new QLabel(QStringLiteral("1"));
    stack->addWidget(first);
    QSignalSpy spy(stack, &QStackedLayout::currentChanged);
    stack->setCurrentWidget(first);
    QTest::qWait(20);
    QCOMPARE(spy.count(), 0);
}

void TestLayouts::scrollAreasFollowTheirSize()
{
    RVScrollArea vertical;
    QCOMPARE(vertical.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    auto* tall = new QWidget;
    tall->resize(500, 900);
    vertical.setWidget(tall);
    vertical.resize(240, 200);
    vertical.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vertical));
    // The resize that reaches the area last is its viewport's.
    QCOMPARE(tall->maximumWidth(), vertical.viewport()->width());
    QVERIFY(tall->maximumWidth() <= 240);
    QVERIFY(vertical.testAttribute(Qt::WA_StyledBackground));

    RHScrollArea horizontal;
    QCOMPARE(horizontal.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    auto* wide = new QWidget;
    wide->resize(900, 500);
    horizontal.setWidget(wide);
    horizontal.resize(300, 120);
    horizontal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&horizontal));
    QCOMPARE(wide->maximumHeight(), horizontal.viewport()->height());
    QVERIFY(wide->maximumHeight() <= 120);

    RVScrollArea empty;
    empty.resize(100, 100);
    empty.show();
    QVERIFY(QTest::qWaitForWindowExposed(&empty));
}

WIDGET_TEST_MAIN(TestLayouts)
#include "tst_layouts.moc"
