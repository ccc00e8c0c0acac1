// The database class: lookups and existence queries, greatest and smallest values, and the
// checks of tables and columns.
#include "db_dll.h"
#include "db_dll_partes.h"

#include "modglobal.h"
#include "pasos.h"

#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QDateTime>

using dbdll::containsNoCase;

namespace {

// Gives a field value as text in the platform's standard form. numberOf falls back to it for
// non-numeric values, DatosTabla returns it, and AddField writes it as a column default.
QString fieldText(const QVariant& v) {
    return platform::standardText(v);
}

// A greatest or smallest value as a number. Numbers are taken as they are: reading their
// regional text ("1050,5") as a leading number would drop the decimals.
double numberOf(const QVariant& v) {
    // Values of the four numeric meta types are returned as they are. Anything else goes through
    // its text and leadingNumber, so a text "12 kg" gives 12 and a text with no leading number
    // gives 0.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v.toDouble();
    default:
        return DB_Dll::leadingNumber(fieldText(v));
    }
}

// Doubles every apostrophe in a copy and wraps the result, so O'Brien becomes 'O''Brien' and the
// caller's string is untouched.
QString quoteText(const QString& value) {
    return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

} // namespace

// ---------------------------------------------------------------- lookups

double DB_Dll::leadingNumber(const QString& text) {
    // Blanks are skipped anywhere, "." is the only decimal point, reading stops at the first
    // character that cannot go on.
    QString digits;
    // dot records that a decimal point was taken, so a second one stops reading. any records that
    // at least one digit was taken.
    bool dot = false, any = false;
    int i = 0;
    const QString t = text;
    // Only leading blanks and tabs are skipped here, before the sign; inside the number only
    // spaces are skipped.
    while (i < t.size() && (t[i] == QLatin1Char(' ') || t[i] == QLatin1Char('\t')))
        ++i;
    // At most one sign, and only in front of the first digit or point.
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) digits += t[i++];
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // Inner spaces are dropped, so " 1 234.5" reads as 1234.5.
        if (c == QLatin1Char(' ')) continue;
        // Only ASCII digits count; a digit from another script ends the number like any other
        // character.
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            any = true;
        } else if (c == QLatin1Char('.') && !dot) {
            digits += c;
            dot = true;
        } else {
            break;
        }
    }
    // Without a digit the result is 0, even for texts like "-" or "."; otherwise "-12.5x" collects
    // "-12.5" and gives -12.5.
    if (!any) return 0;
    return digits.toDouble();
}

// The searched value as it enters the comparison. Values are quoted or converted so that no
// value can change the statement: texts double their apostrophes, numbers use ".", dates are
// ISO, and a value of another type code is bare only when it is a plain number.
QString DB_Dll::valorBuscado(const QString& value, int tipo) {
    // The type code decides how the value is made harmless inside the statement; every branch
    // either quotes, converts or throws.
    switch (tipo) {
    case 8:
        return quoteText(value);
    case 7: {
        // Callers may hand the date already between apostrophes.
        QString text = value.trimmed();
        if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
            text = text.mid(1, text.size() - 2);
        const auto dt = platform::parseDateTime(text);
        // An unparseable date throws TypeMismatch with the trimmed value in the message. Inside
        // existeConsulta this reaches the operator box like any other error.
        if (!dt)
            throw Error(platform::err::TypeMismatch, QStringLiteral("No coinciden los tipos: \"") +
                                                         value.trimmed() +
                                                         QStringLiteral("\" no es una fecha"));
        // The literal comes from the parsed value, never from the caller's text.
        return dateLiteral(*dt);
    }
    case 3:
    case 4:
    case 5:
        // Any text becomes a number first, so "12,5" gives 12 (the comma ends reading) and "abc"
        // gives 0; the result never carries letters into the SQL.
        return numberLiteral(leadingNumber(value));
    default: {
        bool ok = false;
        value.trimmed().toDouble(&ok);
        return ok ? value.trimmed() : quoteText(value);
    }
    }
}

// The joint between "with(nolock)" and a free condition: none when it brings its own WHERE.
static QString joint(const QString& condicion) {
    // The match needs blanks on both sides of WHERE, so " WHERE a=1" keeps its own clause while
    // "a=1" gets one added.
    return containsNoCase(condicion, " WHERE ") ? QStringLiteral(" ") : QStringLiteral(" WHERE ");
}

