/*
 * Keeps an encrypted database open through a service channel and offers query, insert, update and
 * deleteRows on it. init() has to succeed first: it opens the file, creates the tables of a new
 * one, then checks the tables and seeds two credential rows. Statements take the handle from
 * m_handle and fail as not initialised while it is empty, which is also the state after close().
 * The recording methods read file names from the follow-read tables and accept only those that lie
 * inside the recordings folder.
 */
#include "common/utils/SqlUtils.h"

#include "common/config/AppSettings.h"
#include "common/service/MediaFeedback.h"
#include "common/utils/MediaDirectories.h"
#include "common/utils/RecordingFiles.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace media {

namespace names = core::channel::names;

namespace {

// Written into the file once its tables have been tried; open() takes a version of 0 as a new
// file.
constexpr int kSchemaVersion = 1;
const QString kMissingPasswordMessage = QStringLiteral("数据库密码未配置");

// Exactly these column lists; the follow-read tables have no key, constraint or index, and
// their writers keep one row per learner and sentence themselves.
const QHash<QString, QString> &createStatements()
{
    // The keys are the names that allTables() returns, and createTable looks its statement up by
    // them; a new table needs an entry in both.
    static const QHash<QString, QString> statements{
        {SqlUtilsMobile::kSysDic,
         QStringLiteral("CREATE TABLE sys_dic (id INTEGER PRIMARY KEY, data_info TEXT)")},
        {SqlUtilsMobile::kReadSentences,
         QStringLiteral("CREATE TABLE read_sentences (book_id INTEGER, sentence_id INTEGER, "
                        "catalogue_id INTEGER, user_id TEXT, local_path TEXT, result TEXT)")},
        {SqlUtilsMobile::kSentenceReadSentences,
         QStringLiteral("CREATE TABLE sentence_read_sentences (book_id INTEGER, sentence_id INTEGER, "
                        "user_id TEXT, local_path TEXT, result TEXT)")},
        {SqlUtilsMobile::kArticleReadSentences,
         QStringLiteral("CREATE TABLE article_read_sentences (book_id INTEGER, sentence_id INTEGER, "
                        "user_id TEXT, local_path TEXT, result TEXT)")},
    };
    return statements;
}

// sys_dic first, then the follow-read tables: the order in which a new file gets them.
QStringList allTables()
{
    return {SqlUtilsMobile::kSysDic, SqlUtilsMobile::kReadSentences,
            SqlUtilsMobile::kSentenceReadSentences, SqlUtilsMobile::kArticleReadSentences};
}

core::Failure notInitialised()
{
    return core::Failure::of(SqlUtilsMobile::kNotInitialisedMessage, SqlUtilsMobile::kNotInitialisedCode);
}

SqlRows toRows(const QVariant &answer)
{
    SqlRows rows;
    // An answer that is not a list gives no rows, and an element that is not a map gives an empty
    // row.
    for (const QVariant &row : answer.toList())
        rows.append(row.toMap());
    return rows;
}

// Runs `steps` one after another, each started when the one before has succeeded.
core::Future<void> inSequence(QObject *context, const QList<std::function<core::Future<void>()>> &steps)
{
    auto chain = core::Future<void>::resolved();
    // The step is captured by value because the list may be gone by the time it starts. An empty
    // list gives a resolved future.
    for (const auto &step : steps)
        chain = chain.then(context, [step]() { return step(); });
    return chain;
}

} // namespace

QString SqlInfo::pwd() { return core::AppSettings::instance().value(kPasswordKey); }
QString SqlInfo::stId() { return core::AppSettings::instance().value(kStIdKey); }
QString SqlInfo::stKey() { return core::AppSettings::instance().value(kStKeyKey); }

SqlUtilsMobile::SqlUtilsMobile(QObject *parent) : QObject(parent) {}

QStringList SqlUtilsMobile::followReadTables()
{
    return {kReadSentences, kSentenceReadSentences, kArticleReadSentences};
}

std::optional<QString> SqlUtilsMobile::recordingFile(const QString &localPath)
{
    return RecordingFiles::resolve(MediaDirectories::recordings(), localPath);
}

core::Future<QVariant> SqlUtilsMobile::call(const QString &method, QVariantMap arguments) const
{
    return core::channel::ServiceRegistry::instance().invokeMethod(names::methods(names::kEncryptedSqlite),
                                                                   method, arguments);
}

core::Future<QVariant> SqlUtilsMobile::statement(int handle, const QString &method, const QString &sql,
                                                 const QVariantList &arguments) const
{
    // Here "id" is the database handle, not a row id.
    return call(method, {{QStringLiteral("id"), handle},
                         {QStringLiteral("sql"), sql},
                         {QStringLiteral("arguments"), arguments}});
}

