// The standard command lines against Debian's ffmpeg: cut (copied and
// encoded), join through a concat list, merge a video and an audio file, two
// runs on one runner; and the duration and stream information of a file.

#include "apptest.h"
#include "mediatest.h"
#include "waitfor.h"

#include "foundation/rsettings.h"
#include "media/encodercaches_p.h"
#include "media/rffutilsex.h"
#include "testfiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using mediatest::clip;
using mediatest::sandboxFile;

namespace {

// Waits for the runner's end; its code.
int finishedCode(QSignalSpy& finished)
{
    // QSignalSpy::wait() only reacts to a signal that arrives during the wait, so a run that
    // already ended has to be noticed first through the recorded list. -1000 means no end came
    // within 30 s.
    if (finished.isEmpty() && !finished.wait(30000))
        return -1000;
    // Takes the record out of the spy, so the next call on the same spy waits for the next run
    // instead of returning this run's code again.
    return finished.takeFirst().at(0).toInt();
}

} // namespace

// Qt Test runs initTestCase() first, then the slots in the order declared, with one call per row
// where a _data() slot exists. The cases write into one sandbox folder, so each output needs a
// name of its own, and nothing.mp4 must never be created: two cases rely on it being absent.
class TestFfmpegCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cut_data();
    void cut();
    void emptyRangeDoesNothing();
    void join();
    void joinNeedsTwoFiles();
    void mergeTwice();
    void twoCutsOnOneRunner();
    void videoDuration_data();
    void videoDuration();
    void mediaInfo();
};

void TestFfmpegCommands::initTestCase()
{
    mediatest::app()->graphic_card_list = QStringList { QStringLiteral("Test display") };
    reelkit::resetEncoderCachesForTests();
}

void TestFfmpegCommands::cut_data()
{
    QTest::addColumn<bool>("copy");
    QTest::newRow("copy") << true;
    QTest::newRow("encode") << false;
}

void TestFfmpegCommands::cut()
{
    QFETCH(bool, copy);
    RFFUtilsEx runner;
    QSignalSpy finished(&runner, &RFFUtilsEx::signalFinished);
    QSignalSpy progress(&runner, &RFFUtilsEx::signalProgress);
    // Each row has its own output, so the file left by the copy row cannot satisfy the encode row.
    const QString output = sandboxFile(copy ? "cut-copy.mp4" : "cut-encode.mp4");
    // The range is in milliseconds: 1000 to 5000 gives the 4.0 s checked below. The 0.1 s
    // allowance is needed because a cut falls on whole frames or packets.
    runner.split_file(clip(QStringLiteral("clip6s.mp4")), output, 1000, 5000, copy, true);
    QCOMPARE(finishedCode(finished), 0);
    QVERIFY(qAbs(mediatest::probedSeconds(output) - 4.0) <= 0.1);
    // A cut reports no progress beyond the start.
    for (const QList<QVariant>& value : progress)
        QCOMPARE(value.at(0).toInt(), 0);
}

void TestFfmpegCommands::emptyRangeDoesNothing()
{
    RFFUtilsEx runner;
    QSignalSpy started(&runner, &RFFUtilsEx::signalStart);
    QSignalSpy finished(&runner, &RFFUtilsEx::signalFinished);
    runner.split_file(
        clip(QStringLiteral("clip6s.mp4")), sandboxFile("none.mp4"), 3000, 3000, true, false);
    // Start and end are equal, so the range is empty. The counts are read straight after the call,
    // without waiting for an end that is not expected.
    QCOMPARE(started.count(), 0);
    QCOMPARE(finished.count(), 0);
    QVERIFY(runner.extract_output_file({}).isEmpty());
    QVERIFY(!runner.isRunning());
}

void TestFfmpegCommands::join()
{
    // Names with a blank and a quote, and an empty entry between them.
    const QStringList names { "join one.mp4", "join it's.mp4", "join three.mp4" };
    QStringList files;
    for (const QString& name : names) {
        files << sandboxFile(name);
        // QFile::copy() does not replace an existing file, so this fails if the sandbox already
        // holds one of these names.
        QVERIFY(QFile::copy(clip(QStringLiteral("clip2s.mp4")), files.last()));
    }
    const QString output = sandboxFile(QStringLiteral("joined.mp4"));
    // The call also writes the concat list to disk. Four entries go in and three lines come out,
    // as the empty one is dropped.
    const QStringList args
        = RFFUtilsEx::get_join_para({ files.at(0), files.at(1), QString(), files.at(2) }, output);
    // The size is checked before at(6) is read. The list file's path is expected at that fixed
    // position, so a change to the argument order has to be followed here.
    QCOMPARE(args.size(), 11);
    const QString listFile = args.at(6);
    QVERIFY(listFile.contains(QLatin1String("ffmpeg_temp")));
    QVERIFY(QFileInfo(listFile).fileName().startsWith(QLatin1String("temp_video_join_")));
    QString second = QDir::toNativeSeparators(files.at(1));
    // Nothing can be escaped inside single quotes in a concat list, so the quote is closed, an
    // escaped one added and the quoting reopened: it's becomes it'\''s.
    second.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    const QByteArray expected = QStringLiteral("file '%1' \r\nfile '%2' \r\nfile '%3' \r\n")
                                    .arg(QDir::toNativeSeparators(files.at(0)), second,
                                        QDir::toNativeSeparators(files.at(2)))
                                    .toUtf8();
    QCOMPARE(readBytes(listFile), expected);

    RFFUtilsEx runner;
    QSignalSpy finished(&runner, &RFFUtilsEx::signalFinished);
    QVERIFY(runner.start(args, 1, false));
    QCOMPARE(finishedCode(finished), 0);
    // Three clips of 2 s each make 6.0 s.
    QVERIFY(qAbs(mediatest::probedSeconds(output) - 6.0) <= 0.1);
}