// The counter belongs to the caller, so it counts every recovery in one existence query. Going
// from 0 to 1 or from 1 to 2 asks for a rerun, and reaching 3 hands the error to the operator box.
DB_Dll::Recovery DB_Dll::recoverExistence(short& counter) {
    // After a failed first reconnection one more silent try, then the question after every failure.
    ReintentaConectar();
    if (!gOpenFlag) ReintentaConectar();
    while (!gOpenFlag) {
        if (!lostConnectionQuestion()) {
            // A "no" to the lost-connection question ends the program, and the caller returns
            // false without showing its box.
            platform::endProgram();
            return Recovery::Ended;
        }
        ReintentaConectar();
    }
    return ++counter < 3 ? Recovery::Rerun : Recovery::Report;
}

// Step 0 builds the SQL, step 1 opens and tests, step 2 closes the private recordset. Keeping the
// step across the catch lets Retry repeat only the failed step and Ignore skip it.
bool DB_Dll::existeConsulta(const std::function<QString()>& armaSql, Connection& conn, Recordset* LRCS,
                            bool SoloLectura, bool conOracle, bool conRecuperacion) {
    short counter = 0;
    bool result = false;
    Recordset own;
    QString sql;
    int step = 0;
    while (step <= 2) {
        try {
            if (step == 0) {
                sql = armaSql();
            } else if (step == 1) {
                // A recordset given by the caller is used and left open for the caller to read;
                // otherwise the local one is used and closed in step 2.
                Recordset& rs = LRCS ? *LRCS : own;
                // Closing first lets a retried step reopen the same recordset.
                if (rs.State() != 0) rs.Close();
                // Cleared so the errors left on the connection afterwards belong to this query
                // only.
                conn.errors().Clear();
                // A writable caller recordset keeps its own cursor and lock types and is never
                // rewritten for Oracle. The other cases open forward-only and read-only, with the
                // Oracle rewrite only for the private recordset when conOracle is set.
                if (LRCS && !SoloLectura)
                    rs.Open(sql, &conn, LRCS->CursorType(), LRCS->LockType());
                else
                    rs.Open(!LRCS && conOracle ? ORACLE_Dicc(sql) : sql, &conn, cursor::ForwardOnly,
                            lock::ReadOnly);
                // A row exists when the freshly opened recordset is not at BOF.
                result = !rs.Bof();
            } else if (own.State() != 0) {
                own.Close();
            }
            ++step;
        } catch (const Error& e) {
            // A connection lost inside a transaction ends the query with false; the transaction
            // cannot be resumed.
            if (conRecuperacion && isLostConnection() && perdidaEnTransaccion(e, QString())) return false;
            // Rerun repeats the step that failed; Report falls through to the box with the
            // original error.
            if (conRecuperacion && isLostConnection()) {
                const Recovery r = recoverExistence(counter);
                if (r == Recovery::Ended) return false;
                if (r == Recovery::Rerun) continue;
            }
            // Retry reruns the same step and Ignore moves past it. Abort returns what was found so
            // far, which is false unless step 1 already succeeded.
            const int a = platform::msgBox(e.description(), mb::AbortRetryIgnore | mb::Critical,
                                           QStringLiteral("Aviso al Operador"));
            if (a == answer::Retry) continue;
            if (a == answer::Ignore) {
                ++step;
                continue;
            }
            return result;
        }
    }
    return result;
}

// The lambda captures the arguments by reference and is called only at step 0, inside
// existeConsulta's error handling.
bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           Recordset* LRCS, const QVariant& Tipodato, const QString& Condicion,
                           bool SoloLectura) {
    const auto armaSql = [&]() -> QString {
        // A non-empty condition replaces the comparison completely; Campo, ValorBuscado and
        // Tipodato are then not used.
        if (!Condicion.isEmpty())
            return SS_TSinonimos(QStringLiteral("SELECT TOP 1 * FROM ") + Tabla +
                                 QStringLiteral(" with(nolock) ") + joint(Condicion) + Condicion);
        const int tipo = Tipodato.toInt();
        // For text, both the column and the value are trimmed, so "  A1 " matches a stored "A1".
        if (tipo == 8)
            return SS_TSinonimos(QStringLiteral("SELECT TOP 1  * FROM ") + Tabla +
                                 QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(") + Campo +
                                 QStringLiteral(")) =") + valorBuscado(ValorBuscado.trimmed(), 8));
        // Dates get a trailing blank after the literal; other types end right after the value.
        return SS_TSinonimos(QStringLiteral("SELECT TOP 1 * FROM ") + Tabla +
                             QStringLiteral(" with(nolock)  WHERE ") + Campo + QStringLiteral(" = ") +
                             valorBuscado(ValorBuscado, tipo) +
                             (tipo == 7 ? QStringLiteral(" ") : QString()));
    };
    // On this instance's connection, with the Oracle rewrite and the lost-connection recovery.
    return existeConsulta(armaSql, gCnn(), LRCS, SoloLectura, true, true);
}

// Unlike ExisteEnTabla: no TOP 1, no SS_TSinonimos, and a text value is compared without trimming
// either side.
bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                             Recordset* LRCS, const QVariant& Tipodato, const QString& Condicion,
                             bool SoloLectura) {
    const auto armaSql = [&]() -> QString {
        if (!Condicion.isEmpty())
            return QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ") +
                   joint(Condicion) + Condicion;
        const int tipo = Tipodato.toInt();
        return QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)   WHERE ") + Campo +
               (tipo == 8 ? QStringLiteral(" =") : QStringLiteral(" = ")) + valorBuscado(ValorBuscado, tipo) +
               (tipo == 7 ? QStringLiteral(" ") : QString());
    };
    // Always on the main connection, without the restricted views or the Oracle rewrite; so a
    // lost connection is the main instance's to notice and mend.
    return ModGlobal::gDB.existeConsulta(armaSql, ModGlobal::gDB.gCnn(), LRCS, SoloLectura, false, true);
}

