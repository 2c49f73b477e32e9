#include "common/http/EncryptUtils.h"

#include "common/http/NetFailure.h"

#include <QStringDecoder>

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace net {

namespace {

constexpr int kBlockSize = 16;

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

} // namespace

QString EncryptUtils::decryptFromHex(const QString &hex, const QByteArray &key, const QByteArray &iv)
{
    try {
        const QByteArray plain = _removePadding(_processBlocks(_hexToBytes(hex), key, iv));
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(plain);
        if (decoder.hasError())
            throw std::runtime_error("malformed UTF-8 in the decrypted text");
        return text;
    } catch (const std::exception &e) {
        throw NetException(core::Failure::of(_formatError(QString::fromUtf8(e.what())), failure_code::kDecrypt));
    }
}

QByteArray EncryptUtils::_hexToBytes(const QString &hex)
{
    QByteArray digits;
    digits.reserve(hex.size());
    for (QChar c : hex) {
        if (isHexDigit(c))
            digits.append(char(c.unicode()));
    }
    // With an odd number of digits the last one has no partner and is ignored.
    digits.truncate(digits.size() - digits.size() % 2);
    return QByteArray::fromHex(digits);
}

QByteArray EncryptUtils::_processBlocks(const QByteArray &cipher, const QByteArray &key, const QByteArray &iv)
{
    if (key.size() != kBlockSize || iv.size() != kBlockSize)
        throw std::runtime_error("the AES key and IV must be 16 bytes each");
    if (cipher.size() % kBlockSize != 0) {
        throw std::runtime_error("ciphertext length " + std::to_string(cipher.size()) +
                                 " is not a multiple of 16; the last block is short");
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, v) != 1)
        throw std::runtime_error("AES-128-CBC could not be prepared");
    // The padding is removed separately, by the server's own lenient rule.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    QByteArray plain(cipher.size(), Qt::Uninitialized);
    int written = 0;
    const auto *in = reinterpret_cast<const unsigned char *>(cipher.constData());
    if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()), &written, in,
                          int(cipher.size())) != 1)
        throw std::runtime_error("AES block decryption failed");
    plain.truncate(written);
    return plain;
}

QByteArray EncryptUtils::_removePadding(const QByteArray &plain)
{
    if (plain.isEmpty())
        throw std::runtime_error("empty ciphertext");
    const int padding = static_cast<unsigned char>(plain.back());
    if (padding > plain.size())
        throw std::runtime_error("invalid padding length " + std::to_string(padding));
    return plain.left(plain.size() - padding);
}

QString EncryptUtils::_formatError(const QString &cause) { return kFailurePrefix + cause; }

} // namespace net
