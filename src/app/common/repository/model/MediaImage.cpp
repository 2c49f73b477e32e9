/*
 * Reads and writes chapter images, and turns a chapter's image text into a list, falling back to a
 * single image when the text is no usable array.
 */
#include "common/repository/model/MediaImage.h"

#include "common/repository/model/JsonNesting.h"

namespace model::media_image {

MediaImage MediaImage::fromJson(const Json &json)
{
    BeanReader in(json);
    MediaImage bean;
    in.read("url", bean.url);
    in.read("startSecond", bean.startSecond);
    return bean;
}

Json MediaImage::toJson() const
{
    BeanWriter out;
    out.write("url", url);
    out.write("startSecond", startSecond);
    return out.take();
}

std::vector<MediaImage> MediaImage::fromJsonList(const QString &text)
{
    const std::string utf8 = text.toStdString();
    const Json json = json_nesting::parse<Json>(utf8);
    // Malformed text parses to a discarded value, which is no array and so falls through. The text
    // "[]" is an array and gives an empty list.
    if (json.is_array()) {
        try {
            // One bad element discards the whole array, not just itself.
            return listFromJson<MediaImage>(json);
        } catch (const BeanError &) {
            // an element that is no image: the text is taken as one address below
        }
    }
    MediaImage whole;
    whole.url = text;
    whole.startSecond = QStringLiteral("0");
    return {whole};
}

} // namespace model::media_image
