// The T-SQL translator, and the SQLite functions through what it writes: each input is a batch,
// translated against a small schema and run on a fresh in-memory database, each statement for a
// bounded number of steps.
#include "platform/sqlite/sqlitefunctions.h"
#include "platform/sqlite/tsqldialect.h"
#include "platform/sqlite/tsqlschema.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>

namespace {

int stop(void*) {
    return 1; // a statement that runs long is cut: only crashes and wrong memory use matter here
}

void run(sqlite3* db, const QString& sql) {
    if (sql.isEmpty()) return;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) == SQLITE_OK && st)
        for (int rows = 0; rows < 50 && sqlite3_step(st) == SQLITE_ROW; ++rows)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                sqlite3_column_text(st, c);
    sqlite3_finalize(st);
}

} // namespace

// No lookaside memory: a fresh database per input would otherwise allocate (and the sanitizer
// fill) a large block each time.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 100000);
    platform::sqlite::registerFunctions(db);
    sqlite3_exec(
        db,
        "CREATE TABLE T (ID INTEGER PRIMARY KEY, A VARCHAR(10) COLLATE MSSQL, N INT, M MONEY, F DATETIME);"
        "INSERT INTO T VALUES (1, 'x', 1, 2.5, '2026-12-14 00:00:00'), (2, 'Ñ', NULL, NULL, NULL);",
        nullptr, nullptr, nullptr);
    sqlite3_progress_handler(db, 20000, stop, nullptr);
    const platform::sqlite::SqliteSchema schema(db);
    const auto t = platform::sqlite::translate(
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), &schema);
    for (const auto& s : t.statements) {
        run(db, s.condition);
        run(db, s.sql);
        run(db, s.elseSql);
    }
    sqlite3_close(db);
    return 0;
}
