// libFuzzer target: arbitrary bytes as an API server answer through the response envelope
// {code, data, encrypt, msg}. The first byte chooses the form: the bytes as the whole answer,
// or the bytes as the data of an encrypted envelope (encrypted here with the response key, so
// that the decrypted text reaches the JSON reader). An answer may only fail with the client's
// failure; what it hands on is read as the content records are.
#include "FuzzSupport.h"

#include "common/config/AppSettings.h"
#include "common/http/HttpSettings.h"
#include "common/http/Interceptors.h"
#include "common/repository/model/BookDetailData.h"
#include "common/repository/model/UserDetail.h"

#include <openssl/evp.h>

namespace {

const QByteArray kKey = "0123456789abcdef";
const QByteArray kIv = "fedcba9876543210";

// AES-128-CBC with PKCS#7 padding, as the server encrypts.
QByteArray encrypted(const QByteArray &plain)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char *>(kKey.constData()),
                       reinterpret_cast<const unsigned char *>(kIv.constData()));
    QByteArray out(plain.size() + 16, Qt::Uninitialized);
    int n1 = 0;
    int n2 = 0;
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &n1,
                      reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + n1, &n2);
    EVP_CIPHER_CTX_free(ctx);
    out.truncate(n1 + n2);
    return out;
}

net::RspInterceptor &interceptor()
{
    static net::RspInterceptor rsp(std::make_shared<net::PipelineServices>(net::PipelineServices{
        {}, [] {}, [](const QString &) {}, [] {}, [] { return QStringLiteral("1.0.0"); },
        [] { return QStringLiteral("fuzz"); }}));
    return rsp;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::ensureApplication();
    auto &settings = core::AppSettings::instance();
    settings.setOverride(net::settings::kResponseKey, QString::fromLatin1(kKey));
    settings.setOverride(net::settings::kResponseIv, QString::fromLatin1(kIv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest = fuzzing::bytesOf(data + 1, size - 1);
    net::Response response;
    response.statusCode = 200;
    response.request.path = QStringLiteral("/fuzz");
    if (data[0] & 1) {
        response.rawBody = R"({"code":200,"encrypt":2,"data":")" + encrypted(rest).toHex() + R"("})";
    } else {
        response.rawBody = rest;
    }
    const auto answer = interceptor().onResponse(response);
    if (!answer.isSettled())
        __builtin_trap(); // the envelope is read at once
    if (answer.isFailed())
        return 0;
    const auto &payload = answer.result()->data;
    (void)payload.dump();
    fuzzing::roundTrip<model::book_detail_data::BookDetailData>(payload);
    fuzzing::roundTrip<net::user_detail::UserDetail>(payload);
    return 0;
}
