/*
 * Converts temporary storage credentials between JSON and a flat bean, using the same eight keys
 * in both directions.
 */
#include "common/repository/model/OssStsBean.h"

namespace net::oss_sts_bean {

OssStsBean OssStsBean::fromJson(const model::Json &json)
{
    model::BeanReader in(json);
    OssStsBean bean;
    in.read("ossEndpoint", bean.ossEndpoint);
    in.read("bucketName", bean.bucketName);
    in.read("ossShowHost", bean.ossShowHost);
    // The end of validity arrives twice, as a number here and as text in the next key; neither is
    // derived from or checked against the other.
    in.read("expirationSeconds", bean.expirationSeconds);
    in.read("expiration", bean.expiration);
    in.read("accessKeyId", bean.accessKeyId);
    in.read("accessKeySecret", bean.accessKeySecret);
    in.read("securityToken", bean.securityToken);
    return bean;
}

// The result contains the secret key and the security token in plain text, so it must not end up
// in a log.
model::Json OssStsBean::toJson() const
{
    model::BeanWriter out;
    out.write("ossEndpoint", ossEndpoint);
    out.write("bucketName", bucketName);
    out.write("ossShowHost", ossShowHost);
    out.write("expirationSeconds", expirationSeconds);
    out.write("expiration", expiration);
    out.write("accessKeyId", accessKeyId);
    out.write("accessKeySecret", accessKeySecret);
    out.write("securityToken", securityToken);
    return out.take();
}

} // namespace net::oss_sts_bean
