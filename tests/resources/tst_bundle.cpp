// The compiled-in resource bundle: what it holds, that it is there before any
// host code runs, and that every image really decodes with the plugins this
// machine has (a missing SVG plugin gives null images without a message).

#include "foundation/textfiles.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QtTest>

namespace {

// Filled by main() before the QApplication exists.
bool g_qssOpenedEarly = false;
// The first three bytes of the sheet, or empty if it could not be opened. Kept in a global because
// main() reads them before the test object exists.
QByteArray g_qssHeadEarly;

// Each path becomes one row of imageDecodes. The regular title-bar pairs are not listed here, as
// that test builds their paths from kTitlePairs.
const char* const kImages[] = {
    // Loaded by the controls, the title bar, the message box and the list view.
    ":/Skin/arrow-down.svg",
    ":/Skin/wait.svg",
    ":/Skin/pen-arrow.svg",
    ":/Skin/project.svg",
    ":/Skin/drag.png",
    ":/Skin/hand.ico",
    ":/Skin/Control/up_arrow.svg",
    ":/Skin/Control/up_arrow-hover.svg",
    ":/Skin/Control/down_arrow.svg",
    ":/Skin/Control/down_arrow-hover.svg",
    ":/Skin/Control/btn_reset_0.svg",
    ":/Skin/Control/btn_reset_1.svg",
    ":/Skin/Control/download_0.svg",
    ":/Skin/Control/download_1.svg",
    ":/Skin/Control/download_2.svg",
    ":/Skin/Control/flag_arrow_down_0.png",
    ":/Skin/Control/color-picker_0.svg",
    ":/Skin/Control/color-picker_1.svg",
    ":/Skin/Control/datetime_0.svg",
    ":/Skin/Control/datetime_1.svg",
    ":/Skin/Control/date_0.svg",
    ":/Skin/Control/date_1.svg",
    ":/Skin/Control/time_0.svg",
    ":/Skin/Control/folder_0.svg",
    ":/Skin/Control/folder_1.svg",
    ":/Skin/Control/file_0.svg",
    ":/Skin/Control/file_1.svg",
    ":/Skin/Control/listview_add.svg",
    ":/Skin/Control/listview_add_1.svg",
    ":/Skin/Control/list_view_close.svg",
    ":/Skin/Control/list_view_close_hover.svg",
    ":/Skin/Control/cal_left.svg",
    ":/Skin/Control/cal_right.svg",
    ":/Skin/Control/node_open.svg",
    ":/Skin/Control/node_close.svg",
    ":/Skin/Control/no_result.svg",
    ":/Skin/Control/no-image.svg",
    ":/Skin/Control/findtarget_0.svg",
    ":/Skin/Control/findtarget_1.svg",
    ":/Skin/Control/transparent.svg",
    ":/Skin/Control/btn_down_0.png",
    ":/Skin/Control/btn_down_1.png",
    ":/Skin/Control/radio_checked.png",
    ":/Skin/MsgBox/msg_error_icon.svg",
    ":/Skin/MsgBox/msg_question_icon.svg",
    ":/Skin/MsgBox/msg_info_icon.svg",
    ":/Skin/MainTitle/hd_00.svg",
    ":/Skin/MainTitle/hd_01.svg",
    ":/Skin/MainTitle/open_00.svg",
    ":/Skin/MainTitle/save_00.svg",
    ":/ffmpeg.jpg",
};

// Title-bar icons that come as a normal (_0) and a hover (_1) pair.
const char* const kTitlePairs[] = { "min", "max", "restore", "close", "menu", "nav", "new",
    "new_template", "open", "save", "setting", "settings_rec", "editor_rec", "template", "timeline",
    "videoeditor", "btnMenu" };

// Kept apart from kImages because a single read would prove only the first frame;
// animationHasFrames reads them to the end.
const char* const kAnimations[]
    = { ":/Skin/loading.gif", ":/Skin/loading_inner.gif", ":/Skin/loading_circle.gif" };

// Named by the library's code or sheet, supplied only by a host bundle.
const char* const kHostOnly[] = {
    ":/main.qss",
    ":/Skin/Full/icon_pop_menu.svg",
    ":/Skin/ScreenRecorder/tangle.svg",
    ":/Skin/ScreenRecorder/range_center.svg",
    ":/images/Skin/MainTitle/btn_max_2.png",
    ":/Skin/Control/btn_slider_0.png",
    ":/Skin/Control/btn_slider_1.png",
    ":/icons/checkmark.png",
};

// Decodes at a fixed 24 x 24 so that two images can be compared pixel by pixel whatever their own
// sizes. ARGB32 keeps colour not multiplied by alpha. A failed read gives a null image, which the
// conversion passes on, so callers must check for it.
QImage render(const QString& path)
{
    QImageReader reader(path);
    reader.setScaledSize(QSize(24, 24));
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// QtTest runs the slots in the order declared and calls each _data slot to build the rows for the
// test of the same name. The results of the early read in main() reach the first test through the
// globals.
class TestBundle : public QObject
{
    Q_OBJECT

private slots:
    void registeredBeforeApplication();
    void svgPluginPresent();
    void imageDecodes_data();
    void imageDecodes();
    void hoverDiffersFromNormal_data();
    void hoverDiffersFromNormal();
    void animationHasFrames_data();
    void animationHasFrames();
    void textEntries_data();
    void textEntries();
    void hostOnlyPathsAbsent_data();
    void hostOnlyPathsAbsent();
    void everySourceFileIsBundled();
    void colourListAsThePickerReadsIt();
};

void TestBundle::registeredBeforeApplication()
{
    QVERIFY(g_qssOpenedEarly);
    // The stored sheet begins with the UTF-8 byte-order mark, so matching it shows that real
    // content was read, not just that a file opened.
    QCOMPARE(g_qssHeadEarly, QByteArray("\xEF\xBB\xBF", 3));
}

// Runs before the image tests, so that a missing plugin is reported by its cause ahead of a long
// list of SVG failures.
void TestBundle::svgPluginPresent()
{
    QVERIFY2(QImageReader::supportedImageFormats().contains("svg"),
        "the SVG image plugin (libqt5svg5) is not installed");
}

void TestBundle::imageDecodes_data()
{
    QTest::addColumn<QString>("path");
    for (const char* path : kImages)
        QTest::newRow(path) << QString::fromLatin1(path);
    for (const char* name : kTitlePairs) {
        for (const char* form : { "_0", "_1" }) {
            // For "min" this gives ":/Skin/MainTitle/min_0.svg" and then "min_1.svg" in the same
            // folder.
            const QString path = QStringLiteral(":/Skin/MainTitle/%1%2.svg").arg(name, form);
            QTest::newRow(qPrintable(path)) << path;
        }
    }
}

void TestBundle::imageDecodes()
{
    QFETCH(QString, path);
    // Checked on its own so that a path absent from the bundle is told apart from a file that is
    // there but cannot be decoded.
    QVERIFY2(QFile::exists(path), "not in the bundle");
    QImageReader reader(path);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
}

void TestBundle::hoverDiffersFromNormal_data()
{
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("hover");
    for (const char* name : kTitlePairs) {
        QTest::newRow(name) << QStringLiteral(":/Skin/MainTitle/%1_0.svg").arg(name)
                            << QStringLiteral(":/Skin/MainTitle/%1_1.svg").arg(name);
    }
    // This and the last rows are spelled out because their file names do not follow the _0 and _1
    // pattern that the loops build.
    QTest::newRow("hd") << ":/Skin/MainTitle/hd_00.svg"
                        << ":/Skin/MainTitle/hd_01.svg";
    for (const char* name : { "btn_reset", "download", "color-picker", "datetime", "date", "folder",
             "file", "findtarget" }) {
        QTest::newRow(name) << QStringLiteral(":/Skin/Control/%1_0.svg").arg(name)
                            << QStringLiteral(":/Skin/Control/%1_1.svg").arg(name);
    }
    QTest::newRow("btn_down") << ":/Skin/Control/btn_down_0.png"
                              << ":/Skin/Control/btn_down_1.png";
    QTest::newRow("listview_add") << ":/Skin/Control/listview_add.svg"
                                  << ":/Skin/Control/listview_add_1.svg";
    QTest::newRow("list_view_close") << ":/Skin/Control/list_view_close.svg"
                                     << ":/Skin/Control/list_view_close_hover.svg";
    QTest::newRow("up_arrow") << ":/Skin/Control/up_arrow.svg"
                              << ":/Skin/Control/up_arrow-hover.svg";
    QTest::newRow("down_arrow") << ":/Skin/Control/down_arrow.svg"
                                << ":/Skin/Control/down_arrow-hover.svg";
}

// Same shape, different colour: the alpha channels match pixel for pixel,
// the colours do not.
void TestBundle::hoverDiffersFromNormal()
{
    QFETCH(QString, normal);
    QFETCH(QString, hover);
    const QImage a = render(normal);
    const QImage b = render(hover);
    QVERIFY(!a.isNull() && !b.isNull());
    // Reducing both to alpha leaves only the shape, so an icon that is moved or redrawn in its
    // hover form fails here, before colours are looked at.
    QCOMPARE(a.convertToFormat(QImage::Format_Alpha8), b.convertToFormat(QImage::Format_Alpha8));
    int recoloured = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor ca = a.pixelColor(x, y);
            const QColor cb = b.pixelColor(x, y);
            // Only nearly opaque pixels count, as faint edge pixels carry unreliable colour. Hue
            // and brightness differences are added: two greys of value 100 and 160 both have hue
            // -1, giving 0 + 60, which is over 40. A change in saturation alone is not counted.
            if (ca.alpha() > 200
                && qAbs(ca.hsvHue() - cb.hsvHue()) + qAbs(ca.value() - cb.value()) > 40)
                ++recoloured;
        }
    // At least 8 of the 576 pixels must change, so a stray pixel or two does not pass for a hover
    // effect. On failure the count is printed.
    QVERIFY2(recoloured >= 8, qPrintable(QString::number(recoloured)));
}

void TestBundle::animationHasFrames_data()
{
    QTest::addColumn<QString>("path");
    for (const char* path : kAnimations)
        QTest::newRow(path) << QString::fromLatin1(path);
}

void TestBundle::animationHasFrames()
{
    QFETCH(QString, path);
    QMovie movie(path);
    QVERIFY(movie.isValid());
    // One frame would be a still picture, and a count of 0 means the format cannot tell.
    QVERIFY2(movie.frameCount() > 1, qPrintable(QString::number(movie.frameCount())));
    QImageReader reader(path);
    int frames = 0;
    // Each read moves on to the next frame, so every one is decoded. The total must equal what
    // QMovie reports, which a file breaking off midway would not reach.
    while (reader.canRead()) {
        QVERIFY2(!reader.read().isNull(), qPrintable(reader.errorString()));
        ++frames;
    }
    QCOMPARE(frames, movie.frameCount());
}

void TestBundle::textEntries_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("rav.qss") << ":/rav.qss";
    QTest::newRow("rav_mac.qss") << ":/rav_mac.qss";
    QTest::newRow("color.txt") << ":/Skin/color.txt";
}

