#pragma once

// The learner's encrypted local database: follow-read recordings with their scores, and the
// scoring service's credentials in sys_dic. The file is opened through the host's
// "encrypted_sqlite" service; every statement takes "?" placeholders and an argument list
// bound in order, so no value is ever written into SQL text.

#include "core/async/Future.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace media {

// The database password and the scoring service's application id and key: deployment
// settings, read when they are needed.
class SqlInfo {
public:
    static inline const QString kPasswordKey = QStringLiteral("database_password");
    static inline const QString kStIdKey = QStringLiteral("scoring_app_id");
    static inline const QString kStKeyKey = QStringLiteral("scoring_app_key");

    static QString pwd();
    static QString stId();
    static QString stKey();
};

using SqlRow = QVariantMap;
using SqlRows = QList<SqlRow>;

class SqlUtilsMobile : public QObject {
    Q_OBJECT
public:
    static inline const QString kDatabaseFile = QStringLiteral("paperlark_db.db");
    static inline const QString kNotInitialisedMessage =
        QStringLiteral("数据库未初始化，请先调用 init() 方法");
    static inline const QString kNotInitialisedCode = QStringLiteral("not_initialised");

    static inline const QString kSysDic = QStringLiteral("sys_dic");
    static inline const QString kReadSentences = QStringLiteral("read_sentences");
    static inline const QString kSentenceReadSentences = QStringLiteral("sentence_read_sentences");
    static inline const QString kArticleReadSentences = QStringLiteral("article_read_sentences");
    static constexpr qint64 kStIdRow = 10010;
    static constexpr qint64 kStKeyRow = 10011;

    explicit SqlUtilsMobile(QObject *parent = nullptr);

    bool isOpen() const { return m_handle.has_value(); }

    // Opens the file, creates missing tables and seeds sys_dic; nothing when already open.
    core::Future<void> init();
    core::Future<SqlRows> query(const QString &sql, const QVariantList &arguments = {});
    // The new row's id, or 0 when the statement failed (the failure is logged).
    core::Future<qint64> insert(const QString &sql, const QVariantList &arguments);
    core::Future<int> update(const QString &sql, const QVariantList &arguments);
    core::Future<int> deleteRows(const QString &sql, const QVariantList &arguments = {});
    core::Future<void> close();

    // Removes the learner's article follow-read recordings and their rows.
    core::Future<void> clearCache(const QString &learnerId);
    // Total bytes of the learner's recordings listed in one of the three follow-read tables.
    core::Future<qint64> calculateAudioCacheSize(const QString &table, const QString &learnerId);

    static QStringList followReadTables();
    // The recording a row's local_path names, only when it lies inside the recordings folder.
    static std::optional<QString> recordingFile(const QString &localPath);

private:
    core::Future<QVariant> call(const QString &method, QVariantMap arguments) const;
    core::Future<QVariant> statement(int handle, const QString &method, const QString &sql,
                                     const QVariantList &arguments) const;
    core::Future<QVariant> onOpenStatement(const QString &method, const QString &sql,
                                           const QVariantList &arguments) const;
    core::Future<void> open();
    core::Future<void> createTables(int handle);
    core::Future<void> createTable(int handle, const QString &table);
    core::Future<void> checkAndSeedData();
    core::Future<void> checkTableByQuery(const QString &table);
    core::Future<void> seedRow(qint64 id, const QString &value);
    core::Future<QStringList> recordingPaths(const QString &table, const QString &learnerId);

    std::optional<int> m_handle;
    std::optional<core::Future<void>> m_opening;
};

// The one process-wide database, created on first use and never replaced.
class SqlUtils {
public:
    static SqlUtilsMobile &instance();
};

} // namespace media
