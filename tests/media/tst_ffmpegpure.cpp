// The rules behind the ffmpeg runner, as pure functions: progress out of
// status chunks, error phrases, the banner's duration, the encoder table,
// the argument lists and the size-estimate arithmetic.

#include "media/encodertable_p.h"
#include "media/ffmpegarguments_p.h"
#include "media/ffmpegoutput_p.h"
#include "media/sizeestimate_p.h"

#include <QDir>
#include <QtTest>

using namespace reelkit;

namespace {

// Writes a row as "encoder/container/vendor" items parted by blanks, for example "h264_nvenc/mp4/1
// h264_amf/mp4/4". The order of the candidates is kept, so a comparison also fails when two of
// them change places. A row without candidates gives an empty text.
QString candidatesText(const EncoderRow& row)
{
    QStringList parts;
    for (const EncoderCandidate& c : row.candidates)
        parts << QStringLiteral("%1/%2/%3").arg(c.encoder, c.container).arg(c.vendor);
    return parts.join(QLatin1Char(' '));
}

// Expected paths go through the same conversion as the argument builders use: backslashes on
// Windows, no change elsewhere. Without it the list comparisons would hold on one platform only.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// The tests share no state and start no process, so each row stands alone and the order does not
// matter.
class TestFfmpegPure : public QObject
{
    Q_OBJECT

private slots:
    void progressRatio_data();
    void progressRatio();
    void errorPhrase_data();
    void errorPhrase();
    void bannerDuration_data();
    void bannerDuration();

    void vendorBits_data();
    void vendorBits();
    void normalisedCodec_data();
    void normalisedCodec();
    void encoderRow_data();
    void encoderRow();
    void hardwareName_data();
    void hardwareName();

    void splitArguments_data();
    void splitArguments();
    void concatList();
    void joinAndMergeArguments();
    void outputFile_data();
    void outputFile();
    void inputFileAndCodecPosition_data();
    void inputFileAndCodecPosition();
    void inputDuration_data();
    void inputDuration();
    void encoderTestArguments_data();
    void encoderTestArguments();
    void sizeTestArguments_data();
    void sizeTestArguments();

