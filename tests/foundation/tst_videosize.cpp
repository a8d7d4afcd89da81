#include "foundation/videosize.h"

#include "childprogram.h"

#include <QtTest>

class TestVideoSize : public QObject
{
    Q_OBJECT

private slots:
    void fullHdH264Aac();
    void againstModel_data();
    void againstModel();
};

void TestVideoSize::fullHdH264Aac()
{
    const double size = CalVideoSize(60000, "h264", "aac", 1000, 2, 64, QSize(1920, 1080));
    QVERIFY2(qAbs(size - 5747040.0) < 5747040.0 * 1e-6, qPrintable(QString::number(size, 'f')));
}

void TestVideoSize::againstModel_data()
{
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QSize>("frame");
    QTest::newRow("full hd") << qint64(60000) << "h264"
                             << "aac" << 1000 << 2 << 64 << QSize(1920, 1080);
    QTest::newRow("4k h264") << qint64(90500) << "libx264"
                             << "mp3" << 8000 << 2 << 192 << QSize(3840, 2160);
    QTest::newRow("4k hevc") << qint64(12345) << "HEVC_265"
                             << "opus" << 6000 << 1 << 96 << QSize(3840, 2160);
    QTest::newRow("small vp9") << qint64(7000) << "VP9"
                               << "pcm_s16le" << 500 << 2 << 1411 << QSize(640, 360);
    QTest::newRow("4k vp9") << qint64(7000) << "vp9"
                            << "aac" << 500 << 2 << 128 << QSize(3840, 2160);
    QTest::newRow("xvid") << qint64(1000) << "xvid"
                          << "aac" << 900 << 2 << 128 << QSize(720, 576);
    QTest::newRow("vp8") << qint64(1000) << "vp8"
                         << "opus" << 900 << 2 << 128 << QSize(1280, 720);
    QTest::newRow("unknown codecs") << qint64(33333) << "mpeg2video"
                                    << "flac" << 3000 << 2 << 900 << QSize(1920, 1080);
    QTest::newRow("no frame size") << qint64(60000) << "h264"
                                   << "aac" << 1000 << 2 << 64 << QSize();
    QTest::newRow("zero width") << qint64(60000) << "h264"
                                << "aac" << 1000 << 2 << 64 << QSize(0, 1080);
}

void TestVideoSize::againstModel()
{
    QFETCH(qint64, durationMs);
    QFETCH(QString, video);
    QFETCH(QString, audio);
    QFETCH(int, rate);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QSize, frame);
    const QSize dims = frame.isValid() ? frame : QSize(0, 0);
    const ChildResult r = runChild("python3",
        { REELKIT_SOURCE_DIR "/tests/foundation/videosize_model.py", QString::number(durationMs),
            video, audio, QString::number(rate), QString::number(a), QString::number(b),
            QString::number(dims.width()), QString::number(dims.height()) });
    QVERIFY2(r.started && r.exitCode == 0, r.standardError.constData());
    bool ok = false;
    const double expected = r.standardOutput.trimmed().toDouble(&ok);
    QVERIFY(ok);
    const double actual = CalVideoSize(durationMs, video, audio, rate, a, b, frame);
    // Single-precision steps: one or two units in the last place apart at most.
    QVERIFY2(qAbs(actual - expected) <= qAbs(expected) * 3e-7,
        qPrintable(QString("%1 vs %2").arg(actual, 0, 'f').arg(expected, 0, 'f')));
}

QTEST_GUILESS_MAIN(TestVideoSize)
#include "tst_videosize.moc"
