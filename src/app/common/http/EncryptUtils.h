#pragma once

// Turns the "data" of an answer whose "encrypt" is 2 (hex text of AES-128-CBC ciphertext)
// back into the JSON text the server encrypted.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace net {

class EncryptUtils {
public:
    // The decrypted UTF-8 text. Any failure throws NetException whose message is
    // "解密失败！原始错误: " followed by the cause.
    static QString decryptFromHex(const QString &hex, const QByteArray &key, const QByteArray &iv);
    // The same, kept as the UTF-8 bytes (checked to be valid UTF-8): the request pipeline parses
    // them as JSON without a round trip through UTF-16.
    static QByteArray decryptUtf8FromHex(QByteArrayView hex, const QByteArray &key, const QByteArray &iv);

    static inline const QString kFailurePrefix = QStringLiteral("解密失败！原始错误: ");

private:
    static QByteArray _hexToBytes(QByteArrayView hex);
    static QByteArray _processBlocks(const QByteArray &cipher, const QByteArray &key, const QByteArray &iv);
    static QByteArray _removePadding(const QByteArray &plain);
    static QString _formatError(const QString &cause);
};

} // namespace net
