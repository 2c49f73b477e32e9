/*
 * Runs SQL from the application against password-protected SQLite files and answers with plain
 * variants. A statement call looks up its connection by the id that an earlier open handed out,
 * prepares the SQL, binds the arguments, steps it and shapes the answer by the method name. The
 * connection table is shared by all calls and lives as long as the handler that holds it. Failures
 * travel as one exception type and become an error answer in the handler, by which time scope has
 * finalised the statement.
 */
#include "EncryptedSqliteService.h"

#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

// SQLCipher declares its key functions only for codec builds.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <memory>
#include <stdexcept>

namespace host {

using namespace core::channel;

namespace {

const QString kSqliteError = QStringLiteral("sqlite_error");

// A failure answered to the caller: a code and SQLite's own message.
struct SqlError : std::runtime_error {
    // The message is stored as UTF-8 and the handler reads it back with fromUtf8, so text beyond
    // ASCII survives the trip.
    SqlError(QString code, const QString &message)
        : std::runtime_error(message.toStdString()), code(std::move(code))
    {
    }
    QString code;
};

// sqlite3_errmsg describes the latest call on the connection, so use this straight after the call
// that failed, before anything else touches db. The context names the stage: a failed step reads
// "step: " and then SQLite's text.
[[noreturn]] void fail(sqlite3 *db, const QString &context)
{
    throw SqlError(kSqliteError, context + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)));
}

// One prepared statement, finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3 *db, const QString &sql) : m_db(db)
    {
        // tail will point into this buffer, so the buffer has to outlive the check below. For
        // "SELECT 1; SELECT 2" SQLite compiles the first statement and leaves tail at " SELECT 2".
        const QByteArray text = sql.toUtf8();
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, &tail) != SQLITE_OK)
            fail(db, QStringLiteral("prepare"));
        // SQLite reports success but gives no statement for text that is empty or only a comment.
        if (!m_stmt)
            throw SqlError(QStringLiteral("bad_arguments"), QStringLiteral("empty statement"));
        // One statement per call: a second one hidden behind a ";" is refused, not run.
        if (tail && !QByteArray(tail).trimmed().isEmpty()) {
            // The destructor does not run for a throwing constructor; an unfinalized statement
            // would keep the connection open after close.
            sqlite3_finalize(m_stmt);
            throw SqlError(QStringLiteral("bad_arguments"), QStringLiteral("one statement per call"));
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    // A copy would finalise the same statement a second time.
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(const QVariantList &arguments)
    {
        // SQLite treats an unbound parameter as NULL without complaint, so a wrong count is
        // refused before anything is bound.
        if (arguments.size() != sqlite3_bind_parameter_count(m_stmt))
            throw SqlError(QStringLiteral("bad_arguments"),
                           QStringLiteral("expected %1 arguments, got %2")
                               .arg(sqlite3_bind_parameter_count(m_stmt))
                               .arg(arguments.size()));
        // List positions count from 0 and SQLite parameters from 1: argument 0 goes to parameter
        // 1.
        for (int i = 0; i < arguments.size(); ++i)
            bindOne(i + 1, arguments.at(i));
    }

    // Steps once; true while a row is available.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        fail(m_db, QStringLiteral("step"));
    }

    // Valid only after step() has returned true. An alias in the SQL changes the key, and of two
    // columns with the same name the later one replaces the earlier.
    QVariantMap row() const
    {
        QVariantMap values;
        for (int c = 0; c < sqlite3_column_count(m_stmt); ++c)
            values.insert(QString::fromUtf8(sqlite3_column_name(m_stmt, c)), column(c));
        return values;
    }

private:
    // The variant's type picks the storage class: true is stored as the integer 1, 2.5 as a real,
    // a byte array as a blob, and types without a case of their own as their text.
    void bindOne(int index, const QVariant &value)
    {
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(m_stmt, index);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy now; the local array is gone before
            // the statement is stepped.
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Only a null with no string form becomes NULL here. A null QString can convert, so it
            // is bound as empty text.
            if (value.isNull() && !value.canConvert<QString>()) {
                rc = sqlite3_bind_null(m_stmt, index);
                break;
            }
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
        if (rc != SQLITE_OK)
            fail(m_db, QStringLiteral("bind"));
    }

    // Goes by the type stored in this row, not the declared column type. SQLite has no boolean, so
    // a bound true comes back as the integer 1, and NULL falls to the default as an invalid
    // QVariant. Text and blobs are read by byte length, so zero bytes inside do not cut them
    // short.
    QVariant column(int c) const
    {
        switch (sqlite3_column_type(m_stmt, c)) {
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_column_int64(m_stmt, c));
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_stmt, c);
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c)),
                                     sqlite3_column_bytes(m_stmt, c));
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, c)),
                              sqlite3_column_bytes(m_stmt, c));
        default:
            return {};
        }
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// The open databases of this process, one connection per file.
class Connections {
public:
    ~Connections()
    {
        for (sqlite3 *db : std::as_const(m_byId))
            sqlite3_close_v2(db);
    }

