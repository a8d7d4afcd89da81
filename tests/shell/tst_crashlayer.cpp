// The crash report's parts that need no crash: the memory-map parser, the
// frame walk over made-up memory, the report text, the log line the handler
// writes by hand (against the logger's own formatting and Qt's quoting), the
// module base name, the records made of a signal, and the machine
// description.

#include "foundation/logline_p.h"
#include "platform/cpuinfo.h"
#include "platform/fixedtext.h"
#include "platform/framewalk.h"
#include "platform/processmaps.h"
#include "shell/crashrecords.h"
#include "shell/crashreport_p.h"
#include "shell/machinedescription_p.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QMap>
#include <QtTest>

#include <csignal>

using reelkit::platform::FixedText;
using reelkit::platform::MapEntry;

namespace {

// Addresses in the made-up maps: an executable, a library loaded in three
// pieces, a heap, a thread stack and the main stack.
const QByteArray kMaps
    = "555555554000-555555556000 r--p 00000000 08:01 1234   /opt/app/bin/host\n"
      "555555556000-555555559000 r-xp 00002000 08:01 1234   /opt/app/bin/host\n"
      "555555559000-55555555a000 rw-p 00005000 08:01 1234   /opt/app/bin/host\n"
      "55555555a000-55555557b000 rw-p 00000000 00:00 0      [heap]\n"
      "7ffff7a00000-7ffff7a80000 r--p 00000000 08:01 99     "
      "/usr/lib/x86_64-linux-gnu/libQt5Core.so.5.15.8\n"
      "7ffff7a80000-7ffff7d00000 r-xp 00080000 08:01 99     "
      "/usr/lib/x86_64-linux-gnu/libQt5Core.so.5.15.8\n"
      "7ffff7d00000-7ffff7d40000 rw-p 00300000 08:01 99     "
      "/usr/lib/x86_64-linux-gnu/libQt5Core.so.5.15.8\n"
      "7ffff7e00000-7ffff7e10000 r-xp 00000000 08:01 77     /opt/my dir/lib a.so\n"
      "7ffff7f00000-7ffff7f01000 ---p 00000000 00:00 0\n"
      "7ffff7f01000-7ffff7f41000 rw-p 00000000 00:00 0\n"
      "7ffffffde000-7ffffffff000 rw-p 00000000 00:00 0      [stack]\n"
      "not a line at all\n";

// The path comes as a pointer and a length, so the length has to go along: the text is not read up
// to a terminating zero.
QString pathOf(const MapEntry& entry)
{
    return QString::fromUtf8(entry.path, int(entry.pathLength));
}

// Made-up memory for the frame walk: words at addresses.
struct FakeMemory
{
    // The key is the address of a word, the value the word stored there. Lookups are exact: with a
    // word at s + 0x100, a read at s + 0x101 fails. An address with no entry stands for memory
    // that cannot be read.
    QMap<quintptr, quintptr> words;
};

// The reader given to walkFrames() and collectCrashFacts(). The context is the address of a
// FakeMemory, which the caller must pass as exactly that type, since the cast checks nothing. On a
// failed read the value is left untouched.
bool readFake(uintptr_t address, uintptr_t* value, void* context)
{
    const auto* memory = static_cast<const FakeMemory*>(context);
    // QMap::value() answers 0 for a missing key, and 0 is also a word some rows store to end a
    // chain. The test for the key keeps "unreadable" apart from "reads as 0".
    if (!memory->words.contains(address))
        return false;
    *value = memory->words.value(address);
    return true;
}

// The expected text for quotedByHandler(), made by Qt itself so that no escaping rule is written
// down twice. QDebug adds a blank after the item, which trimmed() takes off; blanks inside the
// text are shielded by the quotes.
QString quotedByQt(const QString& text)
{
    QString out;
    QDebug(&out) << text;
    return out.trimmed();
}

// The handler's quoting works on UTF-8 bytes and a length, so the text is converted on the way in
// and back again for the comparison. A row whose quoted form outgrew the buffer would be cut off
// and fail.
QString quotedByHandler(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    char buffer[1024];
    FixedText out(buffer, sizeof buffer);
    reelkit::appendQuotedText(out, bytes.constData(), size_t(bytes.size()));
    return QString::fromUtf8(out.data(), int(out.size()));
}

// Formats facts that are already filled in, by hand in reportText() or by collectCrashFacts() in
// reportFromRecords(). Both therefore check the same layout code.
QString report(const reelkit::CrashReportFacts& facts)
{
    char buffer[4096];
    FixedText out(buffer, sizeof buffer);
    reelkit::formatCrashReport(out, facts);
    return QString::fromUtf8(out.data(), int(out.size()));
}

} // namespace

