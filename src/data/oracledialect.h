#pragma once

#include "platform/error.h"

#include <QString>

// The company's SQL is written for SQL Server; on an Oracle connection it goes through these
// rewrites on its way to the server. Callers decide whether the connection is Oracle.
namespace oracle {

// Where the connection string is searched for "ORACLE" (any case):
// - Anywhere: the statement rewrite (the instance's gConnString), statement execution before
//   it hands a batch to the script runner (gCnn's connection string) and the module rewrite
//   (the main instance's gConnString);
// - FromSecondCharacter: recordset opening before it rewrites its query (gCnn's connection
//   string, only when the caller asked for the conversion); a match that begins at the very
//   first character does not count there.
enum class OracleMatch { Anywhere, FromSecondCharacter };
bool isOracleConnString(const QString& connString, OracleMatch where = OracleMatch::Anywhere);

// One SQL Server text rewritten for Oracle: TOP, LEN, brackets, quoted dates, CHARINDEX,
// CONVERT, comparisons with '', style 103, SUBSTRING and ISNULL. The content of quoted
// literals is never touched. Throws platform::Error 5 for a TOP limit that ends the text and
// for an apostrophe that is never closed.
QString Dicc(const QString& valor);

// One statement of a batch, before it is sent: the SET NOCOUNT options are taken out (in the
// argument too). Returns the statement as it then stands; empty when nothing else was in it.
QString DepuraSentencia(QString& sentencia);

// The connection a batch runs on.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    // Runs one statement; returns the rows it affected. Throws platform::Error on failure.
    virtual int execute(const QString& statement) = 0;
    // Whether the query returns at least one row (the condition of IF [NOT] EXISTS).
    // Throws platform::Error on failure.
    virtual bool returnsRows(const QString& query) = 0;
    // The connection's own transaction. Each throws platform::Error on failure.
    virtual void beginTrans() = 0;
    virtual void commitTrans() = 0;
    virtual void rollbackTrans() = 0;
    // Called once after a run that got to the end: a lone "no result" status (265929) left in
    // the connection's error list is to be cleared there.
    virtual void batchEnded() {}
};

// Runs a SQL Server batch statement by statement on `target`. The batch is consumed: after a
// complete run it is empty (or the whole normalised text when no statement was found in it);
// when a step throws, the error goes to the caller and the batch holds that step and what
// follows, so a second call resumes there. `recordsAffected` grows by the rows of each
// statement executed. "IF [NOT] EXISTS (query)" guards the statement that follows it.
void EjecutaScriptOracle(QString& batch, int& recordsAffected, ScriptTarget& target);

// The module's small rewrite for the access registration: a one-word LEN, and TOP n followed
// by "*" turned into a ROWNUM condition appended at the end. Throws platform::Error 5 when a
// TOP is not followed by "*".
QString AdaptaSQLOracle(const QString& valor);

} // namespace oracle
