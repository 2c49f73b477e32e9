#pragma once

// The API server's answer envelope {data, code, encrypt, msg}.

#include "common/http/RequestOptions.h"

#include <optional>

namespace net {

struct BaseModel {
    static constexpr int kCodeSuccess = 200;
    static constexpr int kCodeLoginInvalid = 444;
    static constexpr int kEncryptedData = 2;

    Json data;                      // null when absent
    std::optional<qint64> code;     // 200 success, 444 login no longer valid
    std::optional<qint64> encrypt;  // 2: data is hex of AES-CBC ciphertext
    std::optional<QString> msg;

    // Reads the four keys strictly: "code" and "encrypt" integers or null, "msg" a text or
    // null. Throws NetException (bad_answer) otherwise.
    static BaseModel fromJson(const Json &json);
    static BaseModel fromJson(Json &&json);
};

} // namespace net