// A slot ending in _data fills the rows for the slot of the same name, and QFETCH reads a column
// by its name and type, so the two must agree. The class has no fields: each test builds its own
// input, and their order does not matter.
class TestCrashLayer : public QObject
{
    Q_OBJECT

private slots:
    void findMapping_data();
    void findMapping();
    void moduleBaseIsTheLowestStart();
    void mapsOfThisProcess();
    void walk_data();
    void walk();
    void walkStopsAfter64Frames();
    void reportText_data();
    void reportText();
    void reportFromRecords();
    void quotedLikeQt_data();
    void quotedLikeQt();
    void logLineLikeTheLogger_data();
    void logLineLikeTheLogger();
    void moduleBaseName_data();
    void moduleBaseName();
    void fixedTextCutsOff();
    void signalCodes_data();
    void signalCodes();
    void recordsFromEvent_data();
    void recordsFromEvent();
    void cpuFigures_data();
    void cpuFigures();
    void machineDescription();
    void machineDescriptionWithoutMemory();
};

void TestCrashLayer::findMapping_data()
{
    QTest::addColumn<quintptr>("address");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("isFile");
    QTest::addColumn<quintptr>("offset");

    // The address lies in the second line, 555555556000-555555559000. The expected offset is that
    // line's own file offset, 0x2000, and not the place of the address in the file, which would be
    // 0x2000 + 0x1123 = 0x3123.
    QTest::newRow("code of the executable")
        << quintptr(0x555555557123) << true << "/opt/app/bin/host" << true << true
        << quintptr(0x2000);
    // The start of a range belongs to it. This piece is mapped r--p, so the same file is found
    // here but is not executable.
    QTest::newRow("first byte") << quintptr(0x555555554000) << true << "/opt/app/bin/host" << false
                                << true << quintptr(0);
    // 0x555555556000 is the end of the first line and the start of the second. The second must
    // win, which shows in its execute right and its offset of 0x2000.
    QTest::newRow("end is exclusive") << quintptr(0x555555556000) << true << "/opt/app/bin/host"
                                      << true << true << quintptr(0x2000);
    // A name in square brackets is a path to the parser but not a file: isFile() must be false
    // although the path is not empty.
    QTest::newRow("heap") << quintptr(0x55555555b000) << true << "[heap]" << false << false
                          << quintptr(0);
    QTest::newRow("library code") << quintptr(0x7ffff7a91234) << true
                                  << "/usr/lib/x86_64-linux-gnu/libQt5Core.so.5.15.8" << true
                                  << true << quintptr(0x80000);
    // The path runs to the end of the line. Ending it at the first blank would give "/opt/my".
    QTest::newRow("path with blanks") << quintptr(0x7ffff7e00010) << true << "/opt/my dir/lib a.so"
                                      << true << true << quintptr(0);
    // Nothing follows the inode on this line. The mapping still counts as found, with an empty
    // path, which differs from an address in no mapping.
    QTest::newRow("anonymous") << quintptr(0x7ffff7f02000) << true << "" << false << false
                               << quintptr(0);
    QTest::newRow("main stack") << quintptr(0x7fffffffe000) << true << "[stack]" << false << false
                                << quintptr(0);
    // Between the end of one range, 7ffff7e10000, and the start of the next, 7ffff7f00000. No
    // range matches, so the search also meets the malformed last line of kMaps and must get past
    // it.
    QTest::newRow("gap") << quintptr(0x7ffff7e20000) << false << "" << false << false
                         << quintptr(0);
    QTest::newRow("null") << quintptr(0x10) << false << "" << false << false << quintptr(0);
}

void TestCrashLayer::findMapping()
{
    QFETCH(quintptr, address);
    QFETCH(bool, found);
    QFETCH(QString, path);
    QFETCH(bool, executable);
    QFETCH(bool, isFile);
    QFETCH(quintptr, offset);
    MapEntry entry;
    QCOMPARE(
        reelkit::platform::findMapping(kMaps.constData(), size_t(kMaps.size()), address, &entry),
        found);
    // Without a mapping the entry means nothing, and the remaining columns of such a row are mere
    // fillers.
    if (!found)
        return;
    QCOMPARE(pathOf(entry), path);
    QCOMPARE(entry.executable, executable);
    QCOMPARE(entry.isFile(), isFile);
    QCOMPARE(quintptr(entry.offset), offset);
    QVERIFY(entry.contains(address));
}

