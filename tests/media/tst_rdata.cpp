/*
 * Checks how an RData item starts out, judges itself ready or valid, derives its digest, takes a
 * file, and copies, links or clones itself. Expected digests come from md5sumOfText, which hashes
 * a text by way of a file instead of asking the item, and identityText supplies that text for
 * items with a file. Follower is used where a test has to see a linked item's signals arrive. The
 * tests build their own items and share only the temporary folder, so none needs another to have
 * run first.
 */
#include "media/rdata.h"

#include "systemtool.h"
#include "testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Counts what it hears from the item it follows.
class Follower : public RData
{
    Q_OBJECT

public:
    using RData::RData;
    // Property names in order of arrival; a doubled connection would show up as a repeated name.
    QStringList heard;

protected:
    // Overrides the base class's virtual slot, so the link under test is the one RData sets up
    // itself; the tests make no connection of their own.
    void slotParentValueChange(const QString& property) override { heard << property; }
};

// The digest md5sum gives for a text, through a file holding it.
QString md5sumOfText(const QString& folder, const QString& text)
{
    // The same file is rewritten by each call, so a digest has to be taken before the next text
    // goes in.
    const QString path = folder + QStringLiteral("/identity.txt");
    // A write failure yields a text that cannot equal a digest, so the caller's comparison fails
    // and shows the cause.
    if (!writeBytes(path, text.toUtf8()))
        return QStringLiteral("<unwritable>");
    return md5sumOf(path);
}

// The identity text of a file, composed here from what stat reports.
QString identityText(const QString& path)
{
    // QFileInfo is built afresh on each call, so a file rewritten since the last call is seen with
    // its new size and time.
    const QFileInfo info(path);
    // The three parts follow each other without a separator: for Holiday.mp4 with 300 bytes the
    // text begins with HOLIDAY.MP4, goes on with the modification time cut to whole seconds, and
    // ends in 300.
    return info.fileName().toUpper()
        + info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        + QString::number(info.size());
}

} // namespace

class TestRData : public QObject
{
    Q_OBJECT

private slots:
    void newItem();
    void readiness_data();
    void readiness();
    void md5OfIdentityText();
    void md5OfUrlOrId();
    void setFile();
    void copyValues();
    void copyWithLinkTwiceCallsOnce();
    void cloneIsPlainItem();
    void reloadImage();

private:
    // One folder for all test functions, removed with the test object. Files stay between
    // functions, so each function uses names of its own or rewrites what it finds.
    QTemporaryDir m_dir;
};

// Fixes the starting values that other tests build on: readiness leaves `ready` at 0 for its
// undecided rows, and copyValues expects the untouched db_name to still be rdata.db.
void TestRData::newItem()
{
    RData item;
    QVERIFY(QRegularExpression(QStringLiteral("^r_data:[0-9a-f]{32}$")).match(item.id).hasMatch());
    QCOMPARE(item.kind, -1);
    QVERIFY(item.can_remove);
    QVERIFY(item.is_local_file);
    QCOMPARE(item.db_name, QStringLiteral("rdata.db"));
    QCOMPARE(item.ready, 0);
    QVERIFY(item.display_widget.isNull());
    QCOMPARE(item.get_max_duration(), qint64(0));
    // Two items alive together must differ in id, as an item with neither file nor URL is hashed
    // by it.
    RData other;
    QVERIFY(other.id != item.id);
}

