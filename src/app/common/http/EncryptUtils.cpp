#include "common/http/EncryptUtils.h"

#include "common/http/NetFailure.h"


#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace net {

namespace {

constexpr int kBlockSize = 16;

// The value of a hex digit, -1 for any other character.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// AES-128-CBC, looked up once: OpenSSL 3 otherwise searches its providers on every use.
const EVP_CIPHER *aes128Cbc()
{
    static EVP_CIPHER *cipher = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    return cipher ? cipher : EVP_aes_128_cbc();
}

} // namespace

QString EncryptUtils::decryptFromHex(const QString &hex, const QByteArray &key, const QByteArray &iv)
{
    // Characters outside Latin-1 become '?', which is not a hex digit and so is skipped as before.
    return QString::fromUtf8(decryptUtf8FromHex(hex.toLatin1(), key, iv));
}

QByteArray EncryptUtils::decryptUtf8FromHex(QByteArrayView hex, const QByteArray &key, const QByteArray &iv)
{
    try {
        QByteArray plain = _removePadding(_processBlocks(_hexToBytes(hex), key, iv));
        if (!QByteArrayView(plain).isValidUtf8())
            throw std::runtime_error("malformed UTF-8 in the decrypted text");
        if (plain.startsWith("\xEF\xBB\xBF"))
            plain.remove(0, 3);  // a byte-order mark is not part of the text
        return plain;
    } catch (const std::exception &e) {
        throw NetException(core::Failure::of(_formatError(QString::fromUtf8(e.what())), failure_code::kDecrypt));
    }
}

QByteArray EncryptUtils::_hexToBytes(QByteArrayView hex)
{
    // Characters that are not hex digits are skipped; with an odd number of digits the last
    // one has no partner and is ignored.
    QByteArray bytes(hex.size() / 2, Qt::Uninitialized);
    qsizetype written = 0;
    int high = -1;
    for (char c : hex) {
        const int value = hexValue(c);
        if (value < 0)
            continue;
        if (high < 0) {
            high = value;
        } else {
            bytes[written++] = char((high << 4) | value);
            high = -1;
        }
    }
    bytes.truncate(written);
    return bytes;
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
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), aes128Cbc(), nullptr, k, v) != 1)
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