// A module is mapped in several pieces under one path, and its base is the lowest start among
// them. For the Qt library the starts are 7ffff7a00000, 7ffff7a80000 and 7ffff7d00000, so the
// first is expected.
void TestCrashLayer::moduleBaseIsTheLowestStart()
{
    const char* maps = kMaps.constData();
    const size_t length = size_t(kMaps.size());
    const QByteArray qt = "/usr/lib/x86_64-linux-gnu/libQt5Core.so.5.15.8";
    QCOMPARE(
        quintptr(reelkit::platform::moduleBase(maps, length, qt.constData(), size_t(qt.size()))),
        quintptr(0x7ffff7a00000));
    const QByteArray host = "/opt/app/bin/host";
    QCOMPARE(quintptr(reelkit::platform::moduleBase(
                 maps, length, host.constData(), size_t(host.size()))),
        quintptr(0x555555554000));
    // This is the beginning of a mapped path but not the whole of one. Comparing only as many
    // characters as were passed would match and give 0x555555554000; the answer for an unknown
    // module is 0.
    const QByteArray prefix = "/opt/app/bin/hos";
    QCOMPARE(quintptr(reelkit::platform::moduleBase(
                 maps, length, prefix.constData(), size_t(prefix.size()))),
        quintptr(0));
}

