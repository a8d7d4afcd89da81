// What the library relies on from the ffmpeg and ffprobe it runs (Debian's
// 5.1 here): status lines, the banner's duration, the encoder listing, the
// JSON of the streams, concat lists as the join writes them, and how the
// tool ends on SIGTERM and on a question it cannot ask. Every other media
// suite runs after this one.

#include "childprogram.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Bare names, so the programs are looked up on the PATH.
const QString ffmpeg = QStringLiteral("ffmpeg");
const QString ffprobe = QStringLiteral("ffprobe");

// Arguments for a clip made from generated video and tone, so no media file has to be shipped.
// With 2 seconds at 25 frames a second it has 50 pictures. -nostdin keeps ffmpeg from reading the
// terminal, and -y replaces a clip left by an earlier run.
QStringList lavfiClip(double seconds, const QString& output)
{
    return { QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-f"),
        QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("testsrc=duration=%1:size=160x120:rate=25").arg(seconds),
        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("sine=duration=%1").arg(seconds), QStringLiteral("-c:v"),
        QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
        QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest"),
        QStringLiteral("-y"), output };
}

} // namespace

// Runs the real programs and compares their output and exit codes. initTestCase makes the clip and
// the encoder listing once, and the tests only read them; files go to the current directory, which
// has to be writable.
class TestToolContract : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void statusLinesCarryTime();
    void bannerCarriesDuration();
    void encoderListing_data();
    void encoderListing();
    void probePrintsStreams();
    void concatListWithCrLf();
    void errorPhrases_data();
    void errorPhrases();
    void sigtermEndsWith255();
    void closedInputRefusesOverwrite();

private:
    // Absolute path of the shared two-second clip; tests that need another name copy it.
    QString m_clip;
    QString m_encoders;
};

void TestToolContract::initTestCase()
{
    // The space in the name is carried into each command, and into the concat list, where quoting
    // has to cope with it.
    m_clip = QDir::current().absoluteFilePath(QStringLiteral("contract clip.mp4"));
    const ChildResult made = runChild(ffmpeg, lavfiClip(2, m_clip));
    // A failure here stops the whole suite, with ffmpeg's own messages as the reason, instead of
    // failing test after test.
    QVERIFY2(made.started && made.exitCode == 0, made.standardError.constData());
    const ChildResult listed
        = runChild(ffmpeg, { QStringLiteral("-hide_banner"), QStringLiteral("-encoders") });
    QCOMPARE(listed.exitCode, 0);
    m_encoders = QString::fromUtf8(listed.standardOutput);
}

void TestToolContract::statusLinesCarryTime()
{
    // The clip is decoded and thrown away. The short reporting period matters because two seconds
    // of small video decode quickly, and the last report ends in a newline, so at least one
    // earlier report is needed to see a carriage return.
    const ChildResult r = runChild(ffmpeg,
        { QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-i"), m_clip,
            QStringLiteral("-stats_period"), QStringLiteral("0.1"), QStringLiteral("-f"),
            QStringLiteral("null"), QStringLiteral("-") });
    QCOMPARE(r.exitCode, 0);
    const QString text = QString::fromUtf8(r.standardError);
    // Status lines end in a carriage return and carry the written position.
    const QRegularExpression status(
        QStringLiteral("time=(\\d{2}:\\d{2}:\\d{2}\\.\\d{2})[^\\r\\n]*\\r"));
    // The pattern excludes line breaks between the time and the carriage return, so both must
    // belong to one status line.
    QVERIFY2(status.match(text).hasMatch(), qPrintable(text));
}

void TestToolContract::bannerCarriesDuration()
{
    const ChildResult r = runChild(ffmpeg, { QStringLiteral("-i"), m_clip });
    // No output named: ffmpeg ends with an error after the banner.
    QVERIFY(r.exitCode != 0);
    // ffmpeg writes its banner to standard error, not to standard output.
    const QString banner = QString::fromUtf8(r.standardError);
    const QRegularExpression duration(
        QStringLiteral("Duration: (\\d{2}):(\\d{2}):(\\d{2})\\.(\\d{2})"));
    const QRegularExpressionMatch m = duration.match(banner);
    QVERIFY2(m.hasMatch(), qPrintable(banner));
    // Only the seconds are compared: 00:00:02 plus some hundredths passes, since encoded audio
    // need not end exactly on the two-second mark.
    QCOMPARE(m.captured(3), QStringLiteral("02"));
}

