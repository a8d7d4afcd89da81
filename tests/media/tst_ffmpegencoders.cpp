// The encoder choice on this machine (no usable hardware encoder: every
// choice is a software one, each listed hardware encoder is tested once),
// the NVIDIA library probe against stand-in libraries, and the output size
// estimate with the sample clip this suite puts into its application folder.

#include "apptest.h"
#include "logcapture.h"
#include "mediatest.h"

#include "foundation/rsettings.h"
#include "media/encodercaches_p.h"
#include "media/nvencprobe_p.h"
#include "media/rffutilsex.h"

#include <QDir>
#include <QtConcurrent>
#include <QtTest>

using mediatest::clip;

namespace {

// A line counts once however often the fragment occurs in it. The match is case-sensitive and may
// sit anywhere in the line, so callers put the quotes into the fragment when a whole encoder name
// has to match.
int count(const QStringList& lines, const QString& fragment)
{
    return lines.filter(fragment).size();
}

// The path is appended to appDir() without a separator, so appDir() has to end in one. The
// estimate tests depend on this exact place: moving the clip away from here is what makes the
// no-sample case.
QString sampleClip()
{
    return appDir() + QStringLiteral("AppData/sample/videos/Countdown1.mp4");
}

// The start values differ from what the tests expect, so a callback that never ran shows up: calls
// stays 0 and bytes stays -1, which no test accepts, not even sizeOfNothing with its expected 0
// bytes.
struct SizeAnswer
{
    int calls = 0;
    bool ok = false;
    qint64 bytes = -1;
};

// Runs one estimate with fixed frame rate, sample rate, picture size and container, and returns
// what the callback reported. The lambda writes into a local by reference, so the callback has to
// run before try_and_get_size returns; the tests hold that rule by asking for calls == 1.
SizeAnswer estimate(const QString& videoCodec, int videoBitrate, const QString& audioCodec,
    int audioBitrate, const QString& input, qint64 durationMs)
{
    SizeAnswer answer;
    RFFUtilsEx::try_and_get_size(videoCodec, 25, videoBitrate, audioCodec, audioBitrate, 44100,
        input, QSize(320, 240), QStringLiteral("mp4"), durationMs, [&](bool ok, qint64 bytes) {
            ++answer.calls;
            answer.ok = ok;
            answer.bytes = bytes;
        });
    return answer;
}

} // namespace

class TestFfmpegEncoders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void choiceWithoutHardware_data();
    void choiceWithoutHardware();
    void cachedNameTellsHardware();
    void intelAdapterTestsEachEncoderOnce();
    void nvidiaLibraryProbe_data();
    void nvidiaLibraryProbe();
    void softwareEncoderPassesItsTest();
    void sameEncoderTestedTwiceAtOnce();
    void sizeWithoutInputOrSample();
    void sizeAfterFailedTestEncode();
    void sizeFromSampleEncode();
    void sizeOfNothing();
};

// QFile::copy refuses to overwrite, so a clip left by an aborted run is removed first. The result
// of that removal is ignored because normally there is nothing to remove.
void TestFfmpegEncoders::initTestCase()
{
    QVERIFY(QDir().mkpath(QFileInfo(sampleClip()).absolutePath()));
    QFile::remove(sampleClip());
    QVERIFY(QFile::copy(clip(QStringLiteral("sample.mp4")), sampleClip()));
    // Pool threads read the settings that the GUI thread made.
    mediatest::app()->get_app_settings();
}

// Qt Test calls this before each data row as well as before each plain test. Every row therefore
// starts with empty encoder caches, without which the counts of log lines and the first-call
// results would depend on the rows before it.
void TestFfmpegEncoders::init()
{
    reelkit::resetEncoderCachesForTests();
    reelkit::setNvencLibraryForTests(QString());
    // This name sets no vendor bit in gpuVendorBits, so no hardware candidate qualifies. Tests
    // that need a vendor replace the list after this point.
    mediatest::app()->graphic_card_list = QStringList { QStringLiteral("Test display") };
}

void TestFfmpegEncoders::cleanupTestCase()
{
    QFile::remove(sampleClip());
    reelkit::setNvencLibraryForTests(QString());
}