// The real maps: this function's code lies in an executable mapping of the
// suite itself, and a local variable in a readable, writable one.
void TestCrashLayer::mapsOfThisProcess()
{
    // Static, so that the megabyte does not lie on the thread's stack.
    static char buffer[1 << 20];
    const size_t length = reelkit::platform::readProcessMaps(buffer, sizeof buffer);
    QVERIFY(length > 0);
    // The text ends with a zero that the length does not count. The length must therefore stay
    // below the buffer's size, or this index would lie past its end.
    QCOMPARE(buffer[length], '\0');
    MapEntry code;
    // quotedByQt() is local to this source file, so its address lies in the suite's own code and
    // not in a library.
    QVERIFY(reelkit::platform::findMapping(buffer, length, quintptr(&quotedByQt), &code));
    QVERIFY(code.executable);
    // Both sides are made canonical because the kernel and Qt may name the same file through
    // different links.
    QCOMPARE(QFileInfo(pathOf(code)).canonicalFilePath(),
        QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    int local = 0;
    MapEntry stack;
    QVERIFY(reelkit::platform::findMapping(buffer, length, quintptr(&local), &stack));
    QVERIFY(stack.readable && stack.writable);
}

// A frame record is two words: at the frame pointer the caller's frame pointer, and 8 bytes above
// it the return address. The expected list starts with the program counter, followed by the return
// address of each record the walk accepted.
void TestCrashLayer::walk_data()
{
    // The frame records live on the main stack of kMaps; return addresses
    // point into the executable's code unless a row says otherwise.
    QTest::addColumn<QList<quintptr>>("memory"); // address, word, address, word ...
    QTest::addColumn<quintptr>("fp");
    QTest::addColumn<quintptr>("sp");
    QTest::addColumn<QList<quintptr>>("expected");

    // walk() passes this same number as a literal, so a change here needs one there.
    const quintptr pc = 0x555555557000;
    const quintptr s = 0x7fffffff0000;
    // From s + 0x100 the walk goes to s + 0x200 and s + 0x300, taking one return address from
    // each. The last record's frame pointer is 0, which ends the chain, but its own return address
    // 0x555555557300 still counts. The second return lies in the Qt library's code: a walk may
    // cross modules.
    QTest::newRow("three frames, then a frame pointer of 0")
        << QList<quintptr> { s + 0x100, s + 0x200, s + 0x108, 0x555555557100, s + 0x200, s + 0x300,
               s + 0x208, 0x7ffff7a90000, s + 0x300, 0, s + 0x308, 0x555555557300 }
        << quintptr(s + 0x100) << quintptr(s)
        << QList<quintptr> { pc, 0x555555557100, 0x7ffff7a90000, 0x555555557300 };
    // The record at s + 0x200 points back to s + 0x100. Its return address is kept, but the link
    // is not followed; otherwise the two frames would repeat until the output was full.
    QTest::newRow("a chain that loops back ends")
        << QList<quintptr> { s + 0x100, s + 0x200, s + 0x108, 0x555555557100, s + 0x200, s + 0x100,
               s + 0x208, 0x555555557200 }
        << quintptr(s + 0x100) << quintptr(s)
        << QList<quintptr> { pc, 0x555555557100, 0x555555557200 };
    // 0x55555555b000 lies in the heap, which is mapped rw-p. A return address must point into
    // executable memory, so this one is not reported and the walk ends with the program counter
    // alone.
    QTest::newRow("a return into data ends")
        << QList<quintptr> { s + 0x100, s + 0x200, s + 0x108, 0x55555555b000 }
        << quintptr(s + 0x100) << quintptr(s) << QList<quintptr> { pc };
    // The record in the heap can be read and holds a good return address, 0x555555557200. Only the
    // rule that frames stay inside the stack's mapping keeps it out of the result.
    QTest::newRow("a frame off the stack ends")
        << QList<quintptr> { s + 0x100, 0x55555555b000, s + 0x108, 0x555555557100, 0x55555555b000,
               s + 0x300, 0x55555555b008, 0x555555557200 }
        << quintptr(s + 0x100) << quintptr(s) << QList<quintptr> { pc, 0x555555557100 };
    // The program counter needs no frame, so it is reported even when the very first frame pointer
    // is useless.
    QTest::newRow("frame pointer not on the stack")
        << QList<quintptr> {} << quintptr(0x1234) << quintptr(s) << QList<quintptr> { pc };
    QTest::newRow("misaligned frame pointer")
        << QList<quintptr> {} << quintptr(s + 0x101) << quintptr(s) << QList<quintptr> { pc };
    // Aligned and inside the stack, so the bounds checks pass and it is the reader's false that
    // ends the walk.
    QTest::newRow("unreadable record")
        << QList<quintptr> {} << quintptr(s + 0x100) << quintptr(s) << QList<quintptr> { pc };
    // The stack pointer lies one page below the stack's start at 0x7ffffffde000, in no mapping.
    // The bounds then come from the mapping that holds the frame pointer, and the walk still
    // works.
    QTest::newRow("stack pointer in no mapping: the frame's mapping")
        << QList<quintptr> { s + 0x100, 0, s + 0x108, 0x555555557100 } << quintptr(s + 0x100)
        << quintptr(0x7ffffffdd000) << QList<quintptr> { pc, 0x555555557100 };
    // 0x7fffffffeff0 + 16 is 0x7ffffffff000, exactly the mapping's exclusive end, so both words
    // still fit.
    QTest::newRow("record at the mapping's last word pair")
        << QList<quintptr> { 0x7fffffffeff0, 0, 0x7fffffffeff8, 0x555555557100 }
        << quintptr(0x7fffffffeff0) << quintptr(s) << QList<quintptr> { pc, 0x555555557100 };
    // Here the second word would start at 0x7ffffffff000, outside the mapping. Both words exist in
    // the made-up memory, so the bounds check has to refuse the record before any reading does.
    QTest::newRow("record across the mapping's end")
        << QList<quintptr> { 0x7fffffffeff8, 0, 0x7ffffffff000, 0x555555557100 }
        << quintptr(0x7fffffffeff8) << quintptr(s) << QList<quintptr> { pc };
}

void TestCrashLayer::walk()
{
    QFETCH(QList<quintptr>, memory);
    QFETCH(quintptr, fp);
    QFETCH(quintptr, sp);
    QFETCH(QList<quintptr>, expected);
    FakeMemory fake;
    // Takes the list in pairs of address and word. An empty list gives no pass, and an odd last
    // entry would be ignored.
    for (int i = 0; i + 1 < memory.size(); i += 2)
        fake.words.insert(memory.at(i), memory.at(i + 1));
    uintptr_t out[64];
    const int n = reelkit::platform::walkFrames(
        kMaps.constData(), size_t(kMaps.size()), 0x555555557000, fp, sp, out, 64, readFake, &fake);
    QList<quintptr> got;
    // The walk sets the first n entries; the rest of the array is uninitialised and must not be
    // read.
    for (int i = 0; i < n; ++i)
        got << out[i];
    QCOMPARE(got, expected);
}

// All 200 records are sound and take 200 * 16 = 3200 bytes, well inside the stack's mapping.
// Nothing but the room in the output can stop this walk.
void TestCrashLayer::walkStopsAfter64Frames()
{
    FakeMemory fake;
    const quintptr s = 0x7fffffff0000;
    for (int i = 0; i < 200; ++i) {
        // Record i lies at s + 16 * i and links to the one directly above it. The return addresses
        // differ by i, so an entry tells which record it came from.
        fake.words.insert(s + quintptr(i) * 16, s + quintptr(i + 1) * 16);
        fake.words.insert(s + quintptr(i) * 16 + 8, 0x555555557000 + quintptr(i));
    }
    uintptr_t out[64];
    QCOMPARE(reelkit::platform::walkFrames(kMaps.constData(), size_t(kMaps.size()), 0x555555557000,
                 s, s, out, 64, readFake, &fake),
        64);
    // out[0] is the program counter and out[1] comes from record 0, so out[63] comes from record
    // 62. Record 0 returns to the program counter's own address, and the equal entry must not be
    // dropped, or this would be off by one.
    QCOMPARE(quintptr(out[63]), quintptr(0x555555557000 + 62));
}

void TestCrashLayer::reportText_data()
{
    QTest::addColumn<bool>("pointers");
    QTest::addColumn<QString>("module");
    QTest::addColumn<uint>("code");
    QTest::addColumn<bool>("write");
    QTest::addColumn<quintptr>("accessAddress");
    QTest::addColumn<QString>("expected");

    const QString head = QStringLiteral("Windows Version:12\nProcess:/opt/app/bin/host\n");
    // The call stack for the three frames that reportText() builds, so the two must change
    // together. Addresses show their low 32 bits: 0x7ffff7a90000 becomes F7A90000. A frame outside
    // every module keeps the two blanks after its address, and the report ends without a line
    // break.
    const QString stack = QStringLiteral("\nCallStack:\n55557000  /opt/app/bin/host"
                                         "\nF7A90000  /usr/lib/libQt5Core.so.5.15.8\n00000010  ");
    // Without records the module, code and address lines are gone, yet the heading of the call
    // stack stays.
    QTest::newRow("no records") << false << QString() << 0u << false << quintptr(0)
                                << head + QStringLiteral("\nCallStack:");
    // The stack text begins with a line break of its own, which makes the blank line after the
    // address line.
    QTest::newRow("write to 0x10")
        << true << "/opt/app/bin/host" << 0xC0000005u << true << quintptr(0x10)
        << head
            + QStringLiteral("Module: /opt/app/bin/host\nException Code:  C0000005\n"
                             "Write Address:  00000010\n")
            + stack;
    QTest::newRow("read, high address cut to 32 bits")
        << true << "/usr/lib/libQt5Core.so.5.15.8" << 0xC0000005u << false
        << quintptr(0x7f0012345678)
        << head
            + QStringLiteral("Module: /usr/lib/libQt5Core.so.5.15.8\nException Code:  C0000005\n"
                             "Read Address:  12345678\n")
            + stack;
    // The address line belongs to access violations alone. This code is not one, so the address of
    // 0 is not printed.
    QTest::newRow("uncaught exception, no address line")
        << true << "/opt/app/bin/host" << 0xE06D7363u << false << quintptr(0)
        << head + QStringLiteral("Module: /opt/app/bin/host\nException Code:  E06D7363\n") + stack;
    // Without a module the label goes as well, but the line break stays: an empty line stands in
    // its place.
    QTest::newRow("abort outside every module")
        << true << QString() << 0x40000015u << false << quintptr(0)
        << head + QStringLiteral("\nException Code:  40000015\n") + stack;
    QTest::newRow("small code padded")
        << true << QString() << 0x1Du << false << quintptr(0)
        << head + QStringLiteral("\nException Code:  0000001D\n") + stack;
}

void TestCrashLayer::reportText()
{
    QFETCH(bool, pointers);
    QFETCH(QString, module);
    QFETCH(uint, code);
    QFETCH(bool, write);
    QFETCH(quintptr, accessAddress);
    QFETCH(QString, expected);
    const QByteArray host = "/opt/app/bin/host";
    const QByteArray qt = "/usr/lib/libQt5Core.so.5.15.8";
    // The bytes stay in named variables until the report is made, since the facts and frames are
    // given raw pointers into them. A temporary here would leave them dangling.
    const QByteArray moduleBytes = module.toUtf8();
    reelkit::CrashFrame frames[3];
    frames[0] = { 0x555555557000, host.constData(), size_t(host.size()) };
    frames[1] = { 0x7ffff7a90000, qt.constData(), size_t(qt.size()) };
    frames[2] = { 0x10, nullptr, 0 };
    reelkit::CrashReportFacts facts;
    facts.systemVersion = "12";
    facts.process = "/opt/app/bin/host";
    facts.hasPointers = pointers;
    facts.module = moduleBytes.constData();
    facts.moduleLength = size_t(moduleBytes.size());
    facts.code = code;
    // Derived from the code and not a column, so a row cannot contradict itself: just the two rows
    // with 0xC0000005 print an address line.
    facts.accessViolation = code == EXCEPTION_ACCESS_VIOLATION;
    facts.write = write;
    facts.accessAddress = accessAddress;
    if (pointers) {
        facts.frames = frames;
        facts.frameCount = 3;
    }
    QCOMPARE(report(facts), expected);
}

// From records to facts: the module from the maps, the access from the
// parameters, the stack from the frame records.
void TestCrashLayer::reportFromRecords()
{
    const quintptr s = 0x7fffffff0000;
    FakeMemory fake;
    // One record is enough: its frame pointer of 0 ends the chain after the return address into
    // the Qt library.
    fake.words.insert(s + 0x100, 0);
    fake.words.insert(s + 0x108, 0x7ffff7a90000);
    EXCEPTION_RECORD record;
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    record.ExceptionAddress = reinterpret_cast<void*>(quintptr(0x555555557010));
    // An access violation carries two parameters: first 1 for a write or 0 for a read, then the
    // address touched. With 1 and 0x10 the report says "Write Address:  00000010".
    record.NumberParameters = 2;
    record.ExceptionInformation[0] = 1;
    record.ExceptionInformation[1] = 0x10;
    CONTEXT context;
    // Just the frame and stack pointers are set. The first line of the expected call stack,
    // 55557010, therefore has to come from ExceptionAddress and not from the context's instruction
    // pointer.
    context.Rbp = s + 0x100;
    context.Rsp = s;
    EXCEPTION_POINTERS pointers;
    pointers.ExceptionRecord = &record;
    pointers.ContextRecord = &context;
    reelkit::CrashFrame frames[reelkit::kMaxCrashFrames];
    reelkit::CrashReportFacts facts;
    facts.systemVersion = "12";
    facts.process = "/opt/app/bin/host";
    reelkit::collectCrashFacts(
        &pointers, kMaps.constData(), size_t(kMaps.size()), readFake, &fake, frames, &facts);
    QCOMPARE(quintptr(facts.moduleBase), quintptr(0x555555554000));
    QCOMPARE(report(facts),
        QStringLiteral("Windows Version:12\nProcess:/opt/app/bin/host\n"
                       "Module: /opt/app/bin/host\nException Code:  C0000005\n"
                       "Write Address:  00000010\n\nCallStack:\n55557010  /opt/app/bin/host\n"
                       "F7A90000  /usr/lib/x86_64-linux-gnu/libQt5Core.so.5.15.8"));

    // Null records must still give a usable report. The frame array still holds the entries of the
    // first call, and none of them may turn up here.
    reelkit::CrashReportFacts none;
    none.systemVersion = "12";
    none.process = "/opt/app/bin/host";
    reelkit::collectCrashFacts(
        nullptr, kMaps.constData(), size_t(kMaps.size()), readFake, &fake, frames, &none);
    QCOMPARE(report(none),
        QStringLiteral("Windows Version:12\nProcess:/opt/app/bin/host\n\nCallStack:"));
}

void TestCrashLayer::quotedLikeQt_data()
{
    // There is no column for the expected text: quotedByQt() supplies it for each row.
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Exception Code:  C0000005";
    QTest::newRow("empty") << "";
    QTest::newRow("quote and backslash") << "a \"b\" c\\d";
    QTest::newRow("tab and carriage return") << "a\tb\rc";
    QTest::newRow("other control") << QStringLiteral("a") + QChar(0x01) + QStringLiteral("b");
    // Qt leaves printable characters beyond ASCII as they are. The handler meets them as UTF-8
    // sequences of two or three bytes and must pass these on unescaped.
    QTest::newRow("non-ASCII path") << QStringLiteral("/home/j\u00f6rg/\u65e5\u672c/app");
}

void TestCrashLayer::quotedLikeQt()
{
    QFETCH(QString, text);
    QCOMPARE(quotedByHandler(text), quotedByQt(text));
}

void TestCrashLayer::logLineLikeTheLogger_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<quint64>("thread");
    // Small figures need their leading zeros: the stamp reads 2024-03-09 07:05:03.042.
    QTest::newRow("ordinary") << QDateTime(QDate(2024, 3, 9), QTime(7, 5, 3, 42), Qt::UTC)
                              << quint64(0x7f12ab34cd00);
    QTest::newRow("leap day, last millisecond")
        << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::UTC) << quint64(1);
    QTest::newRow("epoch") << QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC) << quint64(0);
    // 2100 is no leap year although 4 divides it. A calendar that added a leap day every fourth
    // year would give 30 December here. The thread id is the largest 64-bit value, so it tests the
    // width of that field too.
    QTest::newRow("far") << QDateTime(QDate(2100, 12, 31), QTime(12, 0), Qt::UTC)
                         << quint64(0xffffffffffffffffull);
}