core::Future<QVariant> SqlUtilsMobile::onOpenStatement(const QString &method, const QString &sql,
                                                       const QVariantList &arguments) const
{
    // Without an open database nothing is sent. createTables runs before m_handle is set and so
    // calls statement() with the handle it was given.
    if (!m_handle)
        return core::Future<QVariant>::failed(notInitialised());
    return statement(*m_handle, method, sql, arguments);
}

core::Future<void> SqlUtilsMobile::init()
{
    if (m_handle)
        return core::Future<void>::resolved();
    // A second call while the first is still opening waits for the same opening.
    if (m_opening)
        return *m_opening;
    // open() stores m_handle as its last step, and checkAndSeedData depends on that, since its
    // queries go through onOpenStatement.
    auto opening = open().then(this, [this]() { return checkAndSeedData(); });
    // Cleared after success and failure alike, so a failed opening does not block the next init().
    m_opening = opening.finally(this, [this]() { m_opening.reset(); });
    return *m_opening;
}

core::Future<void> SqlUtilsMobile::open()
{
    const QString password = SqlInfo::pwd();
    // An empty password would leave the learner's data unencrypted on disk.
    if (password.isEmpty())
        return core::Future<void>::failed(core::Failure::of(kMissingPasswordMessage, QStringLiteral("settings")));
    return call(QStringLiteral("getDatabasesPath"), {})
        .then(this,
              [this, password](const QVariant &folder) {
                  const QString path = folder.toString() + QLatin1Char('/') + kDatabaseFile;
                  return call(QStringLiteral("openDatabase"),
                              {{QStringLiteral("path"), path}, {QStringLiteral("password"), password}});
              })
        .then(this, [this](const QVariant &answer) {
            const QVariantMap opened = answer.toMap();
            const int handle = opened.value(QStringLiteral("id")).toInt();
            const bool isNew = opened.value(QStringLiteral("version")).toInt() == 0;
            auto created = isNew ? createTables(handle) : core::Future<void>::resolved();
            // Set only after the tables are made, so statements from elsewhere are refused until
            // then.
            return created.then(this, [this, handle]() { m_handle = handle; });
        });
}

core::Future<void> SqlUtilsMobile::createTables(int handle)
{
    QList<std::function<core::Future<void>()>> steps;
    for (const QString &table : allTables())
        steps.append([this, handle, table]() { return createTable(handle, table); });
    // The version goes in last. createTable recovers from its own failure, so one table that
    // cannot be made does not keep the others or the version from being written.
    return inSequence(this, steps).then(this, [this, handle]() {
        return statement(handle, QStringLiteral("execute"),
                         QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion), {})
            .toVoid();
    });
}

// The failure is logged and recovered. This also covers a table that already exists, for which
// CREATE TABLE without IF NOT EXISTS fails.
core::Future<void> SqlUtilsMobile::createTable(int handle, const QString &table)
{
    return statement(handle, QStringLiteral("execute"), createStatements().value(table), {})
        .toVoid()
        .recover(this, [table](const core::Failure &failure) {
            MediaFeedback::logCaught(QStringLiteral("create table %1: %2").arg(table, failure.message));
        });
}

core::Future<void> SqlUtilsMobile::checkAndSeedData()
{
    QList<std::function<core::Future<void>()>> steps;
    // The tables come first because seedRow reads and writes sys_dic. This runs for existing files
    // too, not just new ones.
    for (const QString &table : allTables())
        steps.append([this, table]() { return checkTableByQuery(table); });
    steps.append([this]() { return seedRow(kStIdRow, SqlInfo::stId()); });
    steps.append([this]() { return seedRow(kStKeyRow, SqlInfo::stKey()); });
    return inSequence(this, steps);
}

// count(1) gives one row even for an empty table, so an empty table passes the probe. m_handle can
// be dereferenced because this runs after open().
core::Future<void> SqlUtilsMobile::checkTableByQuery(const QString &table)
{
    // Any failure of the probe counts as a missing table; existing tables are never altered.
    return query(QStringLiteral("SELECT count(1) FROM ") + table + QStringLiteral(" LIMIT 1"))
        .toVoid()
        .recover(this, [this, table](const core::Failure &) { return createTable(*m_handle, table); });
}

core::Future<void> SqlUtilsMobile::seedRow(qint64 id, const QString &value)
{
    return query(QStringLiteral("select count(1) as num from sys_dic where id = ?"), {id})
        .then(this, [this, id, value](const SqlRows &rows) {
            const bool missing = rows.isEmpty() || rows.first().value(QStringLiteral("num")).toLongLong() == 0;
            // An unset credential is not stored: a stored row is never replaced, so an empty
            // one would outlive the setting that is added later.
            if (!missing || value.isEmpty())
                return core::Future<void>::resolved();
            // The values are matched by position, so they follow the column order of sys_dic: id,
            // then data_info. insert() recovers from a failure, so a failed write here does not
            // fail init().
            return insert(QStringLiteral("insert into sys_dic values (?,?)"), {id, value}).toVoid();
        });
}

