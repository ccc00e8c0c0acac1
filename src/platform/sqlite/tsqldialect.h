#pragma once

#include <QList>
#include <QString>

namespace platform::sqlite {

// One statement of a translated batch, in the order the batch gives it.
struct Statement {
    enum class Kind { Sql, Begin, Commit, Rollback };
    Kind kind = Kind::Sql;
    QString sql;       // SQLite text (Kind::Sql); may be empty when only the ELSE branch does something
    QString condition; // empty, or a SQLite query yielding one value; `sql` runs only when it is true
    QString elseSql;   // run instead when the condition is false (T-SQL IF ... ELSE ...), may be empty

    bool operator==(const Statement&) const = default;
};

struct Translation {
    QList<Statement> statements;
    QString error;       // non-empty: the text cannot be translated; nothing of it may run
    int nativeError = 0; // with an error: SQL Server's number when it refuses the text too (105 unclosed
                         // quotation mark, 113 comment, 102 syntax, 173 column without a type); 0 when
                         // only this dialect cannot take it
};

// Translates a SQL Server batch into SQLite statements. The SQLite texts call the functions and
// the MSSQL collation that registerFunctions() puts on the handle.
//
// Dates: quoted day/month/year texts ('14/12/26', '14/12/2026 10:30') and ISO texts become the
// stored form 'YYYY-MM-DD HH:MM:SS'. Text literals compared with something get COLLATE MSSQL, so
// that a comparison with an expression (LTRIM(RTRIM(col)) = 'x ') follows SQL Server's rules too.
Translation translate(const QString& tsql);

} // namespace platform::sqlite
