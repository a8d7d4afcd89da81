/*
 * Checks the block cipher RContentCipher and the text functions encryptContent and decryptContent.
 * The cipher is first compared with the openssl program, using tables printed by a Python model,
 * and the text functions are then held to stored vectors, random texts and edge cases. Bad
 * padding, an empty key and partial blocks must give an empty result. initTestCase has to succeed
 * first, because it loads the tables the OpenSSL comparison passes to the cipher. The random
 * generators have fixed seeds, so a failure repeats on the next run.
 */
#include "foundation/contentcipher.h"
#include "foundation/rcontentcipher_p.h"

#include "childprogram.h"
#include "logcapture.h"

#include "reelkit_settings_p.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

using reelkit::RContentCipher;

namespace {

// Compared with the lower-cased key of the build, so it has to stay in lower case itself.
const char defaultKey[] = "5d0e71a4f92c3b68e07d1f5a2b9c4e36";
const QString model = QStringLiteral(REELKIT_SOURCE_DIR "/tests/support/contentcipher_model.py");

QByteArray libraryKey()
{
    return QByteArray::fromHex(REELKIT_CONTENT_CIPHER_KEY);
}

// Enciphers data with the openssl command line tool and returns its raw output. If the tool cannot
// be started the result is a readable text that matches no expected ciphertext, so the caller's
// comparison fails and shows the reason.
QByteArray openssl(const QByteArray& key, const QByteArray& data, bool pad)
{
    // OpenSSL 3 keeps Blowfish in its legacy provider. Naming a provider stops the default one
    // from loading by itself, so both are listed.
    QStringList args { "enc", "-bf-ecb", "-nosalt", "-K", QString::fromLatin1(key.toHex()),
        "-provider", "legacy", "-provider", "default" };
    if (!pad)
        args << "-nopad";
    QProcess p;
    p.start("openssl", args);
    if (!p.waitForStarted(10000))
        return "not started";
    p.write(data);
    // The tool reads to the end of its input before it writes the last block; without closing the
    // channel it would wait until the timeout.
    p.closeWriteChannel();
    p.waitForFinished(10000);
    if (p.exitCode() != 0)
        qWarning() << p.readAllStandardError();
    return p.readAllStandardOutput();
}

// A text of random code points (letters, CJK, emoji, blanks).
QString randomText(QRandomGenerator& random, int length)
{
    // Both ends belong to the range. A range is picked first and a code point in it second, so an
    // emoji is as likely as an ASCII letter.
    static const QVector<QPair<uint, uint>> ranges { { 0x20, 0x7e }, { 0xa0, 0x17f },
        { 0x4e00, 0x9fff }, { 0x1f600, 0x1f64f } };
    QString text;
    for (int i = 0; i < length; ++i) {
        const auto& range = ranges.at(random.bounded(ranges.size()));
        // bounded() leaves out its upper limit, hence the + 1 to reach range.second.
        const char32_t c = char32_t(range.first + random.bounded(range.second - range.first + 1));
        // Emoji lie above 0xffff and take two QChars, so the text can be longer than length, which
        // counts code points.
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

} // namespace

class TestContentCipher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesOpenSslUnderPiTables();
    void knownAnswers();
    void randomRoundTrips();
    void edgeCases();
    void refusesBadPadding_data();
    void refusesBadPadding();
    void emptyKey();
    void unpaddedNeedsWholeBlocks();

private:
    // Five lines of the model's output, handed to the cipher's constructor in the order they were
    // printed.
    QList<QByteArray> m_piTables;
};

void TestContentCipher::initTestCase()
{
    const ChildResult r = runChild("python3", { model, "pi-tables" });
    QVERIFY2(r.exitCode == 0, r.standardError.constData());
    // Without trimming, the final newline would give a sixth, empty entry.
    m_piTables = r.standardOutput.trimmed().split('\n');
    QCOMPARE(m_piTables.size(), 5);
}

void TestContentCipher::matchesOpenSslUnderPiTables()
{
    // Under pi's tables the rounds and key schedule are Blowfish's, which
    // OpenSSL implements on its own.
    QRandomGenerator random(20240611);
    for (int k = 0; k < 3; ++k) {
        QByteArray key(16, Qt::Uninitialized);
        for (char& c : key)
            c = char(random.bounded(256));
        RContentCipher cipher(
            key, m_piTables[0], m_piTables[1], m_piTables[2], m_piTables[3], m_piTables[4]);
        cipher.setPaddingEnabled(true);
        // The lengths lie around the 8-byte block: 7 is filled up with one byte, while 8 gets a
        // whole block of padding.
        for (int length : { 1, 7, 8, 9, 15, 16, 17, 33, 64 }) {
            QByteArray plain(length, Qt::Uninitialized);
            for (char& c : plain)
                c = char(random.bounded(256));
            const QByteArray mine = cipher.encrypt(plain);
            QCOMPARE(mine.toHex(), openssl(key, plain, true).toHex());
            QCOMPARE(cipher.decrypt(mine), plain);
        }
        // Padding is off unless it is switched on, so this cipher takes the 16-byte text as it is,
        // and openssl gets -nopad to match.
        RContentCipher raw(
            key, m_piTables[0], m_piTables[1], m_piTables[2], m_piTables[3], m_piTables[4]);
        const QByteArray blocks = QByteArray("sixteen byte txt");
        QCOMPARE(raw.encrypt(blocks).toHex(), openssl(key, blocks, false).toHex());
    }
}

void TestContentCipher::knownAnswers()
{
    // The stored vectors were made under one key, so under another key they would fail without
    // saying anything about the code.
    if (QByteArray(REELKIT_CONTENT_CIPHER_KEY).toLower() != defaultKey)
        QSKIP("this build is configured with another content key");
    QFile vectors(REELKIT_SOURCE_DIR "/tests/foundation/data/contentcipher_vectors.txt");
    QVERIFY(vectors.open(QIODevice::ReadOnly));
    int count = 0;
    for (const QByteArray& line : vectors.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // A line holds the UTF-8 text in hex, a blank, and the expected ciphertext in hex.
        const QList<QByteArray> fields = line.split(' ');
        QCOMPARE(fields.size(), 2);
        const QString text = QString::fromUtf8(QByteArray::fromHex(fields[0]));
        QCOMPARE(encryptContent(text), QString::fromLatin1(fields[1]));
        QCOMPARE(decryptContent(QString::fromLatin1(fields[1])), text);
        ++count;
    }
    // Keeps an emptied or cut-off vector file from passing with next to nothing checked.
    QVERIFY(count >= 10);
}

void TestContentCipher::randomRoundTrips()
{
    QRandomGenerator random(7);
    // Sixteen hex digits are one 8-byte block, and there has to be at least one.
    const QRegularExpression upperHex("^([0-9A-F]{16})+$");
    for (int i = 0; i < 200; ++i) {
        const QString text = randomText(random, random.bounded(1, 40));
        const QString hex = encryptContent(text);
        QVERIFY2(upperHex.match(hex).hasMatch(), qPrintable(hex));
        // Padding adds 1 to 8 bytes: 7 bytes of UTF-8 give (7 / 8 + 1) * 16 = 16 digits, 8 bytes
        // give 32. The length comes from the untrimmed text, so outer blanks are enciphered too
        // and are dropped only on decryption.
        QCOMPARE(hex.size(), (text.toUtf8().size() / 8 + 1) * 16);
        QCOMPARE(decryptContent(hex), text.trimmed());
        QCOMPARE(decryptContent(hex.toLower()), text.trimmed());
    }
}

void TestContentCipher::edgeCases()
{
    // An empty text stays empty; it does not become a lone block of padding.
    QCOMPARE(encryptContent(""), QString());
    QCOMPARE(decryptContent(""), QString());

    const QString eight = encryptContent("12345678");
    QCOMPARE(eight.size(), 32); // a whole block of padding

    QCOMPARE(decryptContent(encryptContent("  padded\t\n")), QString("padded"));

    const QString hex = encryptContent("some text");
    QCOMPARE(decryptContent(hex.left(hex.size() - 2)), QString()); // 15 bytes

    // Characters that are not hex digits are skipped; blocks are counted after.
    QString spaced;
    // Puts a blank or a dash after each byte in turn, as in "AB CD-EF 01-".
    for (int i = 0; i < hex.size(); i += 2)
        spaced += hex.mid(i, 2) + (i % 4 ? "-" : " ");
    QCOMPARE(decryptContent(spaced), QString("some text"));

    // ECB: the same block at two places enciphers the same.
    const QString twice = encryptContent("ABCDEFGHxxxxxxxxABCDEFGH");
    QCOMPARE(twice.mid(0, 16), twice.mid(32, 16));
    QVERIFY(twice.mid(0, 16) != twice.mid(16, 16));
}

void TestContentCipher::refusesBadPadding_data()
{
    // The rows pass the size explicitly, because a QByteArray built from the literal alone would
    // end at the zero byte of the first row.
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("last byte 0") << QByteArray("abcdefg\x00", 8);
    QTest::newRow("last byte 9") << QByteArray("abcdefg\x09", 8);
    QTest::newRow("above the length") << QByteArray("abcdefg\xc8", 8);
    // The last byte claims three bytes of padding, but the third from the end is 1, so looking at
    // the last byte alone is not enough.
    QTest::newRow("uneven padding") << QByteArray("abcde\x01\x03\x03", 8);
    // 16 does not exceed the 16 bytes present, yet padding is never longer than one 8-byte block.
    QTest::newRow("sixteen") << QByteArray("abcdefghabcdefg\x10", 16);
}

void TestContentCipher::refusesBadPadding()
{
    // Blocks enciphered without padding whose last byte is no valid padding.
    QFETCH(QByteArray, plain);
    // Has to be the build's own key: under a different one decryption would yield noise, which
    // mostly fails the padding check whatever the row holds.
    RContentCipher raw(libraryKey());
    const QByteArray cipher = raw.encrypt(plain);
    QCOMPARE(cipher.size(), plain.size());
    QCOMPARE(decryptContent(QString::fromLatin1(cipher.toHex())), QString());

    RContentCipher padded(libraryKey());
    padded.setPaddingEnabled(true);
    QCOMPARE(padded.decrypt(cipher), QByteArray());
}

void TestContentCipher::emptyKey()
{
    LogCapture log;
    RContentCipher cipher { QByteArray() };
    cipher.setPaddingEnabled(true);
    QCOMPARE(cipher.encrypt("text"), QByteArray());
    // A whole block, so the empty result cannot come from a wrong length.
    QCOMPARE(cipher.decrypt(QByteArray(8, 'x')), QByteArray());
    // Two warnings are expected for construction, encrypt and decrypt taken together.
    QCOMPARE(log.messages(QtWarningMsg),
        QStringList({ "Cannot init. Key is empty.", "Cannot init. Key is empty." }));
}

void TestContentCipher::unpaddedNeedsWholeBlocks()
{
    LogCapture log;
    RContentCipher cipher(libraryKey());
    // Seven bytes, one short of a block. Nothing is filled up silently; the call warns and returns
    // nothing.
    QCOMPARE(cipher.encrypt("seven b"), QByteArray());
    QCOMPARE(log.messages(QtWarningMsg),
        QStringList { "Cannot encrypt. Clear-text length is not a multiple of 8 and padding "
                      "is not enabled." });
    const QByteArray sixteen = cipher.encrypt("exactly 16 bytes");
    QCOMPARE(sixteen.size(), 16);
    QCOMPARE(cipher.decrypt(sixteen), QByteArray("exactly 16 bytes"));
}

QTEST_GUILESS_MAIN(TestContentCipher)
#include "tst_contentcipher.moc"