void TestFfmpegCommands::joinNeedsTwoFiles()
{
    const QString folder = mediatest::app()->get_app_settings()->get_cache_subdir("ffmpeg_temp");
    // The folder may already hold lists from other cases, so the listing is compared with its
    // earlier state rather than expected to be empty.
    const QStringList before = QDir(folder).entryList(QDir::Files);
    QVERIFY(RFFUtilsEx::get_join_para({ clip(QStringLiteral("clip2s.mp4")) }, "j.mp4").isEmpty());
    QCOMPARE(QDir(folder).entryList(QDir::Files), before);
}

void TestFfmpegCommands::mergeTwice()
{
    RFFUtilsEx runner;
    QSignalSpy finished(&runner, &RFFUtilsEx::signalFinished);
    const QString first = sandboxFile(QStringLiteral("merged1.mp4"));
    const QString second = sandboxFile(QStringLiteral("merged2.mp4"));
    runner.merge_video_audio(clip("video.mp4"), clip("audio.m4a"), first);
    QCOMPARE(finishedCode(finished), 0);
    QCOMPARE(runner.getOutputFile(), first);
    runner.merge_video_audio(clip("video.mp4"), clip("audio.m4a"), second);
    QCOMPARE(finishedCode(finished), 0);
    // The second run's output has to replace the first one's as the reported file.
    QCOMPARE(runner.getOutputFile(), second);
    for (const QString& merged : { first, second }) {
        QCOMPARE(mediatest::streamCount(merged, QStringLiteral("video")), 1);
        QCOMPARE(mediatest::streamCount(merged, QStringLiteral("audio")), 1);
    }
}

void TestFfmpegCommands::twoCutsOnOneRunner()
{
    RFFUtilsEx runner;
    QSignalSpy finished(&runner, &RFFUtilsEx::signalFinished);
    const QString out1 = sandboxFile(QStringLiteral("first-cut.mp4"));
    const QString out2 = sandboxFile(QStringLiteral("second-cut.mp4"));
    runner.split_file(clip(QStringLiteral("clip6s.mp4")), out1, 0, 3000, true, false);
    QCOMPARE(finishedCode(finished), 0);
    // Taken before the second run, so a second cut that wrote to the first output would change the
    // sum.
    const QString first = md5sumOf(out1);
    runner.split_file(clip(QStringLiteral("clip4s.mp4")), out2, 1000, 2000, true, false);
    QCOMPARE(finishedCode(finished), 0);
    QCOMPARE(md5sumOf(out1), first);
    QVERIFY(qAbs(mediatest::probedSeconds(out2) - 1.0) <= 0.1);

    // An output file given by the host still goes to every run.
    const QString given = sandboxFile(QStringLiteral("given.mp4"));
    runner.setOutputFile(given);
    runner.split_file(clip(QStringLiteral("clip4s.mp4")), out2, 0, 1000, false, false);
    QCOMPARE(finishedCode(finished), 0);
    // out2 already exists from the cut before, so only the new file shows where this run wrote.
    QVERIFY(QFileInfo::exists(given));
    QCOMPARE(runner.getOutputFile(), given);
}

void TestFfmpegCommands::videoDuration_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("seconds");
    QTest::newRow("testsrc duration=83.45") << clip(QStringLiteral("duration8345.mp4")) << 83.45;
    QTest::newRow("missing file") << sandboxFile(QStringLiteral("nothing.mp4")) << 0.0;
}

void TestFfmpegCommands::videoDuration()
{
    QFETCH(QString, file);
    QFETCH(double, seconds);
    // QCOMPARE on doubles allows only a tiny relative difference, and none against 0.0, so a
    // missing file must give exactly zero.
    QCOMPARE(RFFUtilsEx::get_video_duration(file), seconds);
}

void TestFfmpegCommands::mediaInfo()
{
    const QString json = RFFUtilsEx::get_media_info_json(clip(QStringLiteral("clip2s.mp4")));
    const QJsonArray streams = QJsonDocument::fromJson(json.toUtf8())
                                   .object()
                                   .value(QStringLiteral("streams"))
                                   .toArray();
    QCOMPARE(streams.size(), 2);
    QCOMPARE(streams.at(0).toObject().value(QStringLiteral("codec_name")).toString(),
        QStringLiteral("h264"));
    // A missing file still yields a valid, empty JSON object rather than an empty string, so
    // callers have to look for the streams.
    QCOMPARE(RFFUtilsEx::get_media_info_json(sandboxFile(QStringLiteral("nothing.mp4"))),
        QStringLiteral("{\n\n}\n"));
}

APP_TEST_MAIN(TestFfmpegCommands)

#include "tst_ffmpegcommands.moc"
