#pragma once

#include <QString>

namespace core::channel {
class ServiceRegistrar;
}

namespace host {

// The encrypted SQLite facility (SQLCipher) behind the "encrypted_sqlite" channel.
//
// Methods (arguments and answers are maps unless said otherwise):
// - "getDatabasesPath": the folder the application keeps its databases in (created).
// - "openDatabase" {path, password}: opens the file read-write, creating it when missing, and
//   checks that the password opens it. Opening a path that is already open hands back the
//   same connection (one shared instance per file). Answers {id, version} with the schema
//   version stored in the file (0 for a new file).
// - "query" {id, sql, arguments}: the rows as a list of maps from column name to value.
// - "insert" {id, sql, arguments}: the id of the last inserted row.
// - "update" / "delete" / "execute" {id, sql, arguments}: the number of rows changed.
// - "closeDatabase" {id}.
// Every value travels as a bound parameter (null, integer, real, text or bytes); the SQL text
// never has values written into it. Failures answer code "sqlite_error" (or "not_open",
// "bad_password", "bad_arguments") with SQLite's message; the password is never part of one.
struct EncryptedSqliteService {
    static QString defaultDatabasesPath();
    static void registerWith(core::channel::ServiceRegistrar *registrar,
                             const QString &databasesPath = defaultDatabasesPath());
};

} // namespace host
