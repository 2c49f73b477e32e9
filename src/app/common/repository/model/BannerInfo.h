// One banner of the reading home carousel.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::banner_info {

struct BannerInfo
{
    Text bannerImg;
    Int bookId; // the book a type 2 banner opens
    Text jumpUrl; // the web address a type 1 banner opens
    Int type; // 1 web address, 2 book, anything else nothing

    static BannerInfo fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::banner_info