void TestCrashLayer::logLineLikeTheLogger()
{
    QFETCH(QDateTime, time);
    QFETCH(quint64, thread);
    char buffer[256];
    FixedText out(buffer, sizeof buffer);
    // The prefix takes milliseconds since the epoch and works out the date by itself, and the
    // message is appended right behind it. The rows are in UTC, so the expected stamp from Qt is
    // in UTC as well.
    reelkit::appendLogLinePrefix(out, time.toMSecsSinceEpoch(), thread);
    out.append("Start");
    const QByteArray stamp = time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    const QString message = QStringLiteral("Start");
    reelkit::LogLineParts parts;
    parts.timestamp = stamp.constData();
    // The prefix function takes no message type, so its line can match the logger's for this one
    // type alone.
    parts.type = QtInfoMsg;
    parts.threadId = thread;
    parts.message = &message;
    QCOMPARE(QString::fromUtf8(out.data(), int(out.size())), reelkit::LogLine::text(parts));
}

void TestCrashLayer::moduleBaseName_data()
{
    QTest::addColumn<QString>("path");
    // The rule is QFileInfo's: the name ends at its first dot, not its last. This row gives
    // "libQt5Core", not "libQt5Core.so.5.15".
    QTest::newRow("library") << "/usr/lib/x86_64-linux-gnu/libQt5Core.so.5.15.8";
    QTest::newRow("executable") << "/opt/app/bin/host";
    // Dots before the last slash do not count: the result is "host", not "/opt/app".
    QTest::newRow("dot in folder") << "/opt/app.d/bin/host.real";
    // The first dot is the first character, so the base name is empty and nothing is appended.
    QTest::newRow("hidden file") << "/opt/.host";
    QTest::newRow("bare") << "host.so";
}