    void testEncodeArithmetic_data();
    void testEncodeArithmetic();
    void bitrateArithmetic_data();
    void bitrateArithmetic();
};

// The ratio is the position after "time=" in milliseconds divided by totalMs and held to at most
// 1. Whatever gives no usable position or total yields 0.0, not an error.
void TestFfmpegPure::progressRatio_data()
{
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<int>("totalMs");
    QTest::addColumn<double>("ratio");
    // Ends in a carriage return, as ffmpeg rewrites its status line in place. One chunk can
    // therefore hold several status lines without a line feed between them.
    const QString status = QStringLiteral(
        "frame=   50 fps= 25 q=28.0 size=  256kB time=%1 bitrate= 900kbits/s speed=1x\r");
    QTest::newRow("quarter") << status.arg(QStringLiteral("00:00:01.00")) << 4000 << 0.25;
    QTest::newRow("hours") << status.arg(QStringLiteral("01:00:00.00")) << 7200000 << 0.5;
    // "01.50" is 1500 ms, and 1500 / 3000 = 0.5. Reading the digits as 50 ms would give 1050 /
    // 3000 = 0.35.
    QTest::newRow("two digits are hundredths")
        << status.arg(QStringLiteral("00:00:01.50")) << 3000 << 0.5;
    // The first position in the chunk counts: 1000 / 4000 = 0.25, where the last one would give
    // 0.5.
    QTest::newRow("first of two lines")
        << status.arg(QStringLiteral("00:00:01.00")) + status.arg(QStringLiteral("00:00:02.00"))
        << 4000 << 0.25;
    // 9000 / 4000 is 2.25 and is cut to 1.0, so a progress display never runs past its end.
    QTest::newRow("beyond the total") << status.arg(QStringLiteral("00:00:09.00")) << 4000 << 1.0;
    QTest::newRow("not available") << status.arg(QStringLiteral("N/A")) << 4000 << 0.0;
    QTest::newRow("negative") << status.arg(QStringLiteral("-00:00:00.02")) << 4000 << 0.0;
    // Minutes and seconds of 99 are no valid time, so the position is dropped. Computing with it
    // would give a huge value that the upper limit turns into 1.0, a false "finished".
    QTest::newRow("unreadable") << status.arg(QStringLiteral("99:99:99.00")) << 4000 << 0.0;
    QTest::newRow("no position") << QStringLiteral("Press [q] to stop") << 4000 << 0.0;
    // A total of 1 counts as unknown, just like 0. Otherwise 1000 / 1 would be cut to 1.0 and
    // report completion at once.
    QTest::newRow("total 1") << status.arg(QStringLiteral("00:00:01.00")) << 1 << 0.0;
    QTest::newRow("total 0") << status.arg(QStringLiteral("00:00:01.00")) << 0 << 0.0;
}

void TestFfmpegPure::progressRatio()
{
    QFETCH(QString, chunk);
    QFETCH(int, totalMs);
    QFETCH(double, ratio);
    // QCOMPARE compares doubles with a relative tolerance, so an expected 0.0 is met by an exact
    // zero only.
    QCOMPARE(ffmpegProgressRatio(chunk, totalMs), ratio);
}

// A phrase counts anywhere in the chunk, but only in its exact case: "Error parsing" matches and
// "error parsing" does not. The last row shows that an error text outside the known phrases, such
// as a missing input, is not recognised here.
void TestFfmpegPure::errorPhrase_data()
{
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<bool>("error");
    QTest::newRow("parsing") << "Error parsing bitstream filter sequence 'x'" << true;
    QTest::newRow("open") << "Error Opening output" << true;
    QTest::newRow("initializing") << "Error initializing filter 'scale'" << true;
    QTest::newRow("invalid") << "Failed to inject frame: Invalid argument" << true;
    QTest::newRow("conversion") << "Conversion failed!" << true;
    QTest::newRow("lower case") << "error parsing" << false;
    QTest::newRow("status line") << "frame=1 time=00:00:00.04" << false;
    QTest::newRow("missing input") << "nofile.mp4: No such file or directory" << false;
}

void TestFfmpegPure::errorPhrase()
{
    QFETCH(QString, chunk);
    QFETCH(bool, error);
    QCOMPARE(ffmpegHasErrorPhrase(chunk), error);
}

// The banner gives hours, minutes and seconds with hundredths, and the result is in seconds: 1 *
// 60 + 23.45 = 83.45. An unknown duration and a banner without one both give 0.0, so the caller
// cannot tell them apart.
void TestFfmpegPure::bannerDuration_data()
{
    QTest::addColumn<QString>("banner");
    QTest::addColumn<double>("seconds");
    QTest::newRow("1 min 23.45 s")
        << "Input #0, mov,mp4\n  Duration: 00:01:23.45, start: 0.000000, bitrate: 58 kb/s\n"
        << 83.45;
    // 2 * 3600 + 0 * 60 + 1.05 = 7201.05.
    QTest::newRow("hours") << "  Duration: 02:00:01.05, start" << 7201.05;
    QTest::newRow("not available") << "  Duration: N/A, bitrate: N/A" << 0.0;
    QTest::newRow("nothing") << "nofile.mp4: No such file or directory" << 0.0;
}

void TestFfmpegPure::bannerDuration()
{
    QFETCH(QString, banner);
    QFETCH(double, seconds);
    QCOMPARE(ffmpegBannerDuration(banner), seconds);
}

// The bits are the same numbers as in the encoder table: 1 for nvenc, 2 for qsv, 4 for amf. A
// candidate is tied to its adapter through them, so both tables of expectations have to change
// together.
void TestFfmpegPure::vendorBits_data()
{
    QTest::addColumn<QStringList>("adapters");
    QTest::addColumn<int>("bits");
    QTest::newRow("none") << QStringList() << 0;
    QTest::newRow("neutral") << QStringList { "Virtio display" } << 0;
    QTest::newRow("nvidia") << QStringList { "NVIDIA GeForce RTX 3060" } << 1;
    QTest::newRow("nvidia lower case") << QStringList { "nvidia quadro" } << 1;
    // Bit 2 needs the "(R)" directly after the name; the next row, without it, gives 0.
    QTest::newRow("intel") << QStringList { "Intel(R) UHD Graphics 630" } << 2;
    QTest::newRow("intel without (R)") << QStringList { "Intel HD 520" } << 0;
    // "Corporation" contains the letters "ati", which set bit 4, and without "(R)" bit 2 stays
    // clear. The search is for letters, not for whole words.
    QTest::newRow("ati inside Corporation") << QStringList { "Intel Corporation HD" } << 4;
    QTest::newRow("radeon") << QStringList { "Radeon RX 580" } << 4;
    QTest::newRow("amd") << QStringList { "amd graphics" } << 4;
    QTest::newRow("ati inside a word") << QStringList { "Integrated Generation 9" } << 4;
    // The bits of all adapters are joined: 2 | 1 = 3.
    QTest::newRow("two adapters") << QStringList { "Intel(R) Iris Xe", "NVIDIA GeForce MX450" }
                                  << 3;
}

void TestFfmpegPure::vendorBits()
{
    QFETCH(QStringList, adapters);
    QFETCH(int, bits);
    QCOMPARE(gpuVendorBits(adapters), bits);
}

void TestFfmpegPure::normalisedCodec_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("normalised");
    QTest::newRow("libx264") << "libx264"
                             << "libx264";
    QTest::newRow("mpeg4") << "MPEG4"
                           << "libx264";
    QTest::newRow("msmpeg4") << "msmpeg4"
                             << "libx264";
    QTest::newRow("libxvid") << "LibXvid"
                             << "libx264";
    // The blank keeps the name from matching, so it does not become libx264. Trimming happens
    // later, in videoEncoderRow, which accepts " H264 ".
    QTest::newRow("blanks are not trimmed") << " mpeg4"
                                            << " mpeg4";
    QTest::newRow("h264") << "h264"
                          << "h264";
    QTest::newRow("other") << "prores"
                           << "prores";
}

