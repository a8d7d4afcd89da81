/*
 * Enciphers and deciphers byte arrays in independent 8-byte blocks, with a 16-round Feistel
 * network whose tables depend on the key. encrypt() and decrypt() run init() themselves;
 * encryptBlock() and decryptBlock() do not, so a direct caller needs a successful init() first.
 * init() in turn calls encryptBlock() on the half-built tables, which makes the order of its steps
 * part of the cipher. Words are read and written big-endian, so the result does not depend on the
 * machine's byte order.
 */
#include "foundation/rcontentcipher_p.h"

#include "foundation/contentciphertables_p.h"

#include <QDebug>
#include <QtEndian>

#include <cstring>

namespace reelkit {

namespace {

const int rounds = 16;
// One 32-bit word per round plus two applied after the last round: 18 words, 72 bytes.
const int pArrayBytes = (rounds + 2) * 4;
const int sBoxBytes = 256 * 4;
const int blockBytes = 8;

void putWord(char* at, quint32 value)
{
    qToBigEndian(value, at);
}

quint32 getWord(const char* at)
{
    return qFromBigEndian<quint32>(at);
}

} // namespace

// fromRawData makes no copy, so the table arrays must outlive the cipher. The - 1 leaves out each
// text's terminating zero.
RContentCipher::RContentCipher(const QByteArray& key)
    : RContentCipher(key,
        QByteArray::fromRawData(
            contentciphertables::pArrayHex, sizeof(contentciphertables::pArrayHex) - 1),
        QByteArray::fromRawData(
            contentciphertables::sBox1Hex, sizeof(contentciphertables::sBox1Hex) - 1),
        QByteArray::fromRawData(
            contentciphertables::sBox2Hex, sizeof(contentciphertables::sBox2Hex) - 1),
        QByteArray::fromRawData(
            contentciphertables::sBox3Hex, sizeof(contentciphertables::sBox3Hex) - 1),
        QByteArray::fromRawData(
            contentciphertables::sBox4Hex, sizeof(contentciphertables::sBox4Hex) - 1))
{ }

RContentCipher::RContentCipher(const QByteArray& key, const QByteArray& pArrayHex,
    const QByteArray& sBox1Hex, const QByteArray& sBox2Hex, const QByteArray& sBox3Hex,
    const QByteArray& sBox4Hex)
    : m_key(key)
    , m_initialHex { pArrayHex, sBox1Hex, sBox2Hex, sBox3Hex, sBox4Hex }
{ }

RContentCipher::~RContentCipher()
{
    // The key schedule is derived from the key: wipe both.
    m_key.fill('\0');
    m_pArray.fill('\0');
    for (QByteArray& box : m_sBox)
        box.fill('\0');
}

void RContentCipher::setPaddingEnabled(bool enabled)
{
    // Both sides need the same setting, since decrypt() checks and strips padding only when it is
    // on.
    m_padding = enabled;
}

quint32 RContentCipher::word(const QByteArray& table, int index) const
{
    // The index counts 32-bit words, not bytes, and is not checked against the table's size.
    return getWord(table.constData() + index * 4);
}

quint32 RContentCipher::f(quint32 x) const
{
    // Each byte of x, highest first, picks a word from its own S-box. The additions below wrap
    // modulo 2^32, which the cipher relies on.
    const quint32 a = word(m_sBox[0], int((x >> 24) & 0xff));
    const quint32 b = word(m_sBox[1], int((x >> 16) & 0xff));
    const quint32 c = word(m_sBox[2], int((x >> 8) & 0xff));
    const quint32 d = word(m_sBox[3], int(x & 0xff));
    return ((a + b) ^ c) + d;
}

bool RContentCipher::init()
{
    if (m_initialised)
        return true;
    if (m_key.isEmpty()) {
        qWarning() << "Cannot init. Key is empty.";
        return false;
    }
    m_pArray = QByteArray::fromHex(m_initialHex[0]);
    for (int i = 0; i < 4; ++i)
        m_sBox[i] = QByteArray::fromHex(m_initialHex[i + 1]);
    // fromHex skips characters that are not hex digits, so damaged text can show up here as a
    // short table. Exact sizes matter because word() reads without a bounds check.
    if (m_pArray.size() != pArrayBytes || m_sBox[0].size() != sBoxBytes
        || m_sBox[1].size() != sBoxBytes || m_sBox[2].size() != sBoxBytes
        || m_sBox[3].size() != sBoxBytes) {
        qWarning() << "Cannot init. Initial tables are malformed.";
        return false;
    }

    // The key repeats over the 72 bytes: with a 5-byte key, byte 5 takes key byte 0 again. Key
    // bytes past the 72nd have no effect.
    for (int i = 0; i < pArrayBytes; ++i)
        m_pArray[i] = char(m_pArray.at(i) ^ m_key.at(i % m_key.size()));

    // One block, zero at first, is enciphered over and over: 9 times for the P-array and 128 times
    // for each S-box, 521 in all. Each result overwrites table bytes that the next pass already
    // uses, so the tables must be filled in place and in this order.
    char block[blockBytes] = {};
    for (int at = 0; at < pArrayBytes; at += blockBytes) {
        encryptBlock(block);
        std::memcpy(m_pArray.data() + at, block, blockBytes);
    }
    for (QByteArray& box : m_sBox) {
        for (int at = 0; at < sBoxBytes; at += blockBytes) {
            encryptBlock(block);
            std::memcpy(box.data() + at, block, blockBytes);
        }
    }
    // Set last, so a failed run is repeated from the hex texts on the next call.
    m_initialised = true;
    return true;
}

void RContentCipher::encryptBlock(char* block) const
{
    quint32 left = getWord(block);
    quint32 right = getWord(block + 4);
    for (int i = 0; i < rounds; ++i) {
        left ^= word(m_pArray, i);
        right ^= f(left);
        // The halves change places between rounds but not after the last one; decryptBlock() skips
        // the same swap.
        if (i != rounds - 1)
            std::swap(left, right);
    }
    right ^= word(m_pArray, rounds);
    left ^= word(m_pArray, rounds + 1);
    putWord(block, left);
    putWord(block + 4, right);
}

// Undoes encryptBlock() backwards: the two final words first, then rounds 15 down to 0. Within a
// round the right half is restored before the left, because f() needs the left half as it was
// after its XOR.
void RContentCipher::decryptBlock(char* block) const
{
    quint32 left = getWord(block);
    quint32 right = getWord(block + 4);
    left ^= word(m_pArray, rounds + 1);
    right ^= word(m_pArray, rounds);
    for (int i = rounds - 1; i >= 0; --i) {
        if (i != rounds - 1)
            std::swap(left, right);
        right ^= f(left);
        left ^= word(m_pArray, i);
    }
    putWord(block, left);
    putWord(block + 4, right);
}

QByteArray RContentCipher::encrypt(const QByteArray& plain)
{
    if (plain.isEmpty())
        return QByteArray();
    QByteArray data = plain;
    if (m_padding) {
        // A length that already divides by 8 gets a whole extra block: 13 bytes gain three of
        // value 3, 16 bytes gain eight of value 8. So decrypt() can expect padding in every case.
        const int n = blockBytes - data.size() % blockBytes;
        data.append(n, char(n));
    } else if (data.size() % blockBytes != 0) {
        qWarning() << "Cannot encrypt. Clear-text length is not a multiple of 8 and padding is "
                      "not enabled.";
        return QByteArray();
    }
    if (!init())
        return QByteArray();
    // data() detaches the array from `plain`, so the caller's bytes stay as they were.
    for (int at = 0; at < data.size(); at += blockBytes)
        encryptBlock(data.data() + at);
    return data;
}

QByteArray RContentCipher::decrypt(const QByteArray& cipher)
{
    if (cipher.isEmpty() || cipher.size() % blockBytes != 0 || !init())
        return QByteArray();
    QByteArray data = cipher;
    for (int at = 0; at < data.size(); at += blockBytes)
        decryptBlock(data.data() + at);
    if (!m_padding)
        return data;
    // Only 1..8 is padding this cipher writes; anything else means corrupt
    // data or another key.
    const int n = static_cast<unsigned char>(data.at(data.size() - 1));
    if (n < 1 || n > blockBytes || n > data.size())
        return QByteArray();
    for (int i = data.size() - n; i < data.size(); ++i) {
        if (static_cast<unsigned char>(data.at(i)) != n)
            return QByteArray();
    }
    data.chop(n);
    return data;
}

} // namespace reelkit
