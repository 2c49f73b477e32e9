#pragma once

// The server's side of the API channel's wire format: the shared secrets, the answer envelope
// with its data encrypted (AES-128-CBC, PKCS#7, as hex text) and the check of a request's
// signature (the MD5 of its sorted parameters and the salt). Written with OpenSSL, apart from
// the application's own code, so that a fake that uses it checks the application rather than
// agreeing with it by construction.

#include "FakeHttpServer.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

namespace wirefake {

struct WireSecrets {
    QByteArray salt;  // 27 ASCII characters
    QByteArray key;   // 16 ASCII characters
    QByteArray iv;    // 16 ASCII characters

    bool valid() const { return salt.size() == 27 && key.size() == 16 && iv.size() == 16; }
    // Fresh random secrets of the lengths the channel asks for (letters and digits).
    static WireSecrets random();
};

// The MD5 of `text` (UTF-8) as 32 upper-case hex digits.
QString md5Upper(const QString &text);

// AES-128-CBC with standard PKCS#7 padding, as the server encrypts.
QByteArray aesEncrypt(const QByteArray &plain, const QByteArray &key, const QByteArray &iv);

// The envelope {code: 200, data: "<hex of the encrypted JSON>", encrypt: 2}.
FakeReply encryptedEnvelope(const nlohmann::ordered_json &data, const WireSecrets &secrets);

// The text a request's signature is made of: its identity headers (phoneType, version,
// timeStamp), the learner's token and domainId when present, the query and the members of a
// JSON object body, as key=value sorted by key and joined by '&'; values "null" stay out.
QString canonicalText(const RecordedRequest &request);

// Why `request` fails the signature check, or an empty text when it passes. A request whose
// query says login=false carries no signature and passes; one saying login=true must carry a
// "sign" header equal to the MD5 of the canonical text, '&' and the salt.
QString signatureProblem(const RecordedRequest &request, const QByteArray &salt);

} // namespace wirefake