// Covers all 36 combinations of three sizes, local or URL, three readiness values and the `valid`
// flag. In each row where isReady is false, isValid is false too: "local 250 not ready valid" has
// both the size and the flag and still fails.
void TestRData::readiness_data()
{
    QTest::addColumn<int>("size"); // -1: no file
    QTest::addColumn<bool>("local");
    QTest::addColumn<int>("ready");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("isReady");
    QTest::addColumn<bool>("isValid");

    struct Row
    {
        // Row names must stay unique to be useful, since they are how a failing combination is
        // reported and picked on the command line.
        const char* name;
        int size;
        bool local;
        int ready;
        bool valid;
        bool isReady;
        bool isValid;
    };
    // A local file is ready above 100 bytes and valid above 200; a URL item
    // is both; a decided readiness wins, and `valid` stands in for the size.
    const Row rows[] = {
        { "local missing", -1, true, 0, false, false, false },
        { "local missing valid", -1, true, 0, true, false, false },
        { "local 150", 150, true, 0, false, true, false },
        { "local 150 valid", 150, true, 0, true, true, true },
        { "local 250", 250, true, 0, false, true, true },
        { "local 250 valid", 250, true, 0, true, true, true },
        { "local missing ready", -1, true, 1, false, true, false },
        { "local missing ready valid", -1, true, 1, true, true, true },
        { "local 150 ready", 150, true, 1, false, true, false },
        { "local 150 ready valid", 150, true, 1, true, true, true },
        { "local 250 ready", 250, true, 1, false, true, true },
        { "local 250 ready valid", 250, true, 1, true, true, true },
        { "local missing not ready", -1, true, -1, false, false, false },
        { "local missing not ready valid", -1, true, -1, true, false, false },
        { "local 150 not ready", 150, true, -1, false, false, false },
        { "local 150 not ready valid", 150, true, -1, true, false, false },
        { "local 250 not ready", 250, true, -1, false, false, false },
        { "local 250 not ready valid", 250, true, -1, true, false, false },
        { "url missing", -1, false, 0, false, true, true },
        { "url missing valid", -1, false, 0, true, true, true },
        { "url 150", 150, false, 0, false, true, true },
        { "url 150 valid", 150, false, 0, true, true, true },
        { "url 250", 250, false, 0, false, true, true },
        { "url 250 valid", 250, false, 0, true, true, true },
        { "url missing ready", -1, false, 1, false, true, true },
        { "url missing ready valid", -1, false, 1, true, true, true },
        { "url 150 ready", 150, false, 1, false, true, true },
        { "url 150 ready valid", 150, false, 1, true, true, true },
        { "url 250 ready", 250, false, 1, false, true, true },
        { "url 250 ready valid", 250, false, 1, true, true, true },
        { "url missing not ready", -1, false, -1, false, false, false },
        { "url missing not ready valid", -1, false, -1, true, false, false },
        { "url 150 not ready", 150, false, -1, false, false, false },
        { "url 150 not ready valid", 150, false, -1, true, false, false },
        { "url 250 not ready", 250, false, -1, false, false, false },
        { "url 250 not ready valid", 250, false, -1, true, false, false },
    };
    // Values are streamed in the order the columns were added; swapping two of the bool columns
    // would still run but test the wrong thing.
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.size << row.local << row.ready << row.valid << row.isReady
                                << row.isValid;
}

void TestRData::readiness()
{
    QFETCH(int, size);
    QFETCH(bool, local);
    QFETCH(int, ready);
    QFETCH(bool, valid);
    QFETCH(bool, isReady);
    QFETCH(bool, isValid);

    // The name depends on the size alone, so several rows share one file. Each row therefore
    // writes or removes it again instead of trusting what an earlier row left.
    const QString path = m_dir.filePath(QStringLiteral("clip-%1.mp4").arg(size));
    if (size >= 0)
        QVERIFY(writeBytes(path, randomBytes(size)));
    else
        QFile::remove(path);

    RData item;
    item.file = path;
    item.is_local_file = local;
    if (!local)
        item.url = QStringLiteral("https://media.example/clip.mp4");
    // set_ready is given a yes or no, which becomes 1 or -1. Undecided, 0, cannot be asked for
    // this way, so those rows leave the new item's value alone.
    if (ready != 0)
        item.set_ready(ready == 1);
    QCOMPARE(item.ready, ready);
    // Assigned after set_ready, so the checks below see the row's own flag whatever that call did.
    item.valid = valid;
    QCOMPARE(item.is_ready(), isReady);
    QCOMPARE(item.is_valid(), isValid);
    QCOMPARE(item.is_url(), !local);
}

