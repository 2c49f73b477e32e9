/*
 * Builds the file names of recordings and turns stored names back into paths. newTakePath takes
 * the name from fileName, makes the folder and sends the result through resolve, the same gate
 * that is meant for stored names. Integer ids are turned into text first and then follow the same
 * route.
 */
#include "common/utils/RecordingFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace media {

namespace {

bool isSafePart(const QString &part)
{
    if (part.isEmpty())
        return false;
    for (const QChar c : part) {
        // Only ASCII letters, digits and "-" pass. "_" is refused because it separates the parts,
        // "." and "/" because they could change the path: "12-a" passes, "a_b" does not.
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
        if (!ok)
            return false;
    }
    return true;
}

QStringList numbers(const QList<qint64> &ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (qint64 id : ids)
        parts.append(QString::number(id));
    return parts;
}

} // namespace

QString RecordingFiles::learnerKey(const QString &learnerId)
{
    if (learnerId.isEmpty())
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(learnerId.toUtf8(), QCryptographicHash::Sha1).toHex());
}

std::optional<QString> RecordingFiles::fileName(const QString &kind, const QString &learnerId, const QStringList &ids)
{
    if (learnerId.isEmpty() || !isSafePart(kind) || ids.isEmpty())
        return std::nullopt;
    for (const QString &id : ids) {
        if (!isSafePart(id))
            return std::nullopt;
    }
    // Kind "book" with ids 3 and 17 gives "book_", the 40 hex digits of the learner key, then
    // "_3_17.wav". The same input gives the same name, so a repeated take gets the same path.
    return kind + QLatin1Char('_') + learnerKey(learnerId) + QLatin1Char('_') + ids.join(QLatin1Char('_'))
           + QStringLiteral(".wav");
}

std::optional<QString> RecordingFiles::fileName(const QString &kind, const QString &learnerId, const QList<qint64> &ids)
{
    return fileName(kind, learnerId, numbers(ids));
}

std::optional<QString> RecordingFiles::newTakePath(const QString &folder, const QString &kind,
                                                   const QString &learnerId, const QStringList &ids)
{
    const auto name = fileName(kind, learnerId, ids);
    // The folder is made last, so a refused name leaves no empty folder behind.
    if (!name || folder.isEmpty() || !QDir().mkpath(folder))
        return std::nullopt;
    return resolve(folder, *name);
}

std::optional<QString> RecordingFiles::newTakePath(const QString &folder, const QString &kind,
                                                   const QString &learnerId, const QList<qint64> &ids)
{
    return newTakePath(folder, kind, learnerId, numbers(ids));
}

std::optional<QString> RecordingFiles::resolve(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || name.isEmpty() || QDir::isAbsolutePath(name))
        return std::nullopt;
    const QString root = QDir::cleanPath(folder);
    const QString file = QDir::cleanPath(root + QLatin1Char('/') + name);
    // With the folder /data/rec, the name ../x.wav cleans to /data/x.wav and fails. The slash
    // after the root keeps a sibling such as /data/rec2 out.
    if (!file.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    // A link inside the folder must not lead out of it either.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString canonicalFile = QFileInfo(file).canonicalFilePath();
    // A file that does not exist yet has an empty canonical path and skips this test, which is
    // what lets newTakePath use resolve.
    if (!canonicalFile.isEmpty() && !canonicalFile.startsWith(canonicalRoot + QLatin1Char('/')))
        return std::nullopt;
    return file;
}

} // namespace media
