/*
 * Turns text into hexadecimal cipher text and back. Both directions build a fresh cipher with the
 * same key and padding setting, so text written under one key is only readable while that key
 * stays the same.
 */
#include "foundation/contentcipher.h"

#include "foundation/rcontentcipher_p.h"

#include "reelkit_settings_p.h"

namespace {

QByteArray contentKey()
{
    return QByteArray::fromHex(QByteArrayLiteral(REELKIT_CONTENT_CIPHER_KEY));
}

} // namespace

QString encryptContent(const QString& text)
{
    if (text.isEmpty())
        return QString();
    try {
        reelkit::RContentCipher cipher(contentKey());
        cipher.setPaddingEnabled(true);
        return QString::fromLatin1(cipher.encrypt(text.toUtf8()).toHex().toUpper());
    } catch (...) {
        return QString();
    }
}

QString decryptContent(const QString& hex)
{
    if (hex.isEmpty())
        return QString();
    try {
        reelkit::RContentCipher cipher(contentKey());
        cipher.setPaddingEnabled(true);
        // Trimming also drops white space the text had at its ends before it was enciphered.
        return QString::fromUtf8(cipher.decrypt(QByteArray::fromHex(hex.toUtf8()))).trimmed();
    } catch (...) {
        return QString();
    }
}