// Follows one digest through its life: computed and stored in `md5`, matched by a twin file, kept
// while stale, then recomputed on demand.
void TestRData::md5OfIdentityText()
{
    const QString path = m_dir.filePath(QStringLiteral("Holiday.mp4"));
    QVERIFY(writeBytes(path, randomBytes(300)));
    RData item;
    item.file = path;
    const QString first = item.get_md5();
    QCOMPARE(first, md5sumOfText(m_dir.path(), identityText(path)));
    QCOMPARE(item.md5, first);

    // The bytes do not count: a like-named file of one size and time in
    // another folder agrees.
    const QString twin = m_dir.filePath(QStringLiteral("other/Holiday.mp4"));
    // Nothing here creates the folder "other", so writeBytes has to do it.
    QVERIFY(writeBytes(twin, randomBytes(300)));
    {
        // The file is opened without truncation because setFileTime needs an open file and the 300
        // bytes must stay. The inner block closes it before the digest is taken.
        QFile file(twin);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(
            file.setFileTime(QFileInfo(path).lastModified(), QFileDevice::FileModificationTime));
    }
    RData other;
    other.file = twin;
    QCOMPARE(other.get_md5(), first);

    // Going from 300 to 400 bytes changes the identity text even if both writes fall within the
    // same second, which the time part could not tell apart.
    QVERIFY(writeBytes(path, randomBytes(400)));
    // With false the stored digest is returned although the file has changed; only true makes the
    // item look again.
    QCOMPARE(item.get_md5(false), first);
    const QString second = item.get_md5(true);
    QVERIFY(second != first);
    QCOMPARE(second, md5sumOfText(m_dir.path(), identityText(path)));
    // The refreshed digest has replaced the stored one, so a call without an argument now returns
    // it.
    QCOMPARE(item.get_md5(), second);
}

// Shows what is hashed when no local file counts: the URL for a web item, even with `file` filled
// in, and the id for an item that has neither.
void TestRData::md5OfUrlOrId()
{
    RData web;
    web.is_local_file = false;
    web.url = QStringLiteral("https://media.example/a.mp4");
    web.file = m_dir.filePath(QStringLiteral("never-written.mp4"));
    QCOMPARE(web.get_md5(), md5sumOfText(m_dir.path(), web.url));

    RData bare;
    QCOMPARE(bare.get_md5(), md5sumOfText(m_dir.path(), bare.id));
}

// After set_file, file_state tells whether a local item's file is there: -1 for present.mp4, 0 for
// a path that does not exist.
void TestRData::setFile()
{
    const QString path = m_dir.filePath(QStringLiteral("present.mp4"));
    QVERIFY(writeBytes(path, randomBytes(10)));

    RData local;
    local.set_file(m_dir.filePath(QStringLiteral("absent.mp4")));
    QCOMPARE(local.file_state, 0);
    local.set_file(path);
    QCOMPARE(local.file, path);
    QCOMPARE(local.file_state, -1);
    QCOMPARE(local.get_file_size(), qint64(10));
    QCOMPARE(local.fileBaseName(), QStringLiteral("present"));
    QCOMPARE(local.suffix(), QStringLiteral("mp4"));

    RData remote;
    // Cleared before set_file because the call depends on it: the same existing path that gave -1
    // above leaves 0 here.
    remote.is_local_file = false;
    remote.set_file(path);
    QCOMPARE(remote.file_state, 0);
}