void TestFfmpegEncoders::choiceWithoutHardware_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<bool>("allowMF");
    QTest::addColumn<QString>("encoder");
    QTest::newRow("h264") << "h264" << true << "libx264";
    QTest::newRow("h264 without MF") << "h264" << false << "libx264";
    // The row is found although the text has capitals and blanks, because videoEncoderRow trims
    // and lowers it. The cache key keeps the text as written.
    QTest::newRow("capitals and blanks") << " H264 " << true << "libx264";
    QTest::newRow("mpeg4") << "mpeg4" << true << "libx264";
    QTest::newRow("msmpeg4") << "msmpeg4" << false << "libx264";
    QTest::newRow("libxvid") << "libxvid" << true << "libx264";
    QTest::newRow("hevc") << "hevc" << true << "hevc";
    QTest::newRow("libx265") << "libx265" << true << "libx265";
    QTest::newRow("mpeg2") << "mpeg2" << true << "mpeg2video";
    QTest::newRow("av1") << "av1" << true << "libvpx-vp9";
    QTest::newRow("libvpx-vp9") << "libvpx-vp9" << true << "libvpx-vp9";
    QTest::newRow("vp9") << "vp9" << true << "libvpx-vp9";
    QTest::newRow("mjpeg") << "mjpeg" << true << "mjpeg";
    QTest::newRow("copy") << "copy" << true << "copy";
    QTest::newRow("empty") << "" << true << "";
}

void TestFfmpegEncoders::choiceWithoutHardware()
{
    QFETCH(QString, codec);
    QFETCH(bool, allowMF);
    QFETCH(QString, encoder);
    LogCapture log;
    // Starts as true so that the check for false proves the call wrote the flag.
    bool isHw = true;
    QCOMPARE(RFFUtilsEx::get_video_encode(codec, allowMF, isHw), encoder);
    QVERIFY(!isHw);
    // No adapter of a known vendor: no hardware encoder is tried.
    QCOMPARE(count(log.messages(), QStringLiteral("Testing hardware acceleration:")), 0);
    // With allowMF the H.264 row asks for h264_mf, which ffmpeg does not list.
    if (allowMF && encoder == QLatin1String("libx264"))
        QVERIFY(log.contains(QStringLiteral("Encoder not found in FFmpeg: \"h264_mf\"")));
    // The second call comes from the cache: no listing is run again.
    log.clear();
    QCOMPARE(RFFUtilsEx::get_video_encode(codec, allowMF, isHw), encoder);
    QCOMPARE(count(log.messages(), QStringLiteral("Start:")), 0);
}

void TestFfmpegEncoders::cachedNameTellsHardware()
{
    // An encoder name is kept as asked; from the cache the name decides.
    bool isHw = true;
    QCOMPARE(RFFUtilsEx::get_video_encode("h264_nvenc", true, isHw), QStringLiteral("h264_nvenc"));
    QVERIFY(!isHw);
    // The first call finds no table row for this name, gets the name itself as the fallback and
    // reports software. This second call finds the stored choice and judges by the "_nvenc" in the
    // name, so the flag turns true although nothing was tested.
    QCOMPARE(RFFUtilsEx::get_video_encode("h264_nvenc", true, isHw), QStringLiteral("h264_nvenc"));
    QVERIFY(isHw);
}

void TestFfmpegEncoders::intelAdapterTestsEachEncoderOnce()
{
    // The "(R)" is needed: "Intel(R)" gives vendor bit 2, which leaves just the qsv candidates of
    // each row to be tried.
    mediatest::app()->graphic_card_list = QStringList { QStringLiteral("Intel(R) X") };
    LogCapture log;
    bool isHw = true;
    // Each spelling has its own key in the choice cache, such as "h264_1" and "H264_1", so each
    // call walks the table again. The test result is kept per encoder, which is why four calls
    // still give a single test of h264_qsv.
    for (const char* codec : { "h264", "H264", "libx264", "mpeg4" }) {
        QCOMPARE(RFFUtilsEx::get_video_encode(codec, true, isHw), QStringLiteral("libx264"));
        QVERIFY(!isHw);
    }
    QCOMPARE(RFFUtilsEx::get_video_encode("hevc", true, isHw), QStringLiteral("hevc"));
    // Shares its hevc_qsv candidate with "hevc" above, so it reuses that test result but keeps its
    // own fallback name.
    QCOMPARE(RFFUtilsEx::get_video_encode("libx265", true, isHw), QStringLiteral("libx265"));
    QCOMPARE(RFFUtilsEx::get_video_encode("mpeg2", true, isHw), QStringLiteral("mpeg2video"));
    QCOMPARE(RFFUtilsEx::get_video_encode("vp9", true, isHw), QStringLiteral("libvpx-vp9"));
    QCOMPARE(RFFUtilsEx::get_video_encode("av1", true, isHw), QStringLiteral("libvpx-vp9"));
    const QStringList lines = log.messages(QtInfoMsg);
    // Each listed Quick Sync encoder is tested once and found wanting.
    for (const char* encoder : { "h264_qsv", "hevc_qsv", "mpeg2_qsv", "vp9_qsv" }) {
        // The quotes are part of the logged text and bound the name, so a longer name that
        // contains this one would not be counted.
        const QString name = QStringLiteral("\"%1\"").arg(QLatin1String(encoder));
        QCOMPARE(count(lines, QStringLiteral("Testing hardware acceleration: ") + name), 1);
        QCOMPARE(count(lines,
                     QStringLiteral("Hardware acceleration support: ") + name
                         + QStringLiteral(" = false")),
            1);
    }
    QCOMPARE(count(lines, QStringLiteral("Encoder not found in FFmpeg: \"av1_qsv\"")), 1);
    QVERIFY(!RFFUtilsEx::check_qsv());
    // The tests leave nothing in the cache folder.
    const QString folder = mediatest::app()->get_app_settings()->get_cache_subdir("ffmpeg_hacc");
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
}