void TestFfmpegPure::normalisedCodec()
{
    QFETCH(QString, codec);
    QFETCH(QString, normalised);
    QCOMPARE(normalisedVideoCodec(codec), normalised);
}

// Each row gives the candidates in order, the Media Foundation encoder where there is one, and the
// fallback, which is the software choice when no candidate works.
void TestFfmpegPure::encoderRow_data()
{
    QTest::addColumn<QString>("normalised");
    QTest::addColumn<QString>("candidates");
    QTest::addColumn<QString>("mediaFoundation");
    QTest::addColumn<QString>("fallback");
    // The order belongs to the rule and differs between the codecs: amf comes before qsv for H.264
    // and after it for HEVC.
    const QString h264 = QStringLiteral("h264_nvenc/mp4/1 h264_amf/mp4/4 h264_qsv/mp4/2");
    const QString hevc = QStringLiteral("hevc_nvenc/mp4/1 hevc_qsv/mp4/2 hevc_amf/mp4/4");
    QTest::newRow("h264") << "h264" << h264 << "h264_mf"
                          << "libx264";
    QTest::newRow("libx264") << "libx264" << h264 << "h264_mf"
                             << "libx264";
    // The Media Foundation name leads back to the whole H.264 row, so asking for it still brings
    // up the hardware candidates.
    QTest::newRow("h264_mf") << "h264_mf" << h264 << "h264_mf"
                             << "libx264";
    QTest::newRow("capitals and blanks") << " H264 " << h264 << "h264_mf"
                                         << "libx264";
    QTest::newRow("hevc") << "hevc" << hevc << ""
                          << "hevc";
    QTest::newRow("HEVC") << "HEVC" << hevc << ""
                          << "hevc";
    // Same candidates as "hevc", but the fallback is the name that was asked for, so the two rows
    // cannot be merged into one.
    QTest::newRow("libx265") << "libx265" << hevc << ""
                             << "libx265";
    // The container is chosen per candidate, not per codec: mpeg2_nvenc is paired with mpg, its
    // neighbours with mp4.
    QTest::newRow("mpeg2") << "mpeg2"
                           << "mpeg2_nvenc/mpg/1 mpeg2_qsv/mp4/2 mpeg2_amf/mp4/4"
                           << ""
                           << "mpeg2video";
    QTest::newRow("av1") << "av1"
                         << "av1_qsv/mkv/2"
                         << ""
                         << "libvpx-vp9";
    // Follows the av1 row with its av1_qsv candidate in mkv, not the vp9 row, which has vp9_qsv in
    // webm. All three share one fallback.
    QTest::newRow("libvpx-vp9") << "libvpx-vp9"
                                << "av1_qsv/mkv/2"
                                << ""
                                << "libvpx-vp9";
    QTest::newRow("vp9") << "vp9"
                         << "vp9_qsv/webm/2"
                         << ""
                         << "libvpx-vp9";
    QTest::newRow("mjpeg") << "mjpeg"
                           << "mjpeg_nvenc/avi/1"
                           << ""
                           << "mjpeg";
    // A name without a row of its own has no candidates and is its own fallback, so the caller
    // gets back what it asked for. "copy" takes the same way.
    QTest::newRow("an encoder name") << "h264_nvenc"
                                     << ""
                                     << ""
                                     << "h264_nvenc";
    QTest::newRow("copy") << "copy"
                          << ""
                          << ""
                          << "copy";
}