void TestCrashLayer::moduleBaseName()
{
    QFETCH(QString, path);
    const QByteArray bytes = path.toUtf8();
    char buffer[256];
    FixedText out(buffer, sizeof buffer);
    reelkit::appendModuleBaseName(out, bytes.constData(), size_t(bytes.size()));
    QCOMPARE(QString::fromUtf8(out.data(), int(out.size())), QFileInfo(path).baseName());
}

void TestCrashLayer::fixedTextCutsOff()
{
    // Eight bytes hold seven characters and the closing zero. After "abc" there is room for four
    // of the eight hex digits, so the number C0000005 is cut to C000 and not left out as a whole.
    char buffer[8];
    FixedText out(buffer, sizeof buffer);
    out.append("abc");
    out.appendHex(0xC0000005, 8);
    QCOMPARE(QByteArray(out.data()), QByteArray("abcC000"));
    QVERIFY(out.truncated());
    // Clearing empties the text and also takes back the truncated mark. The six characters of
    // "-42007" then fit, with the 7 padded to three digits.
    out.clear();
    out.appendDecimal(-42);
    out.appendPadded(7, 3);
    QCOMPARE(QByteArray(out.data()), QByteArray("-42007"));
    QVERIFY(!out.truncated());
}

void TestCrashLayer::signalCodes_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<uint>("code");
    QTest::newRow("SIGSEGV") << SIGSEGV << 0xC0000005u;
    QTest::newRow("SIGBUS") << SIGBUS << 0xC0000006u;
    QTest::newRow("SIGFPE") << SIGFPE << 0xC0000094u;
    QTest::newRow("SIGILL") << SIGILL << 0xC000001Du;
    QTest::newRow("SIGABRT") << SIGABRT << 0x40000015u;
    // A signal with no exception code of its own gives 0.
    QTest::newRow("SIGTERM") << SIGTERM << 0u;
}

