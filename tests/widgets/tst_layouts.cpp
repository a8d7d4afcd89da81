#include "widgets/rformlayout.h"
#include "widgets/rgridlayout.h"
#include "widgets/rhboxlayout.h"
#include "widgets/rvboxlayout.h"
#include "widgets/uiscale.h"

#include "widgettest.h"

#include <QLabel>

class TestLayouts : public QObject
{
    Q_OBJECT

private slots:
    void startingGeometry();
    void centringHelpers();
    void centredBothWays();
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

WIDGET_TEST_MAIN(TestLayouts)
#include "tst_layouts.moc"