void TestFfmpegPure::encoderRow()
{
    QFETCH(QString, normalised);
    QFETCH(QString, candidates);
    QFETCH(QString, mediaFoundation);
    QFETCH(QString, fallback);
    const EncoderRow row = videoEncoderRow(normalised);
    QCOMPARE(candidatesText(row), candidates);
    QCOMPARE(row.mediaFoundation, mediaFoundation);
    QCOMPARE(row.fallback, fallback);
}

// The name alone decides, in lower case only. h264_mf does not count as hardware although it
// stands beside the hardware candidates in the table.
void TestFfmpegPure::hardwareName_data()
{
    QTest::addColumn<QString>("encoder");
    QTest::addColumn<bool>("hardware");
    QTest::newRow("nvenc") << "h264_nvenc" << true;
    QTest::newRow("qsv") << "hevc_qsv" << true;
    QTest::newRow("amf") << "h264_amf" << true;
    QTest::newRow("videotoolbox") << "h264_videotoolbox" << true;
    QTest::newRow("capitals") << "H264_NVENC" << false;
    QTest::newRow("media foundation") << "h264_mf" << false;
    QTest::newRow("software") << "libx264" << false;
}

void TestFfmpegPure::hardwareName()
{
    QFETCH(QString, encoder);
    QFETCH(bool, hardware);
    QCOMPARE(isHardwareEncoderName(encoder), hardware);
    // The key is the codec as written, then "_" and 1 or 0 for whether Media Foundation is
    // allowed. The blank and the capitals stay, so " H264" and "h264" are cached separately, and
    // so are the two settings of one codec. These two checks use no column and simply run again
    // with each row.
    QCOMPARE(videoEncoderCacheKey(QStringLiteral(" H264"), true), QStringLiteral(" H264_1"));
    QCOMPARE(videoEncoderCacheKey(QStringLiteral("h264"), false), QStringLiteral("h264_0"));
}

// Only the middle of the argument list depends on the flags. With copy set, keepVideoOut drops the
// video copy options together with "-copyts", while audio is still copied. Without copy the flag
// has no effect, so the last two rows expect the same list.
void TestFfmpegPure::splitArguments_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("keepVideoOut");
    QTest::addColumn<QStringList>("middle");
    QTest::newRow("copy") << true << false
                          << QStringList { "-c:v:0", "copy", "-copyts", "-c:a", "copy", "-strict",
                                 "-2" };
    QTest::newRow("copy, video encoded")
        << true << true << QStringList { "-c:a", "copy", "-strict", "-2" };
    QTest::newRow("encode") << false << false << QStringList { "-b:v", "1M", "-async", "1" };
    QTest::newRow("encode, flag ignored")
        << false << true << QStringList { "-b:v", "1M", "-async", "1" };
}

void TestFfmpegPure::splitArguments()
{
    QFETCH(bool, copy);
    QFETCH(bool, keepVideoOut);
    QFETCH(QStringList, middle);
    // Times are given in milliseconds and written as hh:mm:ss.zzz, so 1000 becomes "00:00:01.000".
    // The value after "-to" is the end position and not the length: this split covers 4 s, not 5.
    const QStringList expected
        = QStringList { "-i", native("/in/a.mp4"), "-ss", "00:00:01.000", "-to", "00:00:05.000" }
        + middle + QStringList { "-max_muxing_queue_size", "1024", "-y", native("/out/b.mp4") };
    QCOMPARE(
        ffmpegSplitArguments("/in/a.mp4", "/out/b.mp4", 1000, 5000, copy, keepVideoOut), expected);
}

void TestFfmpegPure::concatList()
{
    // The empty path has to vanish without leaving a line, since an entry "file ''" would make
    // ffmpeg fail on the whole list.
    const QString text
        = ffmpegConcatListText({ "/clips/one two.mp4", "", "/clips/it's.mp4", "/clips/three.mp4" });
    // Within single quotes a quote cannot be escaped, so it's is written as it'\''s: close the
    // quotes, add an escaped quote, open them again. The doubled backslash here is C++ notation
    // for a single one.
    QCOMPARE(text,
        QStringLiteral("file '%1' \r\nfile '%2' \r\nfile '%3' \r\n")
            .arg(native("/clips/one two.mp4"), native("/clips/it'\\''s.mp4"),
                native("/clips/three.mp4")));
    QCOMPARE(ffmpegConcatListText({ "", "" }), QString());
}