void TestBundle::textEntries()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // An empty file would pass the decoding check below, so it is ruled out first.
    QVERIFY(!bytes.isEmpty());
    // Decodes as UTF-8 without a single replacement character.
    QVERIFY(!QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter));
}

void TestBundle::hostOnlyPathsAbsent_data()
{
    QTest::addColumn<QString>("path");
    for (const char* path : kHostOnly)
        QTest::newRow(path) << QString::fromLatin1(path);
}

// Putting one of these files into the library's bundle makes its row fail; kHostOnly then has to
// change along with the .qrc.
void TestBundle::hostOnlyPathsAbsent()
{
    QFETCH(QString, path);
    QVERIFY(!QFile::exists(path));
    QFile file(path);
    QVERIFY(!file.open(QIODevice::ReadOnly));
}

// The .qrc is written by hand; a file added to resources/Skin but not to it
// would silently be missing from the library.
void TestBundle::everySourceFileIsBundled()
{
    // REELKIT_SOURCE_DIR comes from the build as a string literal, so the source tree must still
    // be at that place when the test runs.
    const QString root = QStringLiteral(REELKIT_SOURCE_DIR "/resources");
    QDirIterator it(root + "/Skin", QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (it.hasNext()) {
        // Relative to resources, not to Skin, so that the result, such as "Skin/drag.png", becomes
        // the bundle path once ":/" is put in front.
        const QString rel = QDir(root).relativeFilePath(it.next());
        QFile source(root + "/" + rel);
        QFile bundled(":/" + rel);
        QVERIFY2(bundled.open(QIODevice::ReadOnly), qPrintable(rel));
        QVERIFY(source.open(QIODevice::ReadOnly));
        // Comparing contents also catches a bundle built from an older copy of the file. The check
        // goes one way: a bundled entry with no source file goes unnoticed.
        QVERIFY2(bundled.readAll() == source.readAll(), qPrintable(rel));
        ++count;
    }
    // A wrong or missing directory gives no files, and the loop would then pass without having
    // checked anything.
    QVERIFY(count > 100);
}

// The colour picker's rule: split at "|" dropping empty parts, keep lines of
// exactly three parts whose first part is a colour. Each name is also one Qt
// knows as a web colour, and it means the listed colour.
void TestBundle::colourListAsThePickerReadsIt()
{
    QStringList lines;
    ReadFileLines(QStringLiteral(":/Skin/color.txt"), lines, false);
    int kept = 0;
    for (const QString& line : qAsConst(lines)) {
        // "#FFB6C1|LightPink|浅粉红" gives three parts. Because empty parts are dropped, a doubled
        // "|" does not change the count.
        const QStringList parts = line.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        if (parts.size() != 3)
            continue;
        const QColor colour(parts.at(0).trimmed());
        if (!colour.isValid())
            continue;
        ++kept;
        const QColor named(parts.at(1).trimmed());
        QVERIFY2(named.isValid(), qPrintable(line));
        // name() writes both as lower-case "#rrggbb", so LightPink and #FFB6C1 meet as "#ffb6c1"
        // however the file spells them.
        QCOMPARE(named.name(), colour.name());
    }
    // Lines that break the rule are skipped silently above, so the exact count is what reveals a
    // damaged entry. It must be updated when colours are added or removed.
    QCOMPARE(kept, 140);
    // Shows that no byte-order mark is left on the first line and that the Chinese text was
    // decoded properly. value(0) gives an empty string for an empty list, where at(0) would
    // assert.
    QCOMPARE(lines.value(0), QStringLiteral("#FFB6C1|LightPink|浅粉红"));
}

// Written out in place of QTEST_MAIN, which would create the application before any code here
// could run.
int main(int argc, char** argv)
{
    // Before any application object: the bundle is registered as the library loads.
    QFile qss(QStringLiteral(":/rav.qss"));
    g_qssOpenedEarly = qss.open(QIODevice::ReadOnly);
    // If the open failed, this read returns an empty array, and registeredBeforeApplication
    // reports the failure later.
    g_qssHeadEarly = qss.read(3);
    qss.close();

    QApplication app(argc, argv);
    TestBundle test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bundle.moc"
