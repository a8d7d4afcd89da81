/*
 * Checks how file names are sorted into audio, image and video by their last suffix, and the
 * extension lists behind that choice. Qt Test runs the slots in the order they are declared, so
 * concurrentFirstUse has to stay at the top to meet lists that nobody has touched yet. The later
 * tests pin the list sizes, try single names with known answers, then feed back the extensions
 * known to Qt's image plugins and to the lists themselves.
 */
#include "foundation/mediaextensions_p.h"
#include "foundation/mediatypes.h"

#include <QtTest>

#include <QImageReader>

class TestMediaTypes : public QObject
{
    Q_OBJECT

private slots:
    // First, while the lists are still unbuilt.
    void concurrentFirstUse();
    void listSizes();
    void kinds_data();
    void kinds();
    void everyPluginFormatIsImage();
    void everyListedExtension();
};

void TestMediaTypes::listSizes()
{
    // Exact counts catch an entry lost or an empty one gained when the lists are built; adding an
    // extension means changing the number here too.
    QCOMPARE(reelkit::audioExtensions().size(), 23);
    QCOMPARE(reelkit::videoExtensions().size(), 34);
    QCOMPARE(reelkit::imageExtensions().size(), 114);
    QVERIFY(reelkit::videoExtensions().contains("ASF")); // after the double blank
    QVERIFY(reelkit::audioExtensions().contains("DSM")); // before the trailing blank
}

void TestMediaTypes::kinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("video");
    QTest::newRow("m4c, short list only") << "song.m4c" << true << false << false;
    QTest::newRow("Dsm, long list only") << "song.Dsm" << true << false << false;
    QTest::newRow("no suffix") << "song" << false << false << false;
    QTest::newRow("dot, no suffix") << "song." << false << false << false;
    QTest::newRow("jpge") << "x.jpge" << false << true << false;
    QTest::newRow("HEIC") << "X.HEIC" << false << true << false;
    QTest::newRow("dpg") << "clip.dpg" << false << false << true;
    QTest::newRow("dvr-ms") << "clip.dvr-ms" << false << false << true;
    // The kinds are not exclusive: a gif counts as image and as video, so the three flags are
    // checked on their own.
    QTest::newRow("gif both") << "anim.gif" << false << true << true;
    // Dots in folder names must not matter: neither ".mp3" nor ".c/clip" is the suffix here, only
    // "MKV", which also shows that case is ignored.
    QTest::newRow("path with dots") << "/a.mp3/b.c/clip.MKV" << false << false << true;
    QTest::newRow("unknown") << "doc.txt" << false << false << false;
    QTest::newRow("last suffix counts") << "song.mp3.txt" << false << false << false;
}

void TestMediaTypes::kinds()
{
    QFETCH(QString, name);
    QFETCH(bool, audio);
    QFETCH(bool, image);
    QFETCH(bool, video);
    QCOMPARE(isAudioFile(name), audio);
    QCOMPARE(isImageFile(name), image);
    QCOMPARE(isVideoFile(name), video);
}

void TestMediaTypes::everyPluginFormatIsImage()
{
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    // The plugin list depends on the installation; this check keeps the loop below from passing on
    // an empty list.
    QVERIFY(formats.contains("png"));
    for (const QByteArray& format : formats) {
        const QString name = "picture." + QString::fromLatin1(format);
        QVERIFY2(isImageFile(name), qPrintable(name));
        QVERIFY2(isImageFile(name.toUpper()), qPrintable(name));
    }
}

void TestMediaTypes::everyListedExtension()
{
    for (const QString& e : reelkit::audioExtensions())
        QVERIFY2(isAudioFile("a." + e.toLower()), qPrintable(e));
    for (const QString& e : reelkit::imageExtensions())
        QVERIFY2(isImageFile("a." + e.toLower()), qPrintable(e));
    for (const QString& e : reelkit::videoExtensions())
        QVERIFY2(isVideoFile("a." + e.toLower()), qPrintable(e));
}

void TestMediaTypes::concurrentFirstUse()
{
    QVector<QThread*> threads;
    std::atomic<int> found { 0 };
    for (int i = 0; i < 8; ++i) {
        threads.append(QThread::create([&found] {
            // Each call adds 1 when it recognises its name, so a thread contributes 3 and eight
            // threads give 24. A thread that saw an unfinished list would leave the sum short.
            found += isAudioFile("a.ape") + isVideoFile("a.tivo") + isImageFile("a.x3f");
        }));
        threads.last()->start();
    }
    for (QThread* t : threads) {
        // A QThread must not be destroyed while it runs, and the threads write to found by
        // reference, so all are joined before the sum is read.
        t->wait();
        delete t;
    }
    QCOMPARE(found.load(), 24);
}

QTEST_GUILESS_MAIN(TestMediaTypes)
#include "tst_mediatypes.moc"