// The listing shows what was built into ffmpeg, not what the machine can run: the nvenc and qsv
// names are expected even where no such hardware exists.
void TestToolContract::encoderListing_data()
{
    QTest::addColumn<QString>("encoder");
    QTest::addColumn<bool>("listed");
    for (const char* name : { "libx264", "libx265", "libvpx-vp9", "mpeg2video", "mjpeg",
             "h264_nvenc", "hevc_nvenc", "h264_qsv", "hevc_qsv", "mpeg2_qsv", "vp9_qsv" })
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    for (const char* name :
        { "h264_amf", "hevc_amf", "mpeg2_amf", "h264_mf", "av1_qsv", "mpeg2_nvenc", "mjpeg_nvenc" })
        QTest::newRow(name) << QString::fromLatin1(name) << false;
}

void TestToolContract::encoderListing()
{
    QFETCH(QString, encoder);
    QFETCH(bool, listed);
    // A plain search through the whole listing, so a name also counts when it is part of a longer
    // one, as mjpeg is of mjpeg_nvenc.
    QCOMPARE(m_encoders.contains(encoder, Qt::CaseInsensitive), listed);
}

void TestToolContract::probePrintsStreams()
{
    // Ends in -i so that each call only has to append its file.
    const QStringList args { QStringLiteral("-v"), QStringLiteral("quiet"),
        QStringLiteral("-print_format"), QStringLiteral("json"), QStringLiteral("-show_streams"),
        QStringLiteral("-i") };
    const ChildResult r = runChild(ffprobe, args + QStringList { m_clip });
    QCOMPARE(r.exitCode, 0);
    const QJsonArray streams = QJsonDocument::fromJson(r.standardOutput)
                                   .object()
                                   .value(QStringLiteral("streams"))
                                   .toArray();
    // One video and one audio stream. Output that is not JSON would give an empty array and fail
    // here with 0 instead of 2.
    QCOMPARE(streams.size(), 2);
    // A missing file gives an empty document.
    const ChildResult missing
        = runChild(ffprobe, args + QStringList { QStringLiteral("nothing.mp4") });
    // Compared byte for byte, blank line included; the document parses as an object without
    // "streams".
    QCOMPARE(missing.standardOutput, QByteArray("{\n\n}\n"));
}

// Joins the clip with a copy of itself through a list whose lines end in a space and CR LF, and
// whose second path holds a single quote.
void TestToolContract::concatListWithCrLf()
{
    const QString quoted = QDir::current().absoluteFilePath(QStringLiteral("it's.mp4"));
    // QFile::copy refuses to replace a file, so the directory must not hold this name yet.
    QVERIFY(QFile::copy(m_clip, quoted));
    QFile list(QStringLiteral("list.txt"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    QString escaped = quoted;
    // Inside single quotes a quote cannot be escaped, so the text is closed, an escaped quote
    // added, and the text reopened: it's.mp4 becomes it'\''s.mp4.
    escaped.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    // Both paths go in through one arg call, so a percent sign and digit in the first path is not
    // taken for a placeholder.
    list.write(QStringLiteral("file '%1' \r\nfile '%2' \r\n").arg(m_clip, escaped).toUtf8());
    // Closing flushes the list to disk before ffmpeg opens it.
    list.close();
    // The list holds absolute paths, which the concat reader rejects unless -safe is 0.
    const ChildResult r = runChild(ffmpeg,
        { QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-safe"),
            QStringLiteral("0"), QStringLiteral("-f"), QStringLiteral("concat"),
            QStringLiteral("-i"), list.fileName(), QStringLiteral("-c"), QStringLiteral("copy"),
            QStringLiteral("-y"), QStringLiteral("joined.mp4") });
    QVERIFY2(r.exitCode == 0, r.standardError.constData());
    const ChildResult info = runChild(ffprobe,
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
            QStringLiteral("format=duration"), QStringLiteral("-of"),
            QStringLiteral("default=nw=1:nk=1"), QStringLiteral("joined.mp4") });
    // Two clips of 2 seconds make 4. ffprobe prints the bare number; an empty answer converts to 0
    // and misses by 4.
    QVERIFY(qAbs(info.standardOutput.trimmed().toDouble() - 4.0) < 0.1);
}

// Each row pairs output options that must fail with the phrases ffmpeg prints for them. An empty
// phrase list means that none of the known phrases may appear.
void TestToolContract::errorPhrases_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("phrases");
    QTest::newRow("bad scale") << QStringList { QStringLiteral("-vf"), QStringLiteral("scale=abc") }
                               << QStringList { QStringLiteral("Invalid argument"),
                                      QStringLiteral("Error initializing"),
                                      QStringLiteral("Conversion failed") };
    QTest::newRow("bad bitstream filter") << QStringList { QStringLiteral("-bsf:v"),
        QStringLiteral("nonexist") } << QStringList { QStringLiteral("Error parsing") };
    QTest::newRow("unknown encoder")
        << QStringList { QStringLiteral("-c:v"), QStringLiteral("no_such_encoder") }
        << QStringList();
}