void TestFfmpegPure::joinAndMergeArguments()
{
    // "-safe 0" is needed because the concat demuxer otherwise rejects absolute paths such as
    // those the list file holds.
    QCOMPARE(ffmpegJoinArguments("/cache/list.txt", "/out/j.mp4"),
        (QStringList { "-hide_banner", "-safe", "0", "-f", "concat", "-i",
            native("/cache/list.txt"), "-c", "copy", "-y", native("/out/j.mp4") }));
    // Here "-y" stands behind the output file, unlike in the split and join lists.
    // ffmpegOutputFileOf has to step over it, which the check below confirms on this very list.
    const QStringList merge = ffmpegMergeArguments("/v.mp4", "/a.m4a", "/out/m.mp4");
    QCOMPARE(merge,
        (QStringList { "-i", native("/v.mp4"), "-i", native("/a.m4a"), "-c", "copy",
            native("/out/m.mp4"), "-y" }));
    QCOMPARE(ffmpegOutputFileOf(merge), native("/out/m.mp4"));
    // The path is expected as given, without conversion to native separators. The blank needs no
    // quotes because each list item reaches the process as one argument.
    QCOMPARE(ffprobeStreamsArguments("/x/a b.mp4"),
        (QStringList {
            "-v", "quiet", "-print_format", "json", "-show_streams", "-i", "/x/a b.mp4" }));
}

// The output file is the last argument, or the one before it when the list ends in "-y". When
// nothing is left after that step, as with "-y" alone, the result is empty and no index runs out
// of the list.
void TestFfmpegPure::outputFile_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("output");
    QTest::newRow("empty") << QStringList() << "";
    QTest::newRow("last") << QStringList { "-i", "a.mp4", "-y", "b.mp4" } << "b.mp4";
    QTest::newRow("before a trailing -y")
        << QStringList { "-i", "a.mp4", "b.mp4", "-y" } << "b.mp4";
    QTest::newRow("-y alone") << QStringList { "-y" } << "";
    QTest::newRow("one argument") << QStringList { "b.mp4" } << "b.mp4";
}

void TestFfmpegPure::outputFile()
{
    QFETCH(QStringList, args);
    QFETCH(QString, output);
    QCOMPARE(ffmpegOutputFileOf(args), output);
}

// codecPosition is the index of the codec's value, not of its option: in the first row "-c:v" is
// item 2 and "libx264" item 3. It is -1 when there is no such value, so callers have to check
// before they index with it.
void TestFfmpegPure::inputFileAndCodecPosition_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("codecPosition");
    QTest::newRow("plain") << QStringList { "-i", "a.mp4", "-c:v", "libx264", "b.mp4" } << "a.mp4"
                           << 3;
    // A stream index is accepted, so "-c:v:0" at item 4 is the first match and gives 5; the plain
    // "-c:v" after it is ignored.
    QTest::newRow("first -i, first -c:v")
        << QStringList { "-i", "a.mp4", "-i", "b.wav", "-c:v:0", "copy", "-c:v", "x", "o.mp4" }
        << "a.mp4" << 5;
    // An option at the end has no value, so the input is empty, while the codec at the start is
    // still found.
    QTest::newRow("-i last") << QStringList { "-c:v", "x", "-i" } << "" << 1;
    QTest::newRow("-c:v last") << QStringList { "-i", "a.mp4", "-c:v" } << "a.mp4" << -1;
    // The long form "-codec:v" and the capital "-C:v" are both passed over, so only the short
    // lower-case form is known here.
    QTest::newRow("codec options are not codecs")
        << QStringList { "-codec:v", "x", "-C:v", "y", "o.mp4" } << "" << -1;
    QTest::newRow("one argument") << QStringList { "-c:v" } << "" << -1;
}

void TestFfmpegPure::inputFileAndCodecPosition()
{
    QFETCH(QStringList, args);
    QFETCH(QString, input);
    QFETCH(int, codecPosition);
    QCOMPARE(ffmpegInputFileOf(args), input);
    QCOMPARE(ffmpegVideoCodecPosition(args), codecPosition);
}