// A failure reaches the caller here, as in update and deleteRows; insert() turns a failed
// statement into 0 instead.
core::Future<SqlRows> SqlUtilsMobile::query(const QString &sql, const QVariantList &arguments)
{
    return onOpenStatement(QStringLiteral("query"), sql, arguments).then(this, [](const QVariant &answer) {
        return toRows(answer);
    });
}

core::Future<qint64> SqlUtilsMobile::insert(const QString &sql, const QVariantList &arguments)
{
    // Tested here as well, because the recover step below would turn the not-initialised failure
    // of onOpenStatement into 0.
    if (!m_handle)
        return core::Future<qint64>::failed(notInitialised());
    return onOpenStatement(QStringLiteral("insert"), sql, arguments)
        .then(this, [](const QVariant &id) { return id.toLongLong(); })
        .recover(this, [](const core::Failure &failure) {
            MediaFeedback::logCaught(QStringLiteral("insert: ") + failure.message);
            return qint64(0);
        });
}

core::Future<int> SqlUtilsMobile::update(const QString &sql, const QVariantList &arguments)
{
    return onOpenStatement(QStringLiteral("update"), sql, arguments).then(this, [](const QVariant &changed) {
        return changed.toInt();
    });
}

core::Future<int> SqlUtilsMobile::deleteRows(const QString &sql, const QVariantList &arguments)
{
    return onOpenStatement(QStringLiteral("delete"), sql, arguments).then(this, [](const QVariant &changed) {
        return changed.toInt();
    });
}

core::Future<void> SqlUtilsMobile::close()
{
    if (!m_handle)
        return core::Future<void>::resolved();
    // The handle is emptied before the request goes out, so later statements are refused at once
    // and a second close() sends nothing.
    const int handle = *std::exchange(m_handle, std::nullopt);
    return call(QStringLiteral("closeDatabase"), {{QStringLiteral("id"), handle}}).toVoid();
}

core::Future<QStringList> SqlUtilsMobile::recordingPaths(const QString &table, const QString &learnerId)
{
    // The table name is never the caller's text: only the three follow-read tables exist here.
    if (!followReadTables().contains(table))
        return core::Future<QStringList>::failed(
            core::Failure::of(QStringLiteral("unknown table"), QStringLiteral("bad_arguments")));
    // A table name cannot be bound to a ? placeholder, so it is joined into the text after the
    // check above; the learner id is bound.
    return query(QStringLiteral("SELECT local_path FROM ") + table + QStringLiteral(" WHERE user_id = ?"),
                 {learnerId})
        .then(this, [](const SqlRows &rows) {
            QStringList files;
            for (const SqlRow &row : rows) {
                // A row whose name does not resolve is left out, so there can be fewer files than
                // rows.
                if (auto file = recordingFile(row.value(QStringLiteral("local_path")).toString()))
                    files.append(*file);
            }
            return files;
        });
}

core::Future<void> SqlUtilsMobile::clearCache(const QString &learnerId)
{
    // The file names come from the rows, so the files go first and the rows after them. Only
    // article_read_sentences is cleared; the other two follow-read tables stay as they are.
    return recordingPaths(kArticleReadSentences, learnerId).then(this, [this, learnerId](const QStringList &files) {
        for (const QString &file : files) {
            if (QFileInfo(file).isFile())
                QFile::remove(file); // a recording that cannot be removed stays; the row goes
        }
        return deleteRows(QStringLiteral("DELETE FROM article_read_sentences WHERE user_id = ?"), {learnerId})
            .toVoid();
    });
}

core::Future<qint64> SqlUtilsMobile::calculateAudioCacheSize(const QString &table, const QString &learnerId)
{
    return recordingPaths(table, learnerId).then(this, [](const QStringList &files) {
        qint64 total = 0;
        for (const QString &file : files) {
            // A recording that is gone adds nothing: files of 1000 and 500 bytes and a missing one
            // give 1500.
            const QFileInfo info(file);
            if (info.isFile())
                total += info.size();
        }
        return total;
    });
}

// Hands out one shared object, made on the first call, without opening the database; init() has to
// be called on it before any statement.
SqlUtilsMobile &SqlUtils::instance()
{
    // Lives for the whole run: steps of late answers may still name it as their context.
    static auto *database = new SqlUtilsMobile;
    return *database;
}

} // namespace media