// probedAgain tells whether a second choice repeats the library probe: a library that cannot be
// loaded or lacks its entry points is tried again, while an answer from the library, good or bad,
// is kept. nvencTested is true just for the usable library, since any other outcome rules
// h264_nvenc out before its test encode.
void TestFfmpegEncoders::nvidiaLibraryProbe_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("stderrLine");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<bool>("probedAgain");
    QTest::addColumn<bool>("nvencTested");
    // An absolute path keeps the loader from searching the system folders, so an installed driver
    // cannot change the result of this row.
    const QString missing = QDir::current().absoluteFilePath("libnvidia-encode.so.1");
    QTest::newRow("no library") << missing << QStringLiteral("Cannot load %1\n").arg(missing)
                                << "nvenc_load_functions failed." << true << false;
    QTest::newRow("no entry points")
        << FAKE_NVENC_NO_SYMBOLS << "Cannot load NvEncodeAPICreateInstance\n"
        << "nvenc_load_functions failed." << true << false;
    QTest::newRow("usable") << FAKE_NVENC_OK << ""
                            << "NVENC version 12.1" << false << true;
    QTest::newRow("failure status")
        << FAKE_NVENC_FAIL << ""
        << "NVENCSTATUS is not NV_ENC_SUCCESS.Can not support CUDA" << false << false;
}

void TestFfmpegEncoders::nvidiaLibraryProbe()
{
    QFETCH(QString, library);
    QFETCH(QString, stderrLine);
    QFETCH(QString, logLine);
    QFETCH(bool, probedAgain);
    QFETCH(bool, nvencTested);
    // Has to come after init(), which resets the library for each row, and before the first
    // choice, which triggers the probe.
    reelkit::setNvencLibraryForTests(library);
    mediatest::app()->graphic_card_list = QStringList { QStringLiteral("NVIDIA X") };
    LogCapture log;
    QString written;
    bool isHw = true;
    {
        // The capture covers both choices, and its text is copied into written before the block
        // ends, so the checks below can still use it.
        mediatest::StderrCapture capture;
        QCOMPARE(RFFUtilsEx::get_video_encode("h264", true, isHw), QStringLiteral("libx264"));
        // Another written form is a choice of its own.
        QCOMPARE(RFFUtilsEx::get_video_encode("H264", true, isHw), QStringLiteral("libx264"));
        written = capture.text();
    }
    QVERIFY(!isHw);
    // One "Cannot load" line is expected for each failed probe. In the row "no library" both calls
    // probe, which gives 2; a row without a stderr line must give 0.
    QCOMPARE(written.count(QLatin1String("Cannot load")),
        stderrLine.isEmpty() ? 0 : (probedAgain ? 2 : 1));
    if (!stderrLine.isEmpty())
        QVERIFY2(written.startsWith(stderrLine), qPrintable(written));
    QCOMPARE(count(log.messages(), logLine), probedAgain ? 2 : 1);
    // h264_nvenc is listed but fails its test encode here ("Cannot load
    // libcuda.so.1"), also beside a usable stand-in library.
    const QString tested = QStringLiteral("Testing hardware acceleration: \"h264_nvenc\"");
    // With the usable library the first call tests h264_nvenc and the second, for "H264", reuses
    // the failed result, so the count is 1 and not 2.
    QCOMPARE(count(log.messages(), tested), nvencTested ? 1 : 0);
}