// The length comes from "-ss" and "-to" when both can be read and the start is above 0. In the
// other cases the file is asked and its duration cut to whole seconds. askedFor stays empty when
// the file must not be read at all.
void TestFfmpegPure::inputDuration_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<double>("fileSeconds");
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<QString>("askedFor");
    // 25500 - 10000 = 15500. The 99 s of the file must not show up in the result, since the reader
    // is not called.
    QTest::newRow("start and end")
        << QStringList { "-i", "a.mp4", "-ss", "00:00:10.000", "-to", "00:00:25.500", "o.mp4" }
        << 99.0 << qint64(15500) << "";
    // Without a start the end is ignored: 12.9 s is cut to 12 s and gives 12000, not 25500.
    QTest::newRow("end alone: whole seconds of the file") << QStringList { "-i", "a.mp4", "-to",
        "00:00:25.500", "o.mp4" } << 12.9 << qint64(12000) << "a.mp4";
    QTest::newRow("start 0") << QStringList { "-i", "a.mp4", "-ss", "00:00:00.000", "-to",
        "00:00:05.000", "o.mp4" }
                             << 7.5 << qint64(7000) << "a.mp4";
    // Here the last input counts, whereas ffmpegInputFileOf returns the first, so the two can name
    // different files for one list.
    QTest::newRow("last -i wins") << QStringList { "-i", "a.mp4", "-i", "b.mp4", "o.mp4" } << 3.0
                                  << qint64(3000) << "b.mp4";
    QTest::newRow("unreadable file")
        << QStringList { "-i", "a.mp4", "o.mp4" } << 0.0 << qint64(0) << "a.mp4";
    // Plain seconds are not accepted as a time, so the file decides: 4.2 s is cut to 4000 ms.
    QTest::newRow("unreadable times")
        << QStringList { "-i", "a.mp4", "-ss", "10", "-to", "25", "o.mp4" } << 4.2 << qint64(4000)
        << "a.mp4";
    // "-to" has no value behind it, so the pair is incomplete and the start alone is not enough.
    QTest::newRow("value of the last argument not read") << QStringList { "-i", "a.mp4", "-ss",
        "00:00:10.000", "-to" } << 2.0 << qint64(2000) << "a.mp4";
}

void TestFfmpegPure::inputDuration()
{
    QFETCH(QStringList, args);
    QFETCH(double, fileSeconds);
    QFETCH(qint64, durationMs);
    QFETCH(QString, askedFor);
    QString asked;
    // Takes the place of a real duration lookup and notes which file was asked for. If it is never
    // called, asked keeps its initial value, which is how the first row proves that the file was
    // left alone.
    const auto reader = [&](const QString& file) {
        asked = file;
        return fileSeconds;
    };
    QCOMPARE(ffmpegInputDurationMs(args, reader), durationMs);
    QCOMPARE(asked, askedFor);
}

// The options depend on the encoder family, because one family's options are not valid for
// another: nvenc and qsv take a preset, amf a usage, videotoolbox a profile alone and software
// encoders nothing extra. The container becomes the output format, with mp4 when none is given.
void TestFfmpegPure::encoderTestArguments_data()
{
    QTest::addColumn<QString>("encoder");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("format");
    QTest::newRow("nvenc") << "h264_nvenc"
                           << "mp4" << QStringList { "-preset", "fast", "-profile:v", "baseline" }
                           << "mp4";
    QTest::newRow("qsv") << "vp9_qsv"
                         << "webm" << QStringList { "-preset", "fast", "-profile:v", "baseline" }
                         << "webm";
    QTest::newRow("amf") << "h264_amf"
                         << "mp4"
                         << QStringList { "-usage", "transcoding", "-profile:v", "baseline" }
                         << "mp4";
    QTest::newRow("videotoolbox") << "h264_videotoolbox"
                                  << "mp4" << QStringList { "-profile:v", "baseline" } << "mp4";
    QTest::newRow("software, no container") << "libx264"
                                            << "" << QStringList() << "mp4";
}

