#pragma once

// Names and places of the learner's recordings. A take is called
// "<kind>_<learner key>_<ids>.wav": the kind of page that made it ("book", "chat" ...), the
// learner key (the hex SHA-1 of the learner id, so the id itself never appears in a file name)
// and the ids of what was recorded, joined by "_". Rows keep only that bare name; it is resolved
// only inside the folder it belongs to, so a stored name can never reach a file elsewhere.
// Without a learner there is no recording.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace media {

class RecordingFiles {
public:
    // The hex SHA-1 of `learnerId`; empty when there is no learner.
    static QString learnerKey(const QString &learnerId);

    // The bare file name of a take; nothing without a learner, or when the kind or an id is
    // empty or holds anything but letters, digits and "-".
    static std::optional<QString> fileName(const QString &kind, const QString &learnerId, const QStringList &ids);
    static std::optional<QString> fileName(const QString &kind, const QString &learnerId, const QList<qint64> &ids);

    // The full path of a take inside `folder` (made when missing); nothing when there is no
    // name (see fileName) or the folder cannot be made.
    static std::optional<QString> newTakePath(const QString &folder, const QString &kind, const QString &learnerId,
                                              const QStringList &ids);
    static std::optional<QString> newTakePath(const QString &folder, const QString &kind, const QString &learnerId,
                                              const QList<qint64> &ids);

    // The file a stored bare name stands for, only when it lies inside `folder` (also after
    // following links); nothing for an empty or absolute name or one that leads out.
    static std::optional<QString> resolve(const QString &folder, const QString &name);
};

} // namespace media