// Steps 1 to 4 build, open, read and close; as in existeConsulta, the step survives the catch so
// Retry and Ignore act on one step.
QVariant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                            const QString& Campo, QVariant Tipodato, const QString& Condicion, bool UsaTrim,
                            bool IgnoraError) {
    // A type given as an apostrophe is read as the text code 8.
    if (Tipodato.toString() == QLatin1String("'")) Tipodato = 8;
    const int tipo = Tipodato.toInt();
    short counter = 0;
    QVariant result;
    Recordset rs;
    int step = 1;
    QString sql;
    while (step <= 4) {
        try {
            switch (step) {
            case 1: {
                // A non-blank condition is joined with AND; a blank one is appended as it stands.
                const QString tail =
                    Condicion.trimmed().isEmpty() ? Condicion : QStringLiteral(" AND ") + Condicion;
                const QString head =
                    QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ");
                if (tipo == 8 && UsaTrim)
                    sql = head + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) =") +
                          valorBuscado(ValorBuscado.trimmed(), 8) + QLatin1Char(' ') + tail;
                else if (tipo == 8)
                    sql = head + Campo + QStringLiteral(" =") + valorBuscado(ValorBuscado, 8) +
                          QLatin1Char(' ') + tail;
                else
                    sql = head + Campo + QStringLiteral(" = ") + valorBuscado(ValorBuscado, tipo) +
                          (tipo == 7 ? QStringLiteral(" ") : QString()) + tail;
                break;
            }
            case 2:
                // AbrirRecordset reports its own failures, so the checks below only decide whether
                // to stop.
                AbrirRecordset(sql, rs, nullptr, cursor::ForwardOnly, lock::ReadOnly, -1, true);
                // A closed connection ends the lookup with an invalid QVariant, not an empty text.
                if (!gOpenFlag) return QVariant();
                // An opening that failed has told the operator; its error stays on the list.
                if (rs.State() == 0 && !gCnn().errors().isEmpty()) return QVariant();
                break;
            case 3:
                // An opening the operator gave up leaves the recordset closed: reading it fails here.
                if (rs.State() == 0)
                    throw Error(
                        code::ObjectClosed,
                        QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."),
                        QStringLiteral("ADODB.Recordset"));
                // No row gives an empty text, which callers can tell from the invalid QVariant
                // returned on failures.
                if (rs.Bof())
                    result = QString();
                else
                    result = fieldText(Utiles().ValorCampo(rs.Fields(CampoDevuelto).Value()));
                break;
            case 4:
                // Step 4 closes the recordset on success; the error paths close it themselves
                // before returning.
                CierraRecordset(rs);
                break;
            }
            ++step;
        } catch (const Error& e) {
            // With IgnoraError, any error closes the recordset and returns an empty text without
            // asking.
            if (IgnoraError) {
                if (rs.State() != 0) rs.Close();
                return QString();
            }
            if (isLostConnection() && perdidaEnTransaccion(e, QString())) {
                if (rs.State() != 0) rs.Close();
                return QVariant();
            }
            // A reconnection that works reruns the step up to twice; the third time the error goes
            // to the box. A failed reconnection enters reconnectLoop with silent tries; its false
            // means the program was told to end.
            if (isLostConnection()) {
                ReintentaConectar();
                if (gOpenFlag) {
                    ++counter;
                    if (counter < 3) continue;
                } else {
                    if (!reconnectLoop(counter, true)) return result;
                    continue;
                }
            }
            // Abort closes the recordset and returns the value read so far.
            const int a = platform::msgBox(e.description(), mb::AbortRetryIgnore | mb::Critical,
                                           QStringLiteral("Aviso al Operador"));
            if (a == answer::Retry) continue;
            if (a == answer::Ignore) {
                ++step;
                continue;
            }
            if (rs.State() != 0) rs.Close();
            return result;
        }
    }
    return result;
}

