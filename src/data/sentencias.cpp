// Statement builders, one-transaction scripts, the existence query, conditions from lists
// and the server's date. Every value reaches SQL as a literal quoted here or by SQLValue.
#include "db_dll.h"
#include "modglobal.h"
#include "pasos.h"

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/fechahora.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QRegularExpression>

#include <optional>

using platform::Error;
using namespace platform::db;
namespace answer = platform::answer;
namespace mb = platform::mb;

namespace ModGlobal {

// Shared column list: AgregaCampoValor fills it pair by pair, ArmaSentencia and ArmaInsert turn it
// into a statement, and the voucher log assigns it whole. A caller that builds two statements at
// once through it overwrites its own pairs.
QList<ParCampoValor> gCamposValores;
// When true, a date query that opens but returns no row takes the configured FECHAOPERHASTA day
// before falling back to the workstation clock.
bool gUtilizarFechaDia = false;

namespace {

// Each statement of a script batch is preceded by a lone carriage return.
const QString kCR = QStringLiteral("\r");
// Each line of a collected error message ends with CR LF.
const QString kCRLF = QStringLiteral("\r\n");

QString quoted(const QString& text) {
    return DB_Dll::SQLValue(text, QStringLiteral("'"));
}

// Accepts an optional sign, digits with an optional fraction, or a leading dot, with blanks around
// it: " -3.5 ", "5." and ".5" match, while "1e5" and "1,5" do not and get quoted.
bool isPlainNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

// Thrown by the builders when they are handed an empty list.
Error subscriptOutOfRange() {
    return Error(platform::err::SubscriptOutOfRange, QStringLiteral("El subíndice está fuera del intervalo"),
                 platform::defaultErrorSource());
}

// Keeps the list's order, e.g. {A,1},{B,'x'} gives "(A,B) VALUES (1,'x')"; the values go in as
// already finished literals.
QString columnList(const QList<ParCampoValor>& list) {
    QStringList names, values;
    for (const auto& p : list) {
        names << p.Campo;
        values << p.Valor;
    }
    return QLatin1Char('(') + names.join(QLatin1Char(',')) + QStringLiteral(")") +
           QStringLiteral(" VALUES (") + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

// VB's reading of a variant as a Boolean; nothing when it cannot be read.
std::optional<bool> readBoolean(const QVariant& v) {
    // A parameter that was left out counts as false, while a null one cannot be read.
    if (!v.isValid()) return false; // left out
    if (v.isNull()) return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        // Any nonzero number is true, so 0.0 is false and -1 is true.
        return v.toDouble() != 0;
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("falso"), Qt::CaseInsensitive) == 0)
            return false;
        // A numeric text is read like a number: "0" is false, "-1" is true; any other word is
        // unreadable.
        if (const auto n = platform::parseNumber(t)) return *n != 0;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Drops the milliseconds, keeping the date and the time to the second.
QDateTime wholeSeconds(const QDateTime& dt) {
    const QTime t = dt.time();
    return platform::fechaHora(dt.date(), QTime(t.hour(), t.minute(), t.second()));
}

// The server's answer to the date query, its day and time to the whole second.
QDateTime serverDateTime(const QVariant& v) {
    // Text is trimmed before conversion; if that fails, the untrimmed text gets a second, parsing
    // attempt; when both fail the result is invalid.
    const bool texto = v.typeId() == QMetaType::QString;
    QDateTime dt = platform::fechaHoraDe(texto ? QVariant(v.toString().trimmed()) : v);
    if (!dt.isValid() && texto)
        if (const auto parsed = platform::parseDateTime(v.toString())) dt = *parsed;
    if (!dt.isValid()) return QDateTime();
    return wholeSeconds(dt);
}

} // namespace

// NuevaLista replaces the whole list with this one pair; otherwise the pair is appended. "null" in
// any case becomes Null whatever Tipo says. A Tipo of "'" or "@" goes through SQLValue; any other
// Tipo gives a bare number when the value is one, else a quoted text: ("Importe","12.5","") gives
// 12.5, ("Nombre","O'Neil","") gives a quoted literal.
void AgregaCampoValor(const QString& Campo, const QString& Valor, const QString& Tipo, bool NuevaLista) {
    if (NuevaLista) {
        gCamposValores = {ParCampoValor()};
    } else {
        // Appending needs a list already started; it never starts one implicitly.
        if (gCamposValores.isEmpty()) throw subscriptOutOfRange();
        gCamposValores.append(ParCampoValor());
    }
    ParCampoValor& pair = gCamposValores.last();
    pair.Campo = Campo;
    // The value keeps its apostrophes: the literal doubles them.
    if (Valor.toUpper() == QLatin1String("NULL"))
        pair.Valor = QStringLiteral("Null");
    else if (Tipo == QLatin1String("'") || Tipo.compare(QLatin1String("@"), Qt::CaseInsensitive) == 0)
        pair.Valor = DB_Dll::SQLValue(Valor, Tipo);
    else
        pair.Valor = isPlainNumber(Valor) ? Valor : quoted(Valor);
}

// Condicion is changed in place: without the word WHERE anywhere in it (any case) it gets " WHERE
// " in front, so the caller's string keeps that prefix afterwards.
void ArmaSentencia(QList<ParCampoValor>& Lista, QStringList& Script, const QString& Tabla, bool Actualiza,
                   QString& Condicion, bool MantieneLista) {
    if (Lista.isEmpty()) throw subscriptOutOfRange();
    QString sql;
    if (Actualiza) {
        QStringList pairs;
        for (const auto& p : Lista)
            pairs << p.Campo + QStringLiteral(" = ") + p.Valor;
        if (!Condicion.contains(QLatin1String("WHERE"), Qt::CaseInsensitive))
            Condicion = QStringLiteral(" WHERE ") + Condicion;
        sql = QStringLiteral("UPDATE ") + Tabla + QStringLiteral(" SET ") + pairs.join(QLatin1Char(',')) +
              QLatin1Char(' ') + Condicion;
    } else {
        sql = QStringLiteral("INSERT INTO ") + Tabla + QLatin1Char(' ') + columnList(Lista);
    }
    // Each statement is followed by a blank entry; GActualizarDatoScript skips blank entries when
    // it joins the script.
    Script.append(sql);
    Script.append(QString());
    // Unless kept, the list goes back to a single blank pair, not to an empty list.
    if (!MantieneLista) Lista = {ParCampoValor()};
}

// Appends to the caller's text, e.g. " INSERT INTO T " becomes " INSERT INTO T (A,B) VALUES
// (1,'x')". A cleared list is empty, so the next AgregaCampoValor must start a new list.
void ArmaInsert(QString& Sentencia, QList<ParCampoValor>& Lista, bool LimpiaLista) {
    if (Lista.isEmpty()) throw subscriptOutOfRange();
    Sentencia += columnList(Lista);
    if (LimpiaLista) Lista.clear();
}

// Runs every non-blank statement in one transaction on the main connection, commits when the
// connection reports no errors and rolls back otherwise. The batch text goes back in TextoLote and
// the first native error code in ErrorNativo.
void GActualizarDatoScript(const QStringList& Script, bool& HuboErrores, int& ErrorNativo,
                           bool SilenciaDuplicados, bool SilenciaRestricciones, QString& TextoLote,
                           QString& TextoError, bool MuestraMensaje) {
    HuboErrores = false;
    QString joined;
    for (const QString& s : Script)
        if (!s.trimmed().isEmpty()) joined += kCR + s;
    // An empty script runs nothing and leaves TextoLote, TextoError and ErrorNativo as they were.
    if (joined.isEmpty()) return;
    const QString batch = QStringLiteral("BEGIN TRANSACTION ") + kCR + kCR + joined + kCR;
    TextoLote = batch;

    int native = 0;
    QString message;
    // Takes the main connection's errors as the script's failure.
    auto collect = [&] {
        Errors& errors = gDB.gCnn().errors();
        if (errors.isEmpty()) return;
        native = errors.first().nativeError;
        HuboErrores = true;
        message.clear();
        for (const ErrorItem& e : errors.items())
            message += QString::number(e.nativeError) + QStringLiteral(" : ") + e.description + kCRLF;
        TextoError = message;
        if ((SilenciaDuplicados && native == code::NativeDuplicateKey) ||
            (SilenciaRestricciones && native == code::NativeForeignKey)) {
            TextoError = errors.first().description;
            message.clear();
        }
        errors.Clear();
    };
    // The batch leaves its transaction open; whatever happens, this call closes it.
    struct Transaction {
        bool open = false;
        // The flag drops before the statement runs, so a failing commit or rollback is not
        // repeated by the destructor.
        void end(const QString& statement) {
            open = false;
            QString text = statement;
            gDB.EjecutaConsultaSQL(text);
        }
        ~Transaction() {
            if (!open) return;
            end(QStringLiteral("ROLLBACK TRANSACTION"));
            gDB.gCnn().errors().Clear();
        }
    } transaction;

    const platform::Pasos paso = pasosAviso(QStringLiteral("GActualizarDatoScript"));
    try {
        paso([&] {
            QString text = batch;
            transaction.open = true;
            gDB.EjecutaConsultaSQL(text);
            collect();
        });
        paso([&] {
            if (HuboErrores) return;
            transaction.end(QStringLiteral("COMMIT TRANSACTION"));
            // A commit the database refuses is a failure of the script like any other.
            if (!gDB.gCnn().errors().isEmpty()) {
                // A refused commit leaves the transaction to be rolled back by the next step, or
                // by the destructor if that step is abandoned.
                transaction.open = true;
                collect();
            }
        });
        paso([&] {
            if (!HuboErrores) return;
            transaction.end(QStringLiteral("ROLLBACK TRANSACTION"));
            gDB.gCnn().errors().Clear();
            QString process = platform::environment::executableName();
            // The whole batch is logged with the first native code and the collected message.
            RegistrarErrorSQL(batch, process, native, message);
            if (MuestraMensaje && !message.trimmed().isEmpty())
                platform::msgBox(message, mb::OKOnly | mb::Critical, QStringLiteral("Aviso al Operador!"));
        });
        // ErrorNativo is written only when every step completed; an abandoned step leaves it
        // unchanged.
        paso([&] { ErrorNativo = native; });
    } catch (const platform::PasoAbandonado&) {
    }
}

// With a Condicion, that text is the whole filter, joined by " WHERE " unless it already contains
// one. Without it, Campo is compared to Valor as formatted by valorBuscado for Tipo; a non-numeric
// Tipo counts as -1. Tipo 8 trims the column, and Tipo 7 trims the value and adds a trailing
// blank. The statement goes through SS_TSinonimos.
bool ExisteEnTablaSQL(const QString& Tabla, const QString& Valor, const QString& Campo, Recordset* LRCS,
                      const QVariant& Tipo, const QString& Condicion, bool SoloLectura) {
    const auto armaSql = [&]() -> QString {
        if (!Condicion.isEmpty()) {
            const QString joint = Condicion.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive)
                                      ? QStringLiteral(" ")
                                      : QStringLiteral(" WHERE ");
            return gDB.SS_TSinonimos(QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ") + joint +
                                     Condicion);
        }
        bool numeric = false;
        int tipo = Tipo.toInt(&numeric);
        if (!numeric) tipo = -1;
        const QString compare = tipo == 8 ? QString(QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) ="))
                                          : QString(Campo + QStringLiteral(" = "));
        return gDB.SS_TSinonimos(QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral("  with(nolock)  WHERE ") +
                                 compare + DB_Dll::valorBuscado(tipo == 7 ? Valor.trimmed() : Valor, tipo) +
                                 (tipo == 7 ? QStringLiteral(" ") : QString()));
    };
    return gDB.existeConsulta(armaSql, gDB.gCnn(), LRCS, SoloLectura, false, false);
}

