// The configuration store: settings as text rows of TA_CONFIGURACION, in the company database
// (gDB) and in the statistics database (gDBEstadisticas).
#include "db_dll.h"
#include "modglobal.h"

#include "platform/currency.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"

using platform::Error;
using namespace platform::db;
namespace answer = platform::answer;

namespace ModGlobal {

QString gTablaConfiguracion;

namespace {

const QString kTablaFija = QStringLiteral("TA_CONFIGURACION");

QString quoted(const QString& text) {
    return DB_Dll::SQLValue(text, QStringLiteral("'"));
}

// A setting is stored as the value's standard text.
QString valueText(const QVariant& v) { return platform::standardText(v); }

bool isDateKey(const QString& trimmedKey) {
    return trimmedKey.compare(QLatin1String("[FECHA HASTA]"), Qt::CaseInsensitive) == 0 ||
           trimmedKey.compare(QLatin1String("[FECHA DESDE]"), Qt::CaseInsensitive) == 0;
}

// Reads VALOR and ValorAux of the first row of `sql` on `db`. Failures go to the module's
// error routine: Retry reads again from the query, Ignore goes on with the next step, any
// other answer gives "".
QString readSetting(DB_Dll& db, const QString& sql, const QString& key, QString* aux,
                    const QString& routine) {
    QString result;
    Recordset rs;
    int step = 1;
    while (step <= 5) {
        try {
            switch (step) {
            case 1: {
                QString text = sql;
                db.AbrirRecordset(text, rs, nullptr, cursor::ForwardOnly, lock::ReadOnly, -1, true);
                break;
            }
            case 2:
                // An opening that failed has been told; the caller finds its error on the list.
                if (rs.State() == 0 && !db.gCnn().errors().isEmpty()) return result;
                if (rs.State() == 0)
                    throw Error(
                        code::ObjectClosed,
                        QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."),
                        QStringLiteral("ADODB.Recordset"));
                if (rs.Bof()) {
                    result = QStringLiteral(" ");
                    if (aux) aux->clear();
                    step = 5;
                    continue;
                }
                break;
            case 3:
                result = Utiles().ValorCampo(rs.Fields(QStringLiteral("Valor")).Value()).toString();
                break;
            case 4:
                if (aux) *aux = Utiles().ValorCampo(rs.Fields(QStringLiteral("ValorAux")).Value()).toString();
                break;
            case 5:
                db.CierraRecordset(rs);
                break;
            }
            ++step;
        } catch (const Error& e) {
            const short a = AvisoAlOperador(e, 18, routine);
            if (a == answer::Ignore) {
                ++step;
                continue;
            }
            db.CierraRecordset(rs);
            // Reading the row again would only repeat the failure: a retry starts from the query.
            if (a == answer::Retry) {
                result.clear();
                step = 1;
                continue;
            }
            return QString();
        }
    }
    if (key.compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0 && result.trimmed().isEmpty())
        result = QStringLiteral("1");
    return result;
}

// Writes one setting through an updatable recordset keyed by CLAVE and GRUPO. Each change
// is one statement, so a failure leaves the table as it was; it is reported, and Retry
// starts the write again from the query.
bool writeSetting(DB_Dll& db, const QString& table, const QString& key, const QVariant& value,
                  const QString& aux, bool policy, const QString& group, bool trimValue, bool trimAux,
                  bool remove, const QString& routine) {
    const QString sql = QStringLiteral("SELECT * FROM ") + table +
                        QStringLiteral(" with(nolock)  WHERE CLAVE = ") + quoted(key.trimmed()) +
                        QStringLiteral(" AND GRUPO = ") + quoted(group);
    for (;;) {
        Recordset rs;
        try {
            QString text = sql;
            db.AbrirRecordset(text, rs, nullptr, cursor::Dynamic, lock::Optimistic, -1, true);
            // A failed open has been reported by the database class.
            if (rs.State() == 0) return false;
            if (remove) {
                if (!rs.Bof()) rs.Delete();
                db.CierraRecordset(rs);
                return true;
            }
            if (rs.Bof()) rs.AddNew();
            rs.Fields(QStringLiteral("GRUPO")).setValue(group);
            rs.Fields(QStringLiteral("CLAVE")).setValue(key.trimmed().toUpper());
            const QString text2 = valueText(value);
            rs.Fields(QStringLiteral("VALOR")).setValue(trimValue ? text2.trimmed() : text2);
            rs.Fields(QStringLiteral("PoliticaNegocio")).setValue(policy);
            if (!aux.isEmpty()) rs.Fields(QStringLiteral("ValorAux")).setValue(trimAux ? aux.trimmed() : aux);
            rs.Update();
            db.CierraRecordset(rs);
            return true;
        } catch (const Error& e) {
            if (rs.State() != 0) {
                if (rs.EditMode() != 0) rs.CancelUpdate();
                db.CierraRecordset(rs);
            }
            if (AvisoAlOperador(e, platform::mb::RetryCancel | platform::mb::Critical, routine) ==
                answer::Retry)
                continue;
            return false;
        }
    }
}

} // namespace

QString Cfg(const QString& Clave, QString* ValorAux, const QString& Grupo) {
    if (!gDB.gOpenFlag) return QString();
    if (gTablaConfiguracion.trimmed().isEmpty()) gTablaConfiguracion = kTablaFija;
    const QString key = Clave.trimmed();
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + gTablaConfiguracion +
                  QStringLiteral(" with(nolock)  WHERE CLAVE = ") + quoted(key);
    if (Grupo.compare(QLatin1String("DATOS"), Qt::CaseInsensitive) != 0)
        sql += QStringLiteral(" AND GRUPO =") + quoted(Grupo);
    else
        // "DATOS" still finds a key kept in another group, but its own row comes first: a
        // write with "DATOS" adds that row instead of moving the other group's one.
        sql += QStringLiteral(" ORDER BY CASE WHEN GRUPO = 'DATOS' THEN 0 ELSE 1 END");
    if (isDateKey(key)) sql = sql.toUpper();
    return readSetting(gDB, sql, Clave, ValorAux, QStringLiteral("Cfg"));
}

bool GrabaDfg(const QString& Clave, const QVariant& Valor, const QString& ValorAux, bool PoliticaNegocio,
              const QString& Grupo, bool TrimValor, bool Borrar) {
    // A write before the first read still needs a table.
    const QString table = gTablaConfiguracion.trimmed().isEmpty() ? kTablaFija : gTablaConfiguracion;
    return writeSetting(gDB, table, Clave, Valor, ValorAux, PoliticaNegocio, Grupo, TrimValor, TrimValor,
                        Borrar, QStringLiteral("GrabaDfg"));
}

QString CfgQX(const QString& Clave, QString* ValorAux, const QString& Grupo) {
    const QString key = Clave.trimmed();
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + kTablaFija +
                  QStringLiteral(" with(nolock)  WHERE CLAVE = ") + quoted(key);
    if (!Grupo.isEmpty()) sql += QStringLiteral(" AND GRUPO =") + quoted(Grupo);
    if (isDateKey(key)) sql = sql.toUpper();
    return readSetting(gDBEstadisticas, sql, Clave, ValorAux, QStringLiteral("CfgQX"));
}

bool GrabaCfgQX(const QString& Clave, const QVariant& Valor, const QString& ValorAux, bool PoliticaNegocio,
                const QString& Grupo, bool TrimValor) {
    return writeSetting(gDBEstadisticas, kTablaFija, Clave, Valor, ValorAux, PoliticaNegocio, Grupo,
                        TrimValor, true, false, QStringLiteral("GrabaCfgQX"));
}

} // namespace ModGlobal