void TestFfmpegEncoders::softwareEncoderPassesItsTest()
{
    LogCapture log;
    QVERIFY(RFFUtilsEx::check_hacc_ffmpeg("libx264", "mp4"));
    QVERIFY(log.contains(QStringLiteral("Hardware acceleration support: \"libx264\" = true")));
    // Cached for the encoder, whatever the container.
    log.clear();
    // The empty log below proves that this answer came from the cache, since the real test above
    // logged its result.
    QVERIFY(RFFUtilsEx::check_hacc_ffmpeg("libx264", "mkv"));
    QVERIFY(log.messages().isEmpty());
    QVERIFY(!RFFUtilsEx::check_hacc_ffmpeg("no_such_encoder", "mp4"));
}

void TestFfmpegEncoders::sameEncoderTestedTwiceAtOnce()
{
    // Two threads test one encoder at the same time: neither removes the
    // other's output, so both see it work.
    QFuture<bool> first = QtConcurrent::run(
        [] { return RFFUtilsEx::check_hacc_ffmpeg(QStringLiteral("libx264"), "mp4"); });
    // init() has emptied the caches, so neither thread can count on a stored result. Both use the
    // same encoder and container, the case in which shared output names would collide.
    QFuture<bool> second = QtConcurrent::run(
        [] { return RFFUtilsEx::check_hacc_ffmpeg(QStringLiteral("libx264"), "mp4"); });
    // result() blocks until the thread is done, so the last call below runs after both tests have
    // ended.
    QVERIFY(first.result());
    QVERIFY(second.result());
    QVERIFY(RFFUtilsEx::check_hacc_ffmpeg("libx264", "mp4"));
}

void TestFfmpegEncoders::sizeWithoutInputOrSample()
{
    const QString away = sampleClip() + QStringLiteral(".away");
    QVERIFY(QFile::rename(sampleClip(), away));
    const SizeAnswer answer
        = estimate("libx264", 8000000, "aac", 128000, QStringLiteral("nothing.mp4"), 10000);
    // The clip goes back before any check on the answer, because a failing QCOMPARE leaves the
    // function at once and later tests would then miss the sample.
    QVERIFY(QFile::rename(away, sampleClip()));
    QCOMPARE(answer.calls, 1);
    QVERIFY(answer.ok);
    // With nothing to encode the bitrates decide: (8000000 + 128000) / 8 = 1016000 bytes a second,
    // times 10 s.
    QCOMPARE(answer.bytes, qint64(10160000));
}

void TestFfmpegEncoders::sizeAfterFailedTestEncode()
{
    const SizeAnswer answer = estimate("no_such_encoder", 8000000, "aac", 128000, QString(), 10000);
    QCOMPARE(answer.calls, 1);
    QVERIFY(answer.ok);
    // After a failed test encode the video share counts at 0.8 and the audio share in full:
    // 10000000 * 0.8 + 160000 = 8160000.
    QCOMPARE(answer.bytes, qint64(8160000));
}

void TestFfmpegEncoders::sizeFromSampleEncode()
{
    const QString folder = mediatest::app()->get_app_settings()->get_cache_subdir("ffmpeg_temp");
    // The listing is compared with one taken after the estimate, so files that were already there
    // do not matter but a test output left behind fails the test.
    const QStringList before = QDir(folder).entryList(QDir::Files);
    const int videoBitrate = 1000000;
    const int audioBitrate = 128000;
    const qint64 durationMs = 10000;
    const SizeAnswer answer
        = estimate("libx264", videoBitrate, "aac", audioBitrate, QString(), durationMs);
    QCOMPARE(answer.calls, 1);
    QVERIFY(answer.ok);
    // The exact size depends on the encoder, so the test checks a range. The lower end is the
    // estimate's own minimum, here 1024 + 1000 + 160 = 2184 bytes; the upper end is ten times the
    // bitrate size of 1410000 bytes.
    const qint64 floor = 1024 + 10 * 100 + 10 * 16;
    const qint64 bitrateSize = (videoBitrate + audioBitrate) / 8 * durationMs / 1000;
    QVERIFY2(answer.bytes >= floor && answer.bytes <= 10 * bitrateSize,
        qPrintable(QString::number(answer.bytes)));
    QCOMPARE(QDir(folder).entryList(QDir::Files), before);
}

// A duration of 0 still has to be answered, exactly once, with ok false and 0 bytes; a caller
// waiting for the callback would otherwise wait forever.
void TestFfmpegEncoders::sizeOfNothing()
{
    const SizeAnswer answer = estimate("libx264", 8000000, "aac", 128000, QString(), 0);
    QCOMPARE(answer.calls, 1);
    QVERIFY(!answer.ok);
    QCOMPARE(answer.bytes, qint64(0));
}

APP_TEST_MAIN(TestFfmpegEncoders)

#include "tst_ffmpegencoders.moc"
