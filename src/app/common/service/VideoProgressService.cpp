/*
 * Keeps a learner's place in video courses in the preference store: the last visited video per
 * course, the watched percentage per video and one last data id. Entries are found by key, built
 * from a fixed prefix and the course id. Reading is a store lookup followed by a decoding step
 * that uses no store, and unusable entries mostly count as absent.
 */
#include "VideoProgressService.h"

#include "common/local/PreferenceStore.h"
#include "common/repository/model/JsonNesting.h"

#include <nlohmann/json.hpp>

namespace media {

namespace {

const QString kLastVisitedPrefix = QStringLiteral("last_visited_");
const QString kProgressPrefix = QStringLiteral("video_progress_");
const QString kLastDataIdKey = QStringLiteral("last_data_id");
const char *const kKindId = "kindId";
const char *const kVideoId = "videoId";
const QString kSuffixSeparator = QStringLiteral("_");
constexpr int kMinimumSuffixParts = 2;

core::PreferenceStore &store()
{
    return core::PreferenceStore::instance();
}

} // namespace

QString VideoProgressService::lastVisitedKey(std::int64_t courseId)
{
    return kLastVisitedPrefix + QString::number(courseId);
}

// The trailing separator keeps course 12 from matching the entries of course 123.
QString VideoProgressService::progressPrefix(std::int64_t courseId)
{
    return kProgressPrefix + QString::number(courseId) + kSuffixSeparator;
}

core::Future<void> VideoProgressService::saveLastVisited(std::int64_t courseId, std::int64_t kindId,
                                                         std::int64_t videoId)
{
    // The ordered JSON type keeps the fields in this order, so kind 3 and video 45 are stored as
    // {"kindId":3,"videoId":45}.
    const nlohmann::ordered_json entry = {{kKindId, kindId}, {kVideoId, videoId}};
    return store().setValue(lastVisitedKey(courseId), QString::fromStdString(entry.dump()));
}

core::Future<std::optional<LastVisited>> VideoProgressService::getLastVisited(std::int64_t courseId)
{
    return store().value(lastVisitedKey(courseId)).then(&store(), [](const QVariant &value) {
        return decodeLastVisited(value.toString());
    });
}

std::optional<LastVisited> VideoProgressService::decodeLastVisited(const QString &text)
{
    // A course without an entry arrives here as empty text.
    if (text.isEmpty())
        return std::nullopt;
    const auto json = model::json_nesting::parse<nlohmann::ordered_json>(text);
    if (!json.is_object())
        return std::nullopt;
    const auto kind = json.find(kKindId);
    const auto video = json.find(kVideoId);
    // Both fields must be present and whole numbers; 3.0 or "3" in either one discards the entire
    // entry.
    if (kind == json.end() || video == json.end() || !kind->is_number_integer() || !video->is_number_integer())
        return std::nullopt;
    return LastVisited{kind->get<std::int64_t>(), video->get<std::int64_t>()};
}

core::Future<QMap<QString, int>> VideoProgressService::getVideoProgressMap(std::int64_t courseId)
{
    // The store is read as a whole and filtered afterwards, because the video part of the keys is
    // not known beforehand.
    return store().values().then(&store(), [courseId](const QVariantMap &values) {
        return progressFrom(values, courseId);
    });
}

QMap<QString, int> VideoProgressService::progressFrom(const QVariantMap &values, std::int64_t courseId)
{
    const QString prefix = progressPrefix(courseId);
    QMap<QString, int> progress;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Tested before the type check below, so a wrongly typed entry of another course cannot
        // fail this one.
        if (!it.key().startsWith(prefix))
            continue;
        // One such entry fails the map for the course. An invalid value gets past this test and is
        // dropped below as not a number.
        if (it.value().isValid() && it.value().typeId() != QMetaType::QString)
            throw std::runtime_error("A video progress entry holds a value that is not text");
        bool isNumber = false;
        const int percent = it.value().toString().toInt(&isNumber);
        // Zero and negative percentages count as no progress; there is no upper limit.
        if (!isNumber || percent < 1)
            continue;
        // For course 12, the key video_progress_12_3_45 leaves the suffix 3_45, which becomes the
        // map key. A suffix without a separator, such as 3, is skipped.
        const QString suffix = it.key().mid(prefix.size());
        if (suffix.split(kSuffixSeparator).size() < kMinimumSuffixParts)
            continue;
        progress.insert(suffix, percent);
    }
    return progress;
}

core::Future<void> VideoProgressService::saveLastDataId(std::int64_t id)
{
    return store().setValue(kLastDataIdKey, QVariant::fromValue<qint64>(id));
}

core::Future<std::optional<std::int64_t>> VideoProgressService::getLastDataId()
{
    return store().value(kLastDataIdKey).then(&store(), [](const QVariant &value) -> std::optional<std::int64_t> {
        bool isNumber = false;
        const qint64 id = value.toLongLong(&isNumber);
        // Text holding a whole number converts as well; a missing or unconvertible value gives
        // nothing, not 0.
        if (!value.isValid() || !isNumber)
            return std::nullopt;
        return id;
    });
}

} // namespace media