void TestCrashLayer::signalCodes()
{
    QFETCH(int, signal);
    QFETCH(uint, code);
    QCOMPARE(uint(reelkit::exceptionCodeForSignal(signal)), code);
}

void TestCrashLayer::recordsFromEvent_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("uncaught");
    QTest::addColumn<uint>("code");
    QTest::addColumn<uint>("parameters");
    QTest::addColumn<quintptr>("first");
    // Only the access violations carry parameters, and the first of them tells a write (1) from a
    // read (0). The test sets a fault address in every row, so the bus error and the abort show
    // that it is not passed on as a parameter there.
    QTest::newRow("write fault") << SIGSEGV << true << false << 0xC0000005u << 2u << quintptr(1);
    QTest::newRow("read fault") << SIGSEGV << false << false << 0xC0000005u << 2u << quintptr(0);
    QTest::newRow("bus error") << SIGBUS << false << false << 0xC0000006u << 0u << quintptr(0);
    QTest::newRow("abort") << SIGABRT << false << false << 0x40000015u << 0u << quintptr(0);
    // No signal is involved: the flag alone must select the code 0xE06D7363.
    QTest::newRow("uncaught exception") << 0 << false << true << 0xE06D7363u << 0u << quintptr(0);
}

void TestCrashLayer::recordsFromEvent()
{
    QFETCH(int, signal);
    QFETCH(bool, write);
    QFETCH(bool, uncaught);
    QFETCH(uint, code);
    QFETCH(uint, parameters);
    QFETCH(quintptr, first);
    reelkit::platform::CrashEvent event;
    // The fields get different values, so that one copied into another's place shows up.
    event.signal = signal;
    event.signalCode = 2;
    event.faultAddress = 0x18;
    event.write = write;
    event.uncaughtException = uncaught;
    event.registers.rip = 0x555555557010;
    event.registers.rsp = 0x7fffffff0000;
    event.registers.rbp = 0x7fffffff0100;
    event.registers.r15 = 15;
    EXCEPTION_RECORD record;
    CONTEXT context;
    reelkit::recordsFromEvent(event, &record, &context);
    QCOMPARE(uint(record.ExceptionCode), code);
    QCOMPARE(quintptr(record.ExceptionAddress), quintptr(0x555555557010));
    QCOMPARE(uint(record.NumberParameters), parameters);
    QCOMPARE(quintptr(record.ExceptionInformation[0]), first);
    // Without parameters both information words must still read 0, so no stale value is left for a
    // later reader.
    QCOMPARE(quintptr(record.ExceptionInformation[1]), parameters ? quintptr(0x18) : quintptr(0));
    QCOMPARE(context.Signal, signal);
    QCOMPARE(context.SignalCode, 2);
    QCOMPARE(quintptr(context.FaultAddress), quintptr(0x18));
    QCOMPARE(quint64(context.Rbp), quint64(0x7fffffff0100));
    // Back from the context to registers. The values must survive the round trip, r15 included,
    // though it plays no part in the frame walk.
    const reelkit::platform::CrashRegisters back = reelkit::registersOf(context);
    QCOMPARE(quint64(back.rip), quint64(event.registers.rip));
    QCOMPARE(quint64(back.rsp), quint64(event.registers.rsp));
    QCOMPARE(quint64(back.r15), quint64(15));
}