// E.g. Campo "Cod", Operador "=", Valores {"A","B"}, Conector " OR ", Comilla "'", AgregaNull true
// gives "Cod='A' OR Cod='B' OR Cod is null ". The first value is never skipped, even when blank.
QString ArmaCondicion(const QString& Campo, const QString& Operador, const QStringList& Valores,
                      const QString& Conector, const QString& Comilla, const QVariant& AgregaNull,
                      bool SaltaVacios) {
    try {
        if (Valores.isEmpty()) throw subscriptOutOfRange();
        // A null or unreadable AgregaNull is a type mismatch.
        const std::optional<bool> addNull = readBoolean(AgregaNull);
        if (!addNull)
            throw Error(platform::err::TypeMismatch, QStringLiteral("No coinciden los tipos"),
                        platform::defaultErrorSource());
        // Each value stays one literal: the quote inside it is doubled; without a quote it
        // must be a number.
        auto literal = [&](const QString& v) -> QString {
            if (Comilla.isEmpty()) {
                if (!isPlainNumber(v))
                    throw Error(platform::err::TypeMismatch,
                                QStringLiteral("No coinciden los tipos: \"") + v +
                                    QStringLiteral("\" no es un número"),
                                platform::defaultErrorSource());
                return v;
            }
            // O'Neil with Comilla "'" becomes 'O''Neil'.
            return Comilla + QString(v).replace(Comilla, Comilla + Comilla) + Comilla;
        };
        QString condition = Campo + Operador + literal(Valores.first());
        for (qsizetype i = 1; i < Valores.size(); ++i) {
            if (SaltaVacios && Valores[i].trimmed().isEmpty()) continue;
            condition += Conector + Campo + Operador + literal(Valores[i]);
        }
        if (*addNull) condition += Conector + Campo + QStringLiteral(" is null ");
        return condition;
    } catch (const Error& e) {
        // A condition that cannot be built matches nothing, rather than everything.
        AvisoAlOperador(e, mb::OKOnly | mb::Critical, QStringLiteral("ArmaCondicion"));
        return QStringLiteral("1=0");
    }
}

// Returns an invalid date when the query did not open or the value could not be read. The
// recordset is closed whether or not it opened.
QDateTime FechaServidor() {
    QDateTime result;
    Recordset rs;
    QString sql = QStringLiteral("select  getDate() as fecha");
    gDB.AbrirRecordset(sql, rs, nullptr, cursor::ForwardOnly, lock::ReadOnly, -1, true);
    // Without an open query the server was not asked; the database class has said why, and
    // the answer stays invalid rather than some made-up date.
    if (rs.State() != 0) {
        try {
            if (!rs.Bof()) {
                result = serverDateTime(rs.Fields(QStringLiteral("fecha")).Value());
            } else if (gUtilizarFechaDia) {
                // An unparseable FECHAOPERHASTA falls back to the workstation clock.
                const auto day = platform::parseDateTime(Cfg(QStringLiteral("FECHAOPERHASTA")).trimmed());
                result = day ? *day : wholeSeconds(platform::clock::now());
            } else {
                result = wholeSeconds(platform::clock::now());
            }
        } catch (const Error&) {
            result = QDateTime();
        }
    }
    gDB.CierraRecordset(rs);
    return result;
}

} // namespace ModGlobal
