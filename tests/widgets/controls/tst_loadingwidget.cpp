// RLoadingWidget: the animation it plays, fitted to its size, started,
// stopped and released.

#include "widgets/controls/rloadingwidget.h"
#include "widgets/uiscale.h"
#include "widgettest.h"

#include <QMovie>
#include <QPointer>

// Checks the widget mainly through the QMovie it hands out: source, speed, scaled size, state and
// frame number. The first show matters for the size, as the movie is fitted only from then on. The
// last test follows the movie past the widget's own end.
class TestLoadingWidget : public QObject
{
    Q_OBJECT

private slots:
    void playsTheLibraryAnimation();
    void fittedFromTheFirstShow();
    void startAndStop();
    void stepsFrameByFrame();
    void movieReleasedWithTheWidget();
};

void TestLoadingWidget::playsTheLibraryAnimation()
{
    RLoadingWidget widget;
    QMovie* movie = widget.movie();
    QVERIFY(movie);
    QCOMPARE(movie->fileName(), QStringLiteral(":/Skin/loading_circle.gif"));
    QVERIFY(movie->isValid());
    QVERIFY(movie->frameCount() > 1);
    QCOMPARE(movie->speed(), 120);
    QVERIFY(widget.hasScaledContents());
}

void TestLoadingWidget::fittedFromTheFirstShow()
{
    RLoadingWidget widget;
    widget.resize(60, 40);
    // A resize before the first show leaves the movie's scaled size unset, which is the invalid
    // QSize().
    QCOMPARE(widget.movie()->scaledSize(), QSize());
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const double margin = 2 * DPIRatio();
    // The margin comes off as a double and the result is cut to int: at ratio 0.96, 60 - 1.92 =
    // 58.08 gives 58.
    QCOMPARE(widget.movie()->scaledSize(), QSize(int(60 - margin), int(40 - margin)));
    widget.resize(81, 33);
    QCOMPARE(widget.movie()->scaledSize(), QSize(int(81 - margin), int(33 - margin)));
}

void TestLoadingWidget::startAndStop()
{
    QWidget host;
    host.resize(100, 100);
    auto* widget = new RLoadingWidget(&host);
    widget->resize(48, 48);
    // An explicit hide keeps the child hidden when its host is shown, so only start() can make it
    // visible.
    widget->hide();
    host.show();
    widget->start();
    QVERIFY(widget->isVisible());
    QCOMPARE(widget->movie()->state(), QMovie::Running);
    // Frames advance on a timer, so this has to let the event loop run.
    QTRY_VERIFY(widget->movie()->currentFrameNumber() > 0);

    // Stopped without hiding: the frame stays on show.
    widget->stop(false);
    QVERIFY(widget->isVisible());
    QCOMPARE(widget->movie()->state(), QMovie::NotRunning);
    QVERIFY(!widget->movie()->currentPixmap().isNull());

    widget->start();
    widget->stop(true);
    QVERIFY(!widget->isVisible());
    QCOMPARE(widget->movie()->state(), QMovie::NotRunning);
}

void TestLoadingWidget::stepsFrameByFrame()
{
    RLoadingWidget widget;
    QMovie* movie = widget.movie();
    // Gives the steps a known start: frame 0 here, then 1 and 2.
    movie->jumpToFrame(0);
    widget.change_gif_image();
    QCOMPARE(movie->currentFrameNumber(), 1);
    widget.change_gif_image();
    QCOMPARE(movie->currentFrameNumber(), 2);
}

void TestLoadingWidget::movieReleasedWithTheWidget()
{
    auto* widget = new RLoadingWidget;
    QPointer<QMovie> movie = widget->movie();
    // With a parent the movie would die inside the widget's destructor, before the check that it
    // outlives it.
    QVERIFY(!movie->parent());
    delete widget;
    QVERIFY(movie);
    // Deferred deletes wait for an event loop; none runs here, so they are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!movie);
}

WIDGET_TEST_MAIN(TestLoadingWidget)
#include "tst_loadingwidget.moc"