// Gives the source values unlike a new item's, such as kind 3 against -1 and ready -1 against 0,
// so a field that is not copied shows up. A field added to the copy needs a line in both halves.
void TestRData::copyValues()
{
    RData source;
    // Its address serves as a recognisable host_pointer; the copy must hold the same pointer.
    int marker = 0;
    source.pinned = 1;
    source.kind = 3;
    source.host_text = QStringLiteral("h1");
    source.file_state = 7;
    source.file = QStringLiteral("/media/a.png");
    source.url = QStringLiteral("https://media.example/a.png");
    source.kind_name = QStringLiteral("image");
    source.name = QStringLiteral("A");
    source.tooltip = QStringLiteral("tip");
    source.can_remove = false;
    source.hidden = true;
    source.is_local_file = false;
    source.ask_remove = true;
    source.host_text3 = QStringLiteral("h3");
    source.host_pointer = &marker;
    source.image = QStringLiteral("/media/a-thumb.png");
    source.ready = -1;
    source.no_menu = true;
    // From here on, all the fields except host_text2's neighbours in the copied group are set to
    // prove they stay behind; the target must keep its own values for them.
    source.md5 = QStringLiteral("SOURCE");
    source.valid = true;
    source.db_name = QStringLiteral("other.db");
    source.host_text2 = QStringLiteral("h2");
    source.host_flag = true;

    RData target;
    // Saved first, as the id is generated and could not be known after an overwrite.
    const QString targetId = target.id;
    source.set_object_value(&target);
    QCOMPARE(target.pinned, 1);
    QCOMPARE(target.kind, 3);
    QCOMPARE(target.host_text, source.host_text);
    QCOMPARE(target.file_state, 7);
    QCOMPARE(target.file, source.file);
    QCOMPARE(target.url, source.url);
    QCOMPARE(target.kind_name, source.kind_name);
    QCOMPARE(target.name, source.name);
    QCOMPARE(target.tooltip, source.tooltip);
    QCOMPARE(target.can_remove, false);
    QCOMPARE(target.hidden, true);
    QCOMPARE(target.is_local_file, false);
    QCOMPARE(target.ask_remove, true);
    QCOMPARE(target.host_text3, source.host_text3);
    QCOMPARE(target.host_pointer, static_cast<void*>(&marker));
    QCOMPARE(target.image, source.image);
    QCOMPARE(target.ready, -1);
    QCOMPARE(target.no_menu, true);
    // Identity, cache, validity and the host's private values stay.
    QCOMPARE(target.id, targetId);
    QVERIFY(target.md5.isEmpty());
    QCOMPARE(target.valid, false);
    QCOMPARE(target.db_name, QStringLiteral("rdata.db"));
    QVERIFY(target.host_text2.isEmpty());
    QCOMPARE(target.host_flag, false);
    QCOMPARE(target.linked, false);
    QVERIFY(!source.parent_data);

    // A null target is accepted even when a link is asked for, and leaves the source without a
    // parent.
    source.set_object_value(nullptr, true);
    QVERIFY(!source.parent_data);
}

// Linking the same pair again must not add a second connection: with two, one emit would put
// "name" into `heard` twice.
void TestRData::copyWithLinkTwiceCallsOnce()
{
    Follower source;
    RData target;
    source.set_object_value(&target, true);
    source.set_object_value(&target, true);
    QVERIFY(target.linked);
    QCOMPARE(source.parent_data, &target);

    emit target.valuedChanged(QStringLiteral("name"));
    QCOMPARE(source.heard, QStringList { QStringLiteral("name") });
    // Emitted without a property name, the signal must not reach the follower, so the count stays
    // at 1.
    emit target.valuedChanged();
    QCOMPARE(source.heard.size(), 1);
}

// Cloning goes through a Follower to show that the result is an RData, not the source's own class,
// and that digest and validity start afresh.
void TestRData::cloneIsPlainItem()
{
    QObject owner;
    // Source and clones are children of `owner`, which deletes them at the end of the test;
    // nothing here may delete them as well.
    auto* source = new Follower(&owner);
    source->name = QStringLiteral("Clip");
    source->kind = 0;
    source->md5 = QStringLiteral("CACHED");
    source->valid = true;

    RData* copy = source->clone();
    QCOMPARE(copy->metaObject()->className(), "RData");
    QCOMPARE(copy->parent(), &owner);
    QVERIFY(QRegularExpression(QStringLiteral("^r_data:.+_clone_\\d{1,3}$"))
                .match(copy->id)
                .hasMatch());
    // The pattern above accepts any text before the suffix; this ties it to the source's own id.
    QVERIFY(copy->id.startsWith(source->id + QStringLiteral("_clone_")));
    QCOMPARE(copy->name, source->name);
    QCOMPARE(copy->kind, 0);
    QVERIFY(copy->md5.isEmpty());
    QCOMPARE(copy->valid, false);
    QVERIFY(!copy->linked);

    // A given id is taken as it is, with no suffix, and true links the source to the clone as
    // set_object_value does.
    RData* named = source->clone(QStringLiteral("given"), true);
    QCOMPARE(named->id, QStringLiteral("given"));
    QVERIFY(named->linked);
    QCOMPARE(source->parent_data, named);
    emit named->valuedChanged(QStringLiteral("file"));
    QCOMPARE(source->heard, QStringList { QStringLiteral("file") });
}

void TestRData::reloadImage()
{
    RData item;
    // The spy must exist before the call, since it records only signals emitted after it connects.
    QSignalSpy spy(&item, &RData::signal_reload_image);
    item.reload_image(QSize(116, 80));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toSize(), QSize(116, 80));
}

// Runs with a QCoreApplication, so no display is needed and no widget can be created here.
QTEST_GUILESS_MAIN(TestRData)

#include "tst_rdata.moc"