void TestFfmpegPure::encoderTestArguments()
{
    QFETCH(QString, encoder);
    QFETCH(QString, container);
    QFETCH(QStringList, options);
    QFETCH(QString, format);
    // One second at 320x240 without sound keeps the test short. Only error messages are let
    // through, so ordinary encoder output does not hide them.
    const QStringList expected = QStringList { "-hide_banner", "-v", "error", "-loglevel", "error",
        "-i", native("/app/AppData/sample/videos/Countdown1.mp4"), "-ss", "0", "-t", "1", "-c:v",
        encoder }
        + options
        + QStringList { "-pix_fmt", "yuv420p", "-s", "320x240", "-r", "25", "-b:v", "500k", "-an",
              "-f", format, "-y", native("/cache/hacc_test.mp4") };
    QCOMPARE(ffmpegEncoderTestArguments(encoder, container,
                 "/app/AppData/sample/videos/Countdown1.mp4", "/cache/hacc_test.mp4"),
        expected);
}

// Each option is left out when its value is not set: 0 for rates and bitrates, a size without a
// positive width and height. The middle column lists what remains, in the exact order.
void TestFfmpegPure::sizeTestArguments_data()
{
    QTest::addColumn<QString>("videoCodec");
    QTest::addColumn<int>("frameRate");
    QTest::addColumn<int>("videoBitrate");
    QTest::addColumn<QString>("audioCodec");
    QTest::addColumn<int>("audioBitrate");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("middle");
    // The limits follow from the video bitrate: 8000k * 1.2 = 9600k for "-maxrate" and 8000k * 2 =
    // 16000k for "-bufsize".
    QTest::newRow("h264 with everything")
        << "libx264" << 30 << 8000000 << "aac" << 128000 << 48000 << QSize(1280, 720)
        << QStringList { "-c:v:0", "libx264", "-b:v", "8000k", "-maxrate", "9600k", "-bufsize",
               "16000k", "-r", "30", "-s", "1280x720", "-preset", "medium", "-crf", "23", "-c:a",
               "aac", "-ar", "48000", "-b:a", "128k" };
    // The bitrate is cut to whole kilobits first: 1234567 / 1000 = 1234. The limits build on that
    // number, 1234 * 1.2 = 1480.8 and 1234 * 2 = 2468. No audio codec means "-an".
    QTest::newRow("uneven bitrate") << "mpeg4" << 0 << 1234567 << "" << 0 << 0 << QSize()
                                    << QStringList { "-c:v:0", "mpeg4", "-b:v", "1234k", "-maxrate",
                                           "1480.8k", "-bufsize", "2468k", "-an" };
    // HEVC encoders get a "-crf" of 28 where H.264 gets 23. A width of 0 is enough to drop "-s",
    // even with a height of 720.
    QTest::newRow("hevc") << "hevc_nvenc" << 0 << 0 << "" << 0 << 0 << QSize(0, 720)
                          << QStringList { "-c:v:0", "hevc_nvenc", "-preset", "medium", "-crf",
                                 "28", "-an" };
    QTest::newRow("libx265") << "libx265" << 0 << 0 << "mp3" << 0 << 0 << QSize(-1, -1)
                             << QStringList { "-c:v:0", "libx265", "-preset", "medium", "-crf",
                                    "28", "-c:a", "mp3" };
    // Without a video codec "-vn" replaces the whole video part, so the frame rate, bitrate and
    // size given here must leave no trace.
    QTest::newRow("audio only") << "" << 25 << 1000 << "aac" << 999 << 0 << QSize(64, 64)
                                << QStringList { "-vn", "-c:a", "aac", "-b:a", "0k" };
}

void TestFfmpegPure::sizeTestArguments()
{
    QFETCH(QString, videoCodec);
    QFETCH(int, frameRate);
    QFETCH(int, videoBitrate);
    QFETCH(QString, audioCodec);
    QFETCH(int, audioBitrate);
    QFETCH(int, sampleRate);
    QFETCH(QSize, size);
    QFETCH(QStringList, middle);
    SizeTestRequest request;
    request.videoCodec = videoCodec;
    request.frameRate = frameRate;
    request.videoBitrate = videoBitrate;
    request.audioCodec = audioCodec;
    request.audioBitrate = audioBitrate;
    request.sampleRate = sampleRate;
    request.size = size;
    request.input = "/in/a.mp4";
    // Written as the end position "00:00:05.000" after a start of zero, so here end and length are
    // the same.
    request.testLengthMs = 5000;
    request.output = "/cache/123.mp4";
    const QStringList expected = QStringList { "-v", "quiet", "-i", native("/in/a.mp4"), "-ss",
        "00:00:00.000", "-to", "00:00:05.000" }
        + middle + QStringList { "-y", native("/cache/123.mp4") };
    QCOMPARE(ffmpegSizeTestArguments(request), expected);
}

