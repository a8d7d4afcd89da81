/*
 * Checks image loading, scaling and rotation on files made once in a temporary folder: a JPEG and
 * a PNG from ffmpeg, a BMP from Qt, and some with misleading suffixes or no image data. The tables
 * pair a requested size with the size expected after fitting the picture inside it at its own
 * proportions. The failure tests capture the log, because a null pixmap alone does not tell why a
 * load failed. The slots only read the files that initTestCase wrote.
 */
#include "foundation/imageutils.h"

#include "logcapture.h"
#include "systemtool.h"

#include <QtTest>

#include <QImage>

class TestImageUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadScaled_data();
    void loadScaled();
    void loadByContentWhenSuffixUnknown();
    void loadFailures();
    void scaleImage_data();
    void scaleImage();
    void scaleAndRotate_data();
    void scaleAndRotate();
    void scaleFailures();

private:
    // Deletes the folder and the test files in it when the test object is destroyed.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
};

void TestImageUtils::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Images from an encoder other than Qt's.
    for (const char* name : { "clip.jpg", "clip.png" })
        systemTool("ffmpeg",
            { "-v", "error", "-f", "lavfi", "-i", "testsrc=size=400x200", "-frames:v", "1", "-y",
                path(name) });
    // Confirms the source sizes first, because every expected size in the tables is derived from
    // 400x200.
    QCOMPARE(QImage(path("clip.jpg")).size(), QSize(400, 200));
    QCOMPARE(QImage(path("clip.png")).size(), QSize(400, 200));
    // Taller than wide, so here the height limits the scaling, while the ffmpeg pictures are
    // limited by their width.
    QImage made(300, 600, QImage::Format_RGB32);
    made.fill(Qt::darkCyan);
    QVERIFY(made.save(path("tall.bmp")));
    // Valid PNG data under a suffix that says nothing about it, so only the content can reveal the
    // format.
    QVERIFY(QFile::copy(path("clip.png"), path("x.dat")));
    // The opposite case: an image suffix with plain text inside. Together with junk.dat this
    // reaches both kinds of read failure.
    QFile text(path("text.png"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("this is not an image\n");
    text.close();
    QFile junk(path("junk.dat"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("junk bytes, no known format");
    junk.close();
}

// The requested size is a box to fit into. 400x200 in 100x100 is scaled by 0.25 to 100x50, and
// 300x600 is limited by its height to 50x100. Small pictures are enlarged as well.
void TestImageUtils::loadScaled_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("request");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("jpeg 100x100") << "clip.jpg" << QSize(100, 100) << QSize(100, 50);
    QTest::newRow("png 100x100") << "clip.png" << QSize(100, 100) << QSize(100, 50);
    QTest::newRow("jpeg full") << "clip.jpg" << QSize() << QSize(400, 200);
    QTest::newRow("png full") << "clip.png" << QSize() << QSize(400, 200);
    // A request with a zero side counts as no request and gives the full size, just like the
    // default QSize().
    QTest::newRow("png zero height") << "clip.png" << QSize(100, 0) << QSize(400, 200);
    QTest::newRow("bmp tall") << "tall.bmp" << QSize(100, 100) << QSize(50, 100);
    QTest::newRow("upscaled") << "clip.png" << QSize(800, 800) << QSize(800, 400);
}

void TestImageUtils::loadScaled()
{
    QFETCH(QString, name);
    QFETCH(QSize, request);
    QFETCH(QSize, expected);
    const QPixmap pixmap = loadImage(path(name), request);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size(), expected);
}

void TestImageUtils::loadByContentWhenSuffixUnknown()
{
    LogCapture log;
    const QPixmap pixmap = loadImage(path("x.dat"), QSize(100, 100));
    QCOMPARE(pixmap.size(), QSize(400, 200)); // requested size not applied here
    QVERIFY(log.messages().isEmpty());
}

void TestImageUtils::loadFailures()
{
    LogCapture log;
    QVERIFY(loadImage(path("missing.png"), QSize()).isNull());
    QVERIFY(log.contains("loadImage failed: file not found -"));
    log.clear();
    // A folder exists on disk but is not a file, so it is reported in the same way as a missing
    // path.
    QVERIFY(loadImage(m_dir.path(), QSize()).isNull());
    QVERIFY(log.contains("loadImage failed: file not found -"));
    log.clear();
    // The suffix is known here, so the failure comes from reading the content. Exactly one warning
    // is allowed for it.
    QVERIFY(loadImage(path("text.png"), QSize(100, 100)).isNull());
    QCOMPARE(log.messages(QtWarningMsg).size(), 1);
    QVERIFY(log.messages(QtWarningMsg).first().startsWith("loadImage read failed:"));
    log.clear();
    QVERIFY(loadImage(path("junk.dat"), QSize()).isNull());
    // value(0) returns an empty string when nothing was logged, so the check fails normally and
    // does not read past the end of the list.
    QVERIFY(log.messages(QtWarningMsg).value(0).startsWith("loadImage failed for unknown format:"));
}

void TestImageUtils::scaleImage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("request");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("jpeg") << "clip.jpg" << QSize(100, 100) << QSize(100, 50);
    // Unlike loadImage, the scaling functions apply the requested size even when the suffix is
    // unknown.
    QTest::newRow("png named dat") << "x.dat" << QSize(100, 100) << QSize(100, 50);
    QTest::newRow("bmp") << "tall.bmp" << QSize(120, 120) << QSize(60, 120);
}

