#pragma once

// Temporary object-storage credentials handed out by the API server.

#include "common/repository/model/BeanJson.h"

namespace net::oss_sts_bean {

struct OssStsBean {
    model::Text ossEndpoint;        // may begin with "https://"
    model::Text bucketName;
    model::Text ossShowHost;        // public URL prefix; a URL is this followed by the object key
    model::Int expirationSeconds;   // end of validity, seconds since the epoch by the server clock
    model::Text expiration;
    model::Text accessKeyId;
    model::Text accessKeySecret;
    model::Text securityToken;

    static OssStsBean fromJson(const model::Json &json);
    model::Json toJson() const;
};

} // namespace net::oss_sts_bean
