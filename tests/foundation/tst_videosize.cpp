#include "foundation/videosize.h"

#include <QtTest>

class TestVideoSize : public QObject
{
    Q_OBJECT

private slots:
    void estimates_data();
    void estimates();
};

void TestVideoSize::estimates_data()
{
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QSize>("frame");
    // Worked out step by step in single precision, as the estimate computes:
    // (rate * s / 8 * video factor * frame factor + b * s / 8 * audio factor
    // * a) * 1000 * 1.04, the frame factor (pixels / 1920x1080)^0.8 above full
    // HD, the video factors smaller there.
    QTest::addColumn<double>("expected");
    QTest::newRow("full hd") << qint64(60000) << "h264"
                             << "aac" << 1000 << 2 << 64 << QSize(1920, 1080) << 5747040.0;
    QTest::newRow("4k h264") << qint64(90500) << "libx264"
                             << "mp3" << 8000 << 2 << 192 << QSize(3840, 2160) << 172641600.0;
    QTest::newRow("4k hevc") << qint64(12345) << "HEVC_265"
                             << "opus" << 6000 << 1 << 96 << QSize(3840, 2160) << 12482771.0;
    QTest::newRow("small vp9") << qint64(7000) << "VP9"
                               << "pcm_s16le" << 500 << 2 << 1411 << QSize(640, 360) << 12867905.0;
    QTest::newRow("4k vp9") << qint64(7000) << "vp9"
                            << "aac" << 500 << 2 << 128 << QSize(3840, 2160) << 807358.1875;
    QTest::newRow("xvid") << qint64(1000) << "xvid"
                          << "aac" << 900 << 2 << 128 << QSize(720, 576) << 36348.0;
    QTest::newRow("vp8") << qint64(1000) << "vp8"
                         << "opus" << 900 << 2 << 128 << QSize(1280, 720) << 50440.0;
    QTest::newRow("unknown codecs")
        << qint64(33333) << "mpeg2video"
        << "flac" << 3000 << 2 << 900 << QSize(1920, 1080) << 20799792.0;
    // Without a usable frame size the frame factor is 1.
    QTest::newRow("no frame size") << qint64(60000) << "h264"
                                   << "aac" << 1000 << 2 << 64 << QSize() << 5747040.0;
    QTest::newRow("zero width") << qint64(60000) << "h264"
                                << "aac" << 1000 << 2 << 64 << QSize(0, 1080) << 5747040.0;
}

void TestVideoSize::estimates()
{
    QFETCH(qint64, durationMs);
    QFETCH(QString, video);
    QFETCH(QString, audio);
    QFETCH(int, rate);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QSize, frame);
    QFETCH(double, expected);
    const double actual = CalVideoSize(durationMs, video, audio, rate, a, b, frame);
    // Single-precision steps: one or two units in the last place apart at most.
    QVERIFY2(qAbs(actual - expected) <= qAbs(expected) * 3e-7,
        qPrintable(QString("%1 vs %2").arg(actual, 0, 'f').arg(expected, 0, 'f')));
}

QTEST_GUILESS_MAIN(TestVideoSize)
#include "tst_videosize.moc"