void TestImageUtils::scaleImage()
{
    QFETCH(QString, name);
    QFETCH(QSize, request);
    QFETCH(QSize, expected);
    // The plain and the smooth version may differ in their pixels but have to agree on the size.
    QCOMPARE(scale_image(path(name), request).size(), expected);
    QCOMPARE(scale_image_smooth(path(name), request).size(), expected);
}

// The picture is scaled to 100x50 before it is turned, so a quarter turn swaps the sides and a
// half turn keeps them.
void TestImageUtils::scaleAndRotate_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("0") << 0.0 << QSize(100, 50);
    QTest::newRow("90") << 90.0 << QSize(50, 100);
    QTest::newRow("180") << 180.0 << QSize(100, 50);
}

void TestImageUtils::scaleAndRotate()
{
    QFETCH(double, angle);
    QFETCH(QSize, expected);
    const QPixmap pixmap = scale_and_rotate_image(path("clip.png"), QSize(100, 100), angle);
    QCOMPARE(pixmap.size(), expected);
    // The test picture's top-left corner is not its bottom-right one, so a
    // half turn swaps them.
    if (angle == 180.0) {
        const QImage turned = pixmap.toImage();
        const QImage plain = scale_and_rotate_image(path("clip.png"), QSize(100, 100), 0).toImage();
        // (99, 49) is the last pixel of a 100x50 picture, and a half turn moves (0, 0) there.
        // Comparing names looks at red, green and blue only, so a difference in alpha does not
        // matter.
        QCOMPARE(turned.pixelColor(99, 49).name(), plain.pixelColor(0, 0).name());
    }
}

void TestImageUtils::scaleFailures()
{
    LogCapture log;
    QVERIFY(scale_image(path("text.png"), QSize(10, 10)).isNull());
    QVERIFY(log.messages(QtInfoMsg).value(0).startsWith("scale_image failed:"));
    QVERIFY(scale_and_rotate_image(path("missing.png"), QSize(10, 10), 45).isNull());
    // The log is not cleared between the calls, so this message is the second one at info level.
    // Reordering the calls changes the indexes.
    QVERIFY(log.messages(QtInfoMsg).value(1).startsWith("scale_and_rotate_image failed:"));
    QVERIFY(scale_image_smooth(path("missing.png"), QSize(10, 10)).isNull());
    // The smooth version loads its file through loadImage, so a missing file is reported in that
    // function's words.
    QVERIFY(log.contains("loadImage failed: file not found -"));
}

// QPixmap needs a GUI application object, so the GUILESS variant would not do here.
QTEST_MAIN(TestImageUtils)
#include "tst_imageutils.moc"