// The loop runs at most twice: once as asked, and once more with the extended condition.
QVariant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                             QVariant* Condicion) {
    QVariant localCondition = Condicion ? *Condicion : QVariant();
    bool extended = false;
    for (;;) {
        QString sql =
            QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
        // A blank condition adds no WHERE.
        if (!localCondition.toString().trimmed().isEmpty())
            sql += QStringLiteral(" WHERE ") + localCondition.toString().trimmed();
        Recordset rs;
        rs.Open(sql, &gCnn(), cursor::ForwardOnly, lock::ReadOnly);
        // A result at BOF gives an invalid QVariant.
        if (rs.Bof()) return QVariant();
        rs.MoveFirst();
        const QVariant mayor = Utiles().ValorCampo(rs.Fields(QStringLiteral("MAYOR")).Value());
        // One extended run per call: a column other than idarticulo could start with "0" again.
        if (!extended && QueTabla.compare(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0 &&
            fieldText(mayor).trimmed().startsWith(QLatin1Char('0'))) {
            // Excludes codes starting with "0" in idarticulo, and writes the widened condition
            // back to the caller's variable when one was given.
            const QString c = localCondition.toString();
            localCondition = c.trimmed().isEmpty()
                                 ? QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'")
                                 : c + QStringLiteral(" and substring(ltrim(idarticulo),1,1)<>'0'");
            if (Condicion) *Condicion = localCondition;
            extended = true;
            rs.Close();
            continue;
        }
        // Type 7 returns the raw value; every other type, including none, returns a number through
        // numberOf.
        if (Tipo.isValid() && Tipo.toInt() == 7) return mayor;
        return numberOf(mayor);
    }
}

// The type argument is ignored, and unlike BuscaMaximo the table is read with(nolock).
QVariant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant&,
                             const QVariant& Condicion) {
    QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla +
                  QStringLiteral("  with(nolock) ");
    if (!Condicion.toString().trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + Condicion.toString().trimmed();
    Recordset rs;
    rs.Open(sql, &gCnn(), cursor::ForwardOnly, lock::ReadOnly);
    if (rs.Bof()) return QVariant();
    return numberOf(rs.Fields(QStringLiteral("MENOR")).Value());
}

// The type is ignored, and the condition is appended untrimmed after WHERE.
QVariant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const QVariant&,
                                   const QString& Condicion) {
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion;
    Recordset rs;
    rs.Open(sql, &gCnn(), cursor::ForwardOnly, lock::ReadOnly);
    if (rs.Bof()) return QVariant();
    return numberOf(rs.Fields(QStringLiteral("MAYOR")).Value());
}

// ---------------------------------------------------------------- schema

bool DB_Dll::ExisteTablaDB(const QString& Tabla) {
    // A schema query that fails (and is not retried) finds nothing.
    bool existe = false;
    // The query runs through pasosTratamiento on the main instance under the name
    // "VerificaCampos"; existe stays false if the lambda does not finish.
    pasosTratamiento(ModGlobal::gDB, QStringLiteral("VerificaCampos")).sigue([&] {
        existe = gCnn().hasTable(Tabla, true);
    });
    return existe;
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo) {
    // With an Oracle provider every column counts as present, so VerCampoDB never adds one there.
    if (containsNoCase(ModGlobal::gDB.gProveedor, "ORACLE")) return true;
    bool existe = false;
    pasosTratamiento(ModGlobal::gDB, QStringLiteral("VerificaCampos")).sigue([&] {
        const auto cols = gCnn().columns(Tabla);
        // Names are compared trimmed and without regard to case.
        for (const auto& c : cols)
            if (c.name.trimmed().compare(Campo.trimmed(), Qt::CaseInsensitive) == 0) existe = true;
    });
    return existe;
}

void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const QVariant& ValorDefault) {
    pasosTratamiento(ModGlobal::gDB, QStringLiteral("errAddField")).sigue([&] {
        const QString nulls = PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null ");
        QString def;
        // The default constraint is named DF_<table>_<column>. The default's text goes in
        // unquoted, so a text default must carry its own apostrophes.
        if (ValorDefault.isValid())
            def = QStringLiteral(" CONSTRAINT DF_") + Tabla.trimmed() + QLatin1Char('_') + Campo.trimmed() +
                  QStringLiteral(" DEFAULT (") + fieldText(ValorDefault) + QLatin1Char(')');
        QString sql = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo +
                      QLatin1Char(' ') + Tipo + nulls + def;
        long affected = 0;
        EjecutaConsultaSQL(sql, &affected, nullptr);
    });
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                        bool PermiteNulos, const QVariant& ValorDefault) {
    // A column is added only when the table exists, the column is missing and Agregar is set; the
    // result is true in every case.
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    return true;
}