void TestToolContract::errorPhrases()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, phrases);
    // The options stand between input and output, so ffmpeg applies them to the output file.
    const ChildResult r = runChild(ffmpeg,
        QStringList { QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
            QStringLiteral("-i"), m_clip }
            + options + QStringList { QStringLiteral("-y"), QStringLiteral("phrase.mp4") });
    // All three mistakes end with the same code, so only the text tells them apart.
    QCOMPARE(r.exitCode, 1);
    const QString text = QString::fromUtf8(r.standardError);
    for (const QString& phrase : phrases)
        QVERIFY2(text.contains(phrase), qPrintable(phrase + QLatin1String(" in ") + text));
    // Without this check a row with no phrases would pass whatever was printed.
    if (phrases.isEmpty()) {
        for (const char* phrase : { "Error parsing", "Error Open", "Error initializing",
                 "Invalid argument", "Conversion failed" })
            QVERIFY2(!text.contains(QLatin1String(phrase)), qPrintable(text));
    }
}

void TestToolContract::sigtermEndsWith255()
{
    QProcess process;
    // -re reads the 60-second source at its natural pace, so ffmpeg is still running when the
    // signal arrives.
    process.start(ffmpeg,
        { QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-re"),
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc=duration=60:size=160x120"), QStringLiteral("-f"),
            QStringLiteral("null"), QStringLiteral("-") });
    QVERIFY(process.waitForStarted());
    // Until ffmpeg prints its first status line it may not have set up its
    // signal handling yet.
    QByteArray printed;
    // Each read empties the process's buffer, so the pieces are gathered; "time=" may arrive split
    // over two reads.
    QTRY_VERIFY_WITH_TIMEOUT((printed += process.readAllStandardError()).contains("time="), 10000);
    process.terminate();
    QVERIFY(process.waitForFinished(10000));
    // ffmpeg catches SIGTERM and exits by itself. A process killed by the signal would be reported
    // as CrashExit, and its exit code would mean nothing.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 255);
}

void TestToolContract::closedInputRefusesOverwrite()
{
    QVERIFY(QFile::copy(m_clip, QStringLiteral("existing.mp4")));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Neither -y nor -nostdin is given, so ffmpeg wants to ask before it replaces existing.mp4.
    process.start(ffmpeg,
        { QStringLiteral("-hide_banner"), QStringLiteral("-i"), m_clip, QStringLiteral("-c"),
            QStringLiteral("copy"), QStringLiteral("existing.mp4") });
    QVERIFY(process.waitForStarted());
    // Ends ffmpeg's standard input, so its question meets end of file instead of waiting for an
    // answer until the timeout.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 1);
    // The refusal goes to standard error; readAll finds it because the channels were merged before
    // the start.
    QVERIFY(process.readAll().contains("Not overwriting - exiting"));
}

QTEST_GUILESS_MAIN(TestToolContract)
#include "tst_toolcontract.moc"