// The test file's bytes are scaled by duration / test length and then by a factor for codec and
// length. The result never falls below 1024 bytes plus 100 for each whole second of video and 16
// for each whole second of audio.
void TestFfmpegPure::testEncodeArithmetic_data()
{
    QTest::addColumn<qint64>("testBytes");
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<QString>("videoCodec");
    QTest::addColumn<bool>("withAudio");
    QTest::addColumn<qint64>("bytes");
    // The test length follows the duration, held to 1 to 5 s.
    QTest::newRow("floor wins") << qint64(1000) << qint64(2000) << "libx264" << false
                                << qint64(1224);
    // 10 s are tested over 5 s, so 500000 * 2 = 1000000, and the factor is 1.045 in all.
    QTest::newRow("short h264") << qint64(500000) << qint64(10000) << "libx264" << true
                                << qint64(1045000);
    // 500000 * 60 / 5 = 6000000, times 0.85.
    QTest::newRow("medium hevc") << qint64(500000) << qint64(60000) << "libx265" << false
                                 << qint64(5100000);
    // 500000 * 600 / 5 = 60000000, times 0.836. The audio flag matters for the lower limit, which
    // is far below this.
    QTest::newRow("long vp9") << qint64(500000) << qint64(600000) << "libvpx-vp9" << true
                              << qint64(50160000);
    // 10 * 40 / 5 = 80 bytes is less than the limit of 1024 + 40 * (100 + 16) = 5664, so the limit
    // is returned. The codec is given in capitals.
    QTest::newRow("av1, audio floor")
        << qint64(10) << qint64(40000) << "AV1" << true << qint64(1024 + 40 * 116);
    // A codec without a factor of its own at a middle length is scaled only: 400000 * 8.
    QTest::newRow("other codec") << qint64(400000) << qint64(40000) << "mpeg2video" << false
                                 << qint64(3200000);
    QTest::newRow("audio only") << qint64(100000) << qint64(40000) << "" << true << qint64(800000);
    // The test length is raised to 1000 ms, so the scaled size is 500 bytes. Half a second counts
    // as 0 whole seconds, which leaves the bare 1024.
    QTest::newRow("under a second") << qint64(1000) << qint64(500) << "" << true << qint64(1024);
}

void TestFfmpegPure::testEncodeArithmetic()
{
    QFETCH(qint64, testBytes);
    QFETCH(qint64, durationMs);
    QFETCH(QString, videoCodec);
    QFETCH(bool, withAudio);
    QFETCH(qint64, bytes);
    // The test length is computed and not given as a column, so a change to its limits also shows
    // up in the expected sizes.
    const qint64 testLength = sizeTestLengthMs(durationMs);
    QCOMPARE(sizeFromTestEncode(testBytes, testLength, durationMs, videoCodec, withAudio), bytes);
}

// Size is bitrate times seconds divided by 8. After a failed test encode the video part is
// weighted with 0.8: 10000000 becomes 8000000, plus 160000 for audio. The audio part is never
// reduced, as the row with audio alone shows.
void TestFfmpegPure::bitrateArithmetic_data()
{
    QTest::addColumn<int>("videoBitrate");
    QTest::addColumn<int>("audioBitrate");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("afterFailedTest");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("no test") << 8000000 << 128000 << 10.0 << false << qint64(10160000);
    QTest::newRow("failed test") << 8000000 << 128000 << 10.0 << true << qint64(8160000);
    // 1000001 * 2.5 / 8 is a little over 312500; the fraction is dropped, not rounded up.
    QTest::newRow("video only") << 1000001 << 0 << 2.5 << false << qint64(312500);
    QTest::newRow("audio only") << 0 << 96000 << 1.5 << true << qint64(18000);
    // A negative bitrate adds nothing, so the result stays at 0 and cannot become a negative size.
    QTest::newRow("nothing") << 0 << -5 << 10.0 << false << qint64(0);
}

void TestFfmpegPure::bitrateArithmetic()
{
    QFETCH(int, videoBitrate);
    QFETCH(int, audioBitrate);
    QFETCH(double, seconds);
    QFETCH(bool, afterFailedTest);
    QFETCH(qint64, bytes);
    QCOMPARE(sizeFromBitrates(videoBitrate, audioBitrate, seconds, afterFailedTest), bytes);
}

// The tested functions need no window system, so a core application is enough and the suite also
// runs without a display.
QTEST_GUILESS_MAIN(TestFfmpegPure)
#include "tst_ffmpegpure.moc"
