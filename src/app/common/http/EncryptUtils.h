#pragma once

// Turns the "data" of an answer whose "encrypt" is 2 (hex text of AES-128-CBC ciphertext)
// back into the JSON text the server encrypted.

#include <QByteArray>
#include <QString>

namespace net {

class EncryptUtils {
public:
    // The decrypted UTF-8 text. Any failure throws NetException whose message is
    // "解密失败！原始错误: " followed by the cause.
    static QString decryptFromHex(const QString &hex, const QByteArray &key, const QByteArray &iv);

    static inline const QString kFailurePrefix = QStringLiteral("解密失败！原始错误: ");

private:
    static QByteArray _hexToBytes(const QString &hex);
    static QByteArray _processBlocks(const QByteArray &cipher, const QByteArray &key, const QByteArray &iv);
    static QByteArray _removePadding(const QByteArray &plain);
    static QString _formatError(const QString &cause);
};

} // namespace net
