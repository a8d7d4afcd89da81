/*
 * Checks that a page change requested through RStackedLayout takes effect once the event loop
 * runs, that repeated requests collapse into one change, and that a page deleted in between is not
 * replaced by a newer one. Each test puts a stack on a local host widget, asks for a page and then
 * lets the event loop spin before judging the outcome.
 */
#include "widgets/rstackedlayout.h"

#include "widgettest.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

class TestRStackedLayout : public QObject
{
    Q_OBJECT

private slots:
    void stackedSwitchIsDeferredAndDeduplicated();
    void stackedPageDeletedBeforeSwitch();
    void stackedCurrentPageCostsNothing();
};

void TestRStackedLayout::stackedSwitchIsDeferredAndDeduplicated()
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
    // Gives a duplicate switch time to arrive; without the wait a count of 1 could be read too
    // early.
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

void TestRStackedLayout::stackedPageDeletedBeforeSwitch()
{
    QWidget host;
    auto* stack = new RStackedLayout(&host);
    auto* first = new QLabel(QStringLiteral("1"));
    stack->addWidget(first);
    auto* doomed = new QLabel(QStringLiteral("2"));
    stack->addWidget(doomed);
    stack->setCurrentWidget(doomed);
    // The request is still pending here, since the event loop has not run since it was made.
    delete doomed;
    // A new page may be given the freed address; it is not the one asked for.
    auto* fresh = new QLabel(QStringLiteral("3"));
    stack->addWidget(fresh);
    QTest::qWait(30);
    QCOMPARE(stack->currentWidget(), first);
    stack->setCurrentWidget(fresh);
    QTRY_COMPARE(stack->currentWidget(), fresh);
}

void TestRStackedLayout::stackedCurrentPageCostsNothing()
{
    QWidget host;
    auto* stack = new RStackedLayout(&host);
    auto* first = new QLabel(QStringLiteral("1"));
    stack->addWidget(first);
    // Created after addWidget() because the first page added to an empty QStackedLayout becomes
    // current and emits currentChanged itself.
    QSignalSpy spy(stack, &QStackedLayout::currentChanged);
    stack->setCurrentWidget(first);
    QTest::qWait(20);
    QCOMPARE(spy.count(), 0);
}

WIDGET_TEST_MAIN(TestRStackedLayout)
#include "tst_rstackedlayout.moc"
