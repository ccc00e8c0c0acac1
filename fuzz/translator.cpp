// The T-SQL translator, and the SQLite functions through what it writes: each input is a batch,
// translated against a small schema and run on a fresh in-memory database, each statement for a
// bounded number of steps. The input is also read as a number for each kind of number column: what
// is stored lies within the column's range.
#include "platform/sqlite/numbervalues.h"
#include "platform/sqlite/sqlitefunctions.h"
#include "platform/sqlite/tsqldialect.h"
#include "platform/sqlite/tsqlschema.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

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

// What a column of each number type stores from the text lies within its range.
void asNumbers(QStringView text) {
    using platform::sqlite::NumberType;
    for (const char16_t* declared : {u"INT", u"TINYINT", u"BIGINT", u"BIT", u"DECIMAL(5,2)",
                                     u"NUMERIC(38,10)", u"MONEY", u"SMALLMONEY", u"FLOAT", u"REAL"}) {
        const auto type = platform::sqlite::numberType(QStringView(declared));
        if (!type) std::abort();
        const auto n = platform::sqlite::numberFromText(*type, text);
        if (!n.error.isEmpty()) continue;
        const double v = n.whole ? double(n.integer) : n.real;
        switch (type->family) {
        case NumberType::Family::Integer:
            if (!n.whole || n.integer < type->low || n.integer > type->high) std::abort();
            break;
        case NumberType::Family::Bit:
            if (!n.whole || (n.integer != 0 && n.integer != 1)) std::abort();
            break;
        case NumberType::Family::Decimal:
        case NumberType::Family::Money:
        case NumberType::Family::Float:
            if (!(v >= type->lowest && v <= type->highest)) std::abort();
            break;
        }
    }
}

} // namespace

// No lookaside memory: a fresh database per input would otherwise allocate (and the sanitizer
// fill) a large block each time.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    asNumbers(input);
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 100000);
    platform::sqlite::registerFunctions(db);
    sqlite3_exec(
        db,
        "CREATE TABLE T (ID INTEGER PRIMARY KEY, A VARCHAR(10) COLLATE MSSQL, N INT, M MONEY, F DATETIME,"
        " D DECIMAL(5,2), B BIT, S SMALLMONEY, G BIGINT);"
        "INSERT INTO T VALUES (1, 'x', 1, 2.5, '2026-12-14 00:00:00', 1.25, 1, 3, 7),"
        " (2, 'Ñ', NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
        // One moment in the forms other tools leave, under a key.
        "CREATE TABLE FD (FECHA DATETIME PRIMARY KEY, NOTA VARCHAR(20));"
        "INSERT INTO FD VALUES ('2024-01-05', 'a'), ('2024-01-05 00:00:00', 'b'), "
        "('2024-01-05T00:00:00.000', 'c');",
        nullptr, nullptr, nullptr);
    sqlite3_progress_handler(db, 20000, stop, nullptr);
    {
        // The schema reader keeps prepared statements on the handle: it goes before the handle.
        const platform::sqlite::SqliteSchema schema(db);
        const auto t = platform::sqlite::translate(input, &schema);
        for (const auto& s : t.statements) {
            run(db, s.condition);
            run(db, s.sql);
            run(db, s.elseSql);
        }
    }
    // A close that fails leaves the whole connection behind: a fault here, not a leak to ignore.
    if (sqlite3_close(db) != SQLITE_OK) __builtin_trap();
    return 0;
}
