/*
 * Converts one banner between JSON and its bean; an empty field is written as null, so the output
 * holds the same four keys whatever was read.
 */
#include "common/repository/model/BannerInfo.h"

namespace model::banner_info {

BannerInfo BannerInfo::fromJson(const Json &json)
{
    BeanReader in(json);
    BannerInfo bean;
    in.read("bannerImg", bean.bannerImg);
    in.read("bookId", bean.bookId);
    in.read("jumpUrl", bean.jumpUrl);
    in.read("type", bean.type);
    return bean;
}

Json BannerInfo::toJson() const
{
    BeanWriter out;
    out.write("bannerImg", bannerImg);
    out.write("bookId", bookId);
    out.write("jumpUrl", jumpUrl);
    out.write("type", type);
    return out.take();
}

} // namespace model::banner_info
