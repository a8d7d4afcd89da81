#pragma once

#include <QByteArray>

namespace reelkit {

// A 64-bit block cipher with Blowfish's rounds and key schedule but the
// library's own initial tables, in ECB mode with optional PKCS#7-style
// padding. It obfuscates; it is not a protection against anyone who has the
// library (the key and tables ship with it).
class RContentCipher
{
public:
    // The library's initial tables.
    explicit RContentCipher(const QByteArray& key);
    // Other initial tables, as hex texts (144 digits for the P-array, 2048
    // for each S-box); for checking the rounds against another
    // implementation.
    RContentCipher(const QByteArray& key, const QByteArray& pArrayHex, const QByteArray& sBox1Hex,
        const QByteArray& sBox2Hex, const QByteArray& sBox3Hex, const QByteArray& sBox4Hex);
    ~RContentCipher();
    RContentCipher(const RContentCipher&) = delete;
    RContentCipher& operator=(const RContentCipher&) = delete;

    void setPaddingEnabled(bool enabled);

    // Enciphers; pads with n bytes of n (1..8) when padding is on, else
    // needs a whole number of blocks. Empty on failure.
    QByteArray encrypt(const QByteArray& plain);
    // Deciphers a whole number of blocks; with padding on, the padding must
    // check out (last byte n in 1..8, the last n bytes all n). Empty on
    // failure.
    QByteArray decrypt(const QByteArray& cipher);

    // The key schedule, run once; false for an empty key.
    bool init();
    void encryptBlock(char* block) const;
    void decryptBlock(char* block) const;

private:
    quint32 word(const QByteArray& table, int index) const;
    quint32 f(quint32 x) const;

    QByteArray m_key;
    bool m_initialised = false;
    bool m_padding = false;
    QByteArray m_pArray;
    QByteArray m_sBox[4];
    QByteArray m_initialHex[5];
};

} // namespace reelkit