    QVariantMap open(const QString &path, const QString &password)
    {
        // Without a password SQLCipher would write the file in the clear.
        if (password.isEmpty())
            throw SqlError(QStringLiteral("bad_arguments"), QStringLiteral("a password is required"));
        // The absolute path is the key, so a relative path and its absolute form share one
        // connection. Symbolic links are not resolved and count as separate files.
        const QString file = QFileInfo(path).absoluteFilePath();
        if (auto it = m_idByPath.constFind(file); it != m_idByPath.cend())
            return {{QStringLiteral("id"), *it}, {QStringLiteral("version"), userVersion(m_byId.value(*it))}};
        // SQLite creates a missing file but not the folder it lies in.
        QDir().mkpath(QFileInfo(file).absolutePath());
        sqlite3 *db = nullptr;
        const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still yields a handle that holds the message and must be
            // closed. It is null when SQLite could not allocate one, hence the text from the
            // result code.
            const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
            sqlite3_close_v2(db);
            throw SqlError(kSqliteError, QStringLiteral("open: ") + message);
        }
        try {
            // The key has to be set before any other use of the connection. The handle is recorded
            // only afterwards, so a rejected one never gets an id and must be closed here.
            applyKey(db, password);
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
        // Ids start at 1 and are not reused after a close. A call without an id reads as 0 and so
        // matches no connection.
        const int id = ++m_lastId;
        m_byId.insert(id, db);
        m_idByPath.insert(file, id);
        return {{QStringLiteral("id"), id}, {QStringLiteral("version"), userVersion(db)}};
    }

    sqlite3 *find(int id) const
    {
        sqlite3 *db = m_byId.value(id);
        if (!db)
            throw SqlError(QStringLiteral("not_open"), QStringLiteral("database is not open"));
        return db;
    }

    // Closing an unknown or already closed id does nothing. Callers that opened the same file
    // share one id, so a single close ends it for all of them.
    void close(int id)
    {
        sqlite3 *db = m_byId.take(id);
        if (!db)
            return;
        // The path entry must go too, or the next open of this file would find an id that has no
        // handle.
        for (auto it = m_idByPath.begin(); it != m_idByPath.end();) {
            if (it.value() == id)
                it = m_idByPath.erase(it);
            else
                ++it;
        }
        sqlite3_close_v2(db);
    }

private:
    // SQLCipher only notices a wrong key when the first page is read, so read it at once.
    static void applyKey(sqlite3 *db, const QString &password)
    {
        const QByteArray key = password.toUtf8();
        if (sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK)
            fail(db, QStringLiteral("key"));
        Statement probe(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        try {
            probe.step();
        } catch (const SqlError &) {
            throw SqlError(QStringLiteral("bad_password"),
                           QStringLiteral("the file is not a database or the password does not open it"));
        }
    }

    static int userVersion(sqlite3 *db)
    {
        Statement version(db, QStringLiteral("PRAGMA user_version"));
        return version.step() ? version.row().value(QStringLiteral("user_version")).toInt() : 0;
    }

    // The two maps change together: each id in m_idByPath must be a key of m_byId, because open()
    // looks up the handle of a known path without checking it.
    QHash<int, sqlite3 *> m_byId;
    QHash<QString, int> m_idByPath;
    int m_lastId = 0;
};

// The method name only chooses the shape of the answer; the SQL is not compared with it. An UPDATE
// sent as "query" still runs and, returning no rows, answers an empty list.
QVariant run(sqlite3 *db, const QString &method, const QVariantMap &args)
{
    Statement statement(db, args.value(QStringLiteral("sql")).toString());
    statement.bind(args.value(QStringLiteral("arguments")).toList());
    if (method == QLatin1String("query")) {
        QVariantList rows;
        while (statement.step())
            rows.append(statement.row());
        return rows;
    }
    // Steps to the end and drops any rows, so the statement has completed before the row id or the
    // change count is read.
    while (statement.step()) {
    }
    if (method == QLatin1String("insert"))
        return qlonglong(sqlite3_last_insert_rowid(db));
    return sqlite3_changes(db);
}

// Keeps unknown method names out of run(), which would execute their SQL and answer a change
// count.
bool isStatementMethod(const QString &method)
{
    static const QStringList methods{QStringLiteral("query"), QStringLiteral("insert"),
                                     QStringLiteral("update"), QStringLiteral("delete"),
                                     QStringLiteral("execute")};
    return methods.contains(method);
}

} // namespace

QString EncryptedSqliteService::defaultDatabasesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/databases");
}

void EncryptedSqliteService::registerWith(ServiceRegistrar *registrar, const QString &databasesPath)
{
    // The handler's copy of this pointer keeps the table alive between calls. When the last copy
    // goes, the destructor closes the databases still open.
    auto connections = std::make_shared<Connections>();
    registrar->setMethodHandler(
        names::methods(registrar->name()),
        [connections, databasesPath](const MethodCall &call, const MethodResult &result) {
            const QVariantMap args = call.args();
            const int id = args.value(QStringLiteral("id")).toInt();
            try {
                if (call.method == QLatin1String("getDatabasesPath")) {
                    QDir().mkpath(databasesPath);
                    result.success(databasesPath);
                } else if (call.method == QLatin1String("openDatabase")) {
                    result.success(connections->open(args.value(QStringLiteral("path")).toString(),
                                                     args.value(QStringLiteral("password")).toString()));
                } else if (call.method == QLatin1String("closeDatabase")) {
                    connections->close(id);
                    result.success(true);
                } else if (isStatementMethod(call.method)) {
                    result.success(run(connections->find(id), call.method, args));
                } else {
                    result.notImplemented();
                }
            } catch (const SqlError &error) {
                result.error(error.code, QString::fromUtf8(error.what()));
            }
        });
}

} // namespace host