void TestCrashLayer::cpuFigures_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("revision");
    // Two processors with different figures: the first block counts, so family 6 is expected and
    // not 7. The number of tabs before the colon varies and must not matter.
    const QByteArray x86 = "processor\t: 0\ncpu family\t: 6\nmodel\t\t: 158\nstepping\t: 10\n\n"
                           "processor\t: 1\ncpu family\t: 7\nmodel\t\t: 1\nstepping\t: 2\n";
    // The revision packs model and stepping: 158 * 256 + 10 = 40458, the number that
    // machineDescription() uses too. The type follows from the machine name, not from the text, as
    // the next row shows with the same text.
    QTest::newRow("x86-64") << x86 << "x86_64" << 8664 << 6 << ((158 << 8) | 10);
    QTest::newRow("i686") << x86 << "i686" << 586 << 6 << ((158 << 8) | 10);
    // Neither the machine nor the text gives x86 figures, so all three stay 0.
    QTest::newRow("arm64") << QByteArray("processor\t: 0\nCPU part\t: 0xd0c\n") << "aarch64" << 0
                           << 0 << 0;
    QTest::newRow("empty") << QByteArray() << "x86_64" << 8664 << 0 << 0;
}

void TestCrashLayer::cpuFigures()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, machine);
    QFETCH(int, type);
    QFETCH(int, level);
    QFETCH(int, revision);
    const auto cpu = reelkit::platform::parseCpuInfo(text, machine);
    QCOMPARE(cpu.type, type);
    QCOMPARE(cpu.level, level);
    QCOMPARE(cpu.revision, revision);
    // The text names two processors, yet the parser leaves the count at 0. cpuDescription() is
    // what fills it in, checked below on the real machine.
    QCOMPARE(cpu.processors, 0);
    QVERIFY(reelkit::platform::cpuDescription().processors >= 1);
}

void TestCrashLayer::machineDescription()
{
    reelkit::MachineFacts f;
    f.docPath = "/home/u/Documents";
    f.appData = "/home/u/.local/share/App";
    f.dbFile = "/home/u/.local/share/App/config.db";
    f.version = "10.0.3.5";
    f.productType = "debian";
    f.productVersion = "12";
    f.resolution = QSize(1920, 1080);
    f.dpi = 1.25;
    f.appDir = "/opt/app/";
    f.processors = 8;
    f.processorType = 8664;
    f.processorLevel = 6;
    f.processorRevision = 40458;
    // Exactly 16 * 1024^3 bytes plus a remainder, which must not show: the line says 16 GB.
    f.totalMemoryBytes = 17179869184LL + 12345;
    f.memoryLoadPercent = 37;
    f.cpuDetails = "CPU ID:x86_64 Family 6 Model 158 Stepping 10 ,CPU Name:Some CPU";
    // Strings appear in quotes and the size as QSize(...), the way QDebug prints them. The order
    // and number of the lines are part of the check.
    QCOMPARE(reelkit::machineDescriptionLines(f),
        QStringList({ "DocPath: \"/home/u/Documents\"", "AppData: \"/home/u/.local/share/App\"",
            "DBFile: \"/home/u/.local/share/App/config.db\"",
            "System: \"10.0.3.5\" \"debian\" \"12\"", "Resolution: QSize(1920, 1080)", "DPI: 1.25",
            "App Dir: \"/opt/app/\"", "CPU: 8", "CPU Type: 8664 6 40458",
            "Memeory(GB): 16 GB Memeory Used(%): 37",
            "\"CPU ID:x86_64 Family 6 Model 158 Stepping 10 ,CPU Name:Some CPU\"" }));
}

// No memory total is set, which stands for a failed query. The first nine lines stay, one line
// about the failure follows, and the processor details are dropped: ten lines instead of eleven.
void TestCrashLayer::machineDescriptionWithoutMemory()
{
    reelkit::MachineFacts f;
    f.processors = 2;
    f.cpuDetails = "never shown";
    const QStringList lines = reelkit::machineDescriptionLines(f);
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.at(7), QStringLiteral("CPU: 2"));
    QCOMPARE(lines.last(), QStringLiteral("Get Memeory Information failed."));
}

// Creates a QCoreApplication and no GUI, which is enough here; mapsOfThisProcess() needs it for
// applicationFilePath().
QTEST_GUILESS_MAIN(TestCrashLayer)
#include "tst_crashlayer.moc"
