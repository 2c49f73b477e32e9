// The images of a chapter's media, each shown from a position of the media onwards.
#pragma once

#include "common/repository/model/BeanJson.h"

#include <vector>

namespace model::media_image {

struct MediaImage
{
    Text url;
    Text startSecond; // a whole number of seconds, as text

    static MediaImage fromJson(const Json &json);
    Json toJson() const;

    // The chapter's "mediaImage" text: a JSON array of images, or one plain image address.
    // Never fails: anything that is not such an array becomes one image, the whole text, shown
    // from the start.
    static std::vector<MediaImage> fromJsonList(const QString &text);
};

} // namespace model::media_image
