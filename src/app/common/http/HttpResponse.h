#pragma once

#include "common/http/RequestOptions.h"

namespace net {

// What a request through DioInstance gives its caller: the request and the unwrapped data.
// Before the envelope hook runs it also holds the raw HTTP status and body.
struct Response {
    RequestOptions request;
    Json data;
    int statusCode = 0;
    QByteArray rawBody;
};

} // namespace net
