/*
 * Runs the local SQL layer against the encrypted SQLite service, with files in a temporary
 * directory. Before each test, init() registers the service afresh and sets the credentials as
 * setting overrides; the test then calls restart() for a database object and opens it with that
 * object's own init(). Calling restart() again keeps the file but drops the object, which is how
 * tests see what survives. The blocking helpers valueOf and failureOf turn futures into plain
 * values. The service registry, settings and media directories are process-wide, so the tests
 * cannot run side by side in one process.
 */
#include "AsyncTestSupport.h"

#include "common/config/AppSettings.h"
#include "common/utils/MediaDirectories.h"
#include "common/utils/SqlUtils.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "services/EncryptedSqliteService.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using media::SqlRows;
using media::SqlUtilsMobile;
using testsupport::waitForSettled;
namespace names = core::channel::names;

namespace {

// Waits for the future and returns its value. A timeout or failure ends the whole process, so this
// is for steps that must succeed; failureOf serves expected failures.
template <typename T>
T valueOf(const core::Future<T> &future)
{
    // Opening an encrypted file derives its key on purpose slowly; a loaded machine needs time.
    if (!waitForSettled(future, 30000))
        qFatal("future did not settle");
    if (future.isFailed())
        qFatal("future failed: %s", qPrintable(future.failure()->message));
    return *future.result();
}

// Gives the failure message, or the marker "<no failure>" on success. The marker keeps a success
// apart from a failure whose message is empty.
QString failureOf(const core::Future<void> &future)
{
    if (!waitForSettled(future, 30000))
        qFatal("future did not settle");
    if (!future.isFailed())
        return QStringLiteral("<no failure>");
    return future.failure()->message;
}

// Drops the value and hands over to the overload for Future<void>. For a void future that
// non-template overload is the better match, so the call does not come back here.
template <typename T>
QString failureOf(const core::Future<T> &future)
{
    return failureOf(future.toVoid());
}

void writeFile(const QString &path, qint64 bytes)
{
    // Opening a file for writing does not create its parent folders, and one recording lies in a
    // subfolder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The content is filler; the tests look at the size. The file is closed on return, so the full
    // size is on disk by then.
    file.write(QByteArray(bytes, 'x'));
}

} // namespace

class SpeechDatabaseTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SqlUtilsMobile> m_db;

    // Has to name the file that the database object opens: the folder matches the one registered
    // in init().
    QString databaseFile() const { return m_dir->filePath(QStringLiteral("databases/paperlark_db.db")); }

    // Replaces all three settings at once. A database that is already open keeps its stored rows;
    // the new values count when a later object runs init().
    void setCredentials(const QString &password, const QString &id, const QString &key)
    {
        auto &settings = core::AppSettings::instance();
        settings.setOverride(media::SqlInfo::kPasswordKey, password);
        settings.setOverride(media::SqlInfo::kStIdKey, id);
        settings.setOverride(media::SqlInfo::kStKeyKey, key);
    }

    // A fresh database object, as after a restart of the application.
    SqlUtilsMobile &restart()
    {
        // The old object is closed and waited for before a new one exists, so two objects never
        // hold the file together. The then() step turns the void future into one with a value,
        // because valueOf has to return something.
        if (m_db)
            valueOf(m_db->close().then(m_db.get(), []() { return 0; }));
        // The new object is not open yet: the test calls init() itself. References from an earlier
        // restart() dangle from here on.
        m_db = std::make_unique<SqlUtilsMobile>();
        return *m_db;
    }

    QString sysDic(qint64 id)
    {
        const SqlRows rows = valueOf(m_db->query(QStringLiteral("SELECT data_info FROM sys_dic WHERE id = ?"), {id}));
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.first().value(QStringLiteral("data_info")).toString();
    }

    void insertArticleRow(const QString &learner, const QVariant &localPath)
    {
        // Book and sentence are the same for each row, so rows differ only in learner and path.
        // The table has to accept such repeats.
        const qint64 id = valueOf(m_db->insert(
            QStringLiteral("INSERT INTO article_read_sentences (book_id, sentence_id, user_id, local_path, result) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {1, 2, learner, localPath, QVariant()}));
        // insert() reports a failed statement as 0, not as a failed future, so the id must be
        // checked.
        QVERIFY(id > 0);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        auto &registry = core::channel::ServiceRegistry::instance();
        // Clears what the previous test registered, before the service is registered again for the
        // new directory.
        registry.reset();
        host::EncryptedSqliteService::registerWith(registry.registrarFor(names::kEncryptedSqlite),
                                                   m_dir->filePath(QStringLiteral("databases")));
        media::MediaDirectories::overrideForTesting(m_dir->filePath(QStringLiteral("documents")),
                                                    m_dir->filePath(QStringLiteral("cache")));
        setCredentials(QStringLiteral("correct horse"), QStringLiteral("app-id-1"), QStringLiteral("app-key-1"));
        // Each test starts without a database object, so restart() has to come before any use of
        // m_db.
        m_db.reset();
    }

    void cleanup()
    {
        // Runs after failed tests too, hence the null check. Closing is waited for, so the file is
        // released before the next init() replaces the temporary directory.
        if (m_db)
            waitForSettled(m_db->close());
        m_db.reset();
        // The overrides live in a singleton and would otherwise outlast this test.
        core::AppSettings::instance().clearOverrides();
    }

    void newFileIsEncryptedAndSeeded()
    {
        auto &db = restart();
        valueOf(db.init().then(&db, []() { return 0; }));
        QCOMPARE(sysDic(SqlUtilsMobile::kStIdRow), QStringLiteral("app-id-1"));
        QCOMPARE(sysDic(SqlUtilsMobile::kStKeyRow), QStringLiteral("app-key-1"));
        // Selecting from a missing table would fail, so an empty result shows that the table
        // exists and has no rows.
        for (const QString &table : SqlUtilsMobile::followReadTables())
            QVERIFY(valueOf(db.query(QStringLiteral("SELECT * FROM ") + table)).isEmpty());

        QFile file(databaseFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A plain SQLite file starts with this text in its first 16 bytes; in an encrypted file
        // the header must not be readable.
        QVERIFY(!file.read(16).startsWith("SQLite format 3"));
    }

    void secondInitNeitherReopensNorReseeds()
    {
        auto &db = restart();
        QVERIFY(failureOf(db.init()) == QStringLiteral("<no failure>"));
        setCredentials(QStringLiteral("correct horse"), QStringLiteral("app-id-2"), QStringLiteral("app-key-2"));
        valueOf(db.deleteRows(QStringLiteral("DELETE FROM sys_dic WHERE id = ?"), {SqlUtilsMobile::kStIdRow}));
        QVERIFY(failureOf(db.init()) == QStringLiteral("<no failure>"));
        QCOMPARE(sysDic(SqlUtilsMobile::kStIdRow), QStringLiteral("<none>"));
    }

    void storedCredentialsAreSeededOnce()
    {
        restart();
        QVERIFY(failureOf(m_db->init()) == QStringLiteral("<no failure>"));
        setCredentials(QStringLiteral("correct horse"), QStringLiteral("app-id-2"), QStringLiteral("app-key-2"));
        // Only the key row is removed, so the next start meets one stored credential and one
        // missing, with new values configured for both.
        valueOf(m_db->deleteRows(QStringLiteral("DELETE FROM sys_dic WHERE id = ?"), {SqlUtilsMobile::kStKeyRow}));

        restart();
        QVERIFY(failureOf(m_db->init()) == QStringLiteral("<no failure>"));
        QCOMPARE(sysDic(SqlUtilsMobile::kStIdRow), QStringLiteral("app-id-1")); // kept
        QCOMPARE(sysDic(SqlUtilsMobile::kStKeyRow), QStringLiteral("app-key-2")); // missing, seeded
        // Two rows in all: seeding filled the gap and added no duplicate of the kept row.
        QCOMPARE(valueOf(m_db->query(QStringLiteral("SELECT count(1) AS n FROM sys_dic"))).first().value("n").toInt(), 2);
    }

    void unsetCredentialIsNotStored()
    {
        // An empty credential must leave no row. Since existing rows are kept, a stored empty
        // value would block the real one that is configured for the later start below.
        setCredentials(QStringLiteral("correct horse"), QString(), QString());
        restart();
        QVERIFY(failureOf(m_db->init()) == QStringLiteral("<no failure>"));
        QCOMPARE(sysDic(SqlUtilsMobile::kStIdRow), QStringLiteral("<none>"));

        setCredentials(QStringLiteral("correct horse"), QStringLiteral("late-id"), QStringLiteral("late-key"));
        restart();
        QVERIFY(failureOf(m_db->init()) == QStringLiteral("<no failure>"));
        QCOMPARE(sysDic(SqlUtilsMobile::kStIdRow), QStringLiteral("late-id"));
    }

    void wrongPasswordCannotOpen()
    {
        // The first start creates the file under the right password. Without it the wrong password
        // would meet no file and could simply create one.
        restart();
        QVERIFY(failureOf(m_db->init()) == QStringLiteral("<no failure>"));
        setCredentials(QStringLiteral("wrong horse"), QStringLiteral("app-id-1"), QStringLiteral("app-key-1"));
        restart();
        QVERIFY(failureOf(m_db->init()) != QStringLiteral("<no failure>"));
        QVERIFY(!m_db->isOpen());
        // After the failed open, the object must answer as if init() had never been called.
        QCOMPARE(failureOf(m_db->query(QStringLiteral("SELECT 1"))), SqlUtilsMobile::kNotInitialisedMessage);
    }

    void missingPasswordSettingRefusesToOpen()
    {
        setCredentials(QString(), QStringLiteral("id"), QStringLiteral("key"));
        restart();
        QVERIFY(failureOf(m_db->init()) != QStringLiteral("<no failure>"));
        // The refusal has to come before anything is written, so no file may be left behind.
        QVERIFY(!QFile::exists(databaseFile()));
        // The service refuses too, whoever asks it.
        auto open = core::channel::ServiceRegistry::instance().invokeMethod(
            names::methods(names::kEncryptedSqlite), QStringLiteral("openDatabase"),
            QVariantMap{{QStringLiteral("path"), databaseFile()}, {QStringLiteral("password"), QString()}});
        QVERIFY(waitForSettled(open) && open.isFailed());
        QVERIFY(!QFile::exists(databaseFile()));
    }

    void useBeforeInitOrAfterCloseRaises()
    {
        auto &db = restart();
        // The text is spelled out here, so changing the message in the class fails this test,
        // while the check in wrongPasswordCannotOpen follows the constant.
        const QString expected = QStringLiteral("数据库未初始化，请先调用 init() 方法");
        QCOMPARE(failureOf(db.query(QStringLiteral("SELECT 1"))), expected);
        // Without an open database insert() fails like the others; its result of 0 is kept for
        // statements that fail on an open one.
        QCOMPARE(failureOf(db.insert(QStringLiteral("insert into sys_dic values (?,?)"), {1, "x"})), expected);
        QCOMPARE(failureOf(db.update(QStringLiteral("UPDATE sys_dic SET data_info = ?"), {"x"})), expected);
        QCOMPARE(failureOf(db.deleteRows(QStringLiteral("DELETE FROM sys_dic"))), expected);

        QVERIFY(failureOf(db.init()) == QStringLiteral("<no failure>"));
        QVERIFY(failureOf(db.close()) == QStringLiteral("<no failure>"));
        QCOMPARE(failureOf(db.query(QStringLiteral("SELECT 1"))), expected);
        // Closing twice is allowed and is no failure.
        QVERIFY(failureOf(db.close()) == QStringLiteral("<no failure>"));
    }

    void missingTableIsRecreatedOthersKeepRows()
    {
        restart();
        QVERIFY(failureOf(m_db->init()) == QStringLiteral("<no failure>"));
        // The values go in by column position: 9 is the catalogue_id read back below, and the last
        // one is a null result that must still be null after the restart.
        valueOf(m_db->insert(QStringLiteral("INSERT INTO read_sentences VALUES (?, ?, ?, ?, ?, ?)"),
                             {7, 8, 9, QStringLiteral("u1"), QStringLiteral("8.wav"), QVariant()}));
        // deleteRows() runs the statement as given, so it can also drop a table.
        valueOf(m_db->deleteRows(QStringLiteral("DROP TABLE article_read_sentences")));

        restart();
        QVERIFY(failureOf(m_db->init()) == QStringLiteral("<no failure>"));
        // The query would fail if init() had not created the missing table again.
        QVERIFY(valueOf(m_db->query(QStringLiteral("SELECT * FROM article_read_sentences"))).isEmpty());
        const SqlRows kept = valueOf(m_db->query(QStringLiteral("SELECT * FROM read_sentences")));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().value(QStringLiteral("catalogue_id")).toInt(), 9);
        QVERIFY(kept.first().value(QStringLiteral("result")).isNull());
    }

    void failedInsertYieldsZeroAndOtherFailuresReachTheCaller()
    {
        restart();
        QVERIFY(failureOf(m_db->init()) == QStringLiteral("<no failure>"));
        // insert() swallows the error and yields 0, so callers have to test the id; query() and
        // update() below pass the failure on.
        QCOMPARE(valueOf(m_db->insert(QStringLiteral("INSERT INTO no_such_table VALUES (?)"), {1})), qint64(0));
        QVERIFY(failureOf(m_db->query(QStringLiteral("SELECT * FROM no_such_table"))) != QStringLiteral("<no failure>"));
        QVERIFY(failureOf(m_db->update(QStringLiteral("UPDATE no_such_table SET a = ?"), {1})) != QStringLiteral("<no failure>"));
        // A value is bound, never read as SQL: the quote stays part of the text.
        const QString tricky = QStringLiteral("x'); DROP TABLE sys_dic; --");
        QVERIFY(valueOf(m_db->insert(QStringLiteral("insert into sys_dic values (?,?)"), {1, tricky})) > 0);
        // Reading the same text back proves two things: it was stored unchanged, and the table
        // still exists.
        QCOMPARE(sysDic(1), tricky);
        // A second statement behind the first is refused rather than run.
        QVERIFY(failureOf(m_db->query(QStringLiteral("SELECT 1; DELETE FROM sys_dic"))) != QStringLiteral("<no failure>"));
        // The seeded row is still there, so the DELETE behind the semicolon had no effect.
        QCOMPARE(sysDic(SqlUtilsMobile::kStIdRow), QStringLiteral("app-id-1"));
    }

    void recordingsOfOneLearnerAreSizedAndCleared()
    {
        restart();
        QVERIFY(failureOf(m_db->init()) == QStringLiteral("<no failure>"));
        const QString recordings = media::MediaDirectories::recordings();
        writeFile(recordings + "/a.wav", 100);
        writeFile(recordings + "/sub/b.wav", 50);
        writeFile(recordings + "/c.wav", 70);
        // Lies in the documents folder but not among the recordings. With 1000 bytes it would
        // stand out in any sum that wrongly counted it.
        const QString outside = m_dir->filePath(QStringLiteral("documents/outside.wav"));
        writeFile(outside, 1000);

        insertArticleRow(QStringLiteral("u1"), QStringLiteral("a.wav"));
        insertArticleRow(QStringLiteral("u1"), QStringLiteral("sub/b.wav"));
        // From here on, the rows of u1 must add nothing: a null path, an empty path, a file that
        // does not exist, a path climbing out of the folder and an absolute path outside it.
        insertArticleRow(QStringLiteral("u1"), QVariant());
        insertArticleRow(QStringLiteral("u1"), QString(""));
        insertArticleRow(QStringLiteral("u1"), QStringLiteral("missing.wav"));
        insertArticleRow(QStringLiteral("u1"), QStringLiteral("../outside.wav"));
        insertArticleRow(QStringLiteral("u1"), outside);
        insertArticleRow(QStringLiteral("u2"), QStringLiteral("c.wav"));
        const QString article = SqlUtilsMobile::kArticleReadSentences;

        // The sum is 100 + 50 = 150, from a.wav and sub/b.wav; the 70 bytes of u2 stay out.
        QCOMPARE(valueOf(m_db->calculateAudioCacheSize(article, QStringLiteral("u1"))), qint64(150));
        QCOMPARE(valueOf(m_db->calculateAudioCacheSize(article, QStringLiteral("u2"))), qint64(70));
        QCOMPARE(valueOf(m_db->calculateAudioCacheSize(article, QStringLiteral("nobody"))), qint64(0));
        // The size is taken per table: u1 has rows in the article table but none in this one.
        QCOMPARE(valueOf(m_db->calculateAudioCacheSize(SqlUtilsMobile::kReadSentences, QStringLiteral("u1"))), qint64(0));
        // A table that holds no recordings is refused with a failure, not answered with 0.
        QVERIFY(failureOf(m_db->calculateAudioCacheSize(QStringLiteral("sys_dic"), QStringLiteral("u1")))
                != QStringLiteral("<no failure>"));

        QVERIFY(failureOf(m_db->clearCache(QStringLiteral("u1"))) == QStringLiteral("<no failure>"));
        QVERIFY(!QFile::exists(recordings + "/a.wav"));
        QVERIFY(!QFile::exists(recordings + "/sub/b.wav"));
        QVERIFY(QFile::exists(recordings + "/c.wav"));
        // Two rows of u1 point to this file. The rows go, but a file outside the recordings folder
        // must not be deleted with them.
        QVERIFY(QFile::exists(outside));
        const SqlRows left = valueOf(m_db->query(QStringLiteral("SELECT user_id FROM article_read_sentences")));
        // All seven rows of u1 are gone, including those without a usable file, and the one row of
        // u2 is left.
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().value(QStringLiteral("user_id")).toString(), QStringLiteral("u2"));
        QCOMPARE(valueOf(m_db->calculateAudioCacheSize(article, QStringLiteral("u2"))), qint64(70));
    }
};

// No GUI is needed here, so the tests also run on a machine without a display.
QTEST_GUILESS_MAIN(SpeechDatabaseTest)
#include "tst_speech_database.moc"
