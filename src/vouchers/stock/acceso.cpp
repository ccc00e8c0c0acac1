/*
 * Builds SQL literals and reaches the company database for the stock module. Text, number and code
 * literals delegate to DB_Dll::SQLValue, Currency::toSqlText and Utiles alignment. consulta goes
 * through ModGlobal::gDB and turns a closed recordset into YaAvisado, while consultaDirecta and
 * ejecutaDirecta run on the main connection after the @Admin_ placeholder is dropped. The field
 * readers map Null to empty text.
 */
#include "acceso.h"

#include "articulos/redondeo.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/db/dberrors.h"
#include "platform/utiles.h"

namespace stockdb {

using platform::db::code::Timeout;

QString texto(const QString& valor) {
    return DB_Dll::SQLValue(valor, QStringLiteral("'"));
}

QString numero(const QVariant& valor) {
    return DB_Dll::SQLValue(valor, QStringLiteral("@"));
}

QString numero(platform::Currency valor) {
    return valor.toSqlText();
}

// The double is rounded by redondeo::importe before it becomes text, so the literal carries the
// rounded amount.
QString numero(double valor) {
    return redondeo::importe(valor).toSqlText();
}

QString entero(qint64 valor) {
    return QString::number(valor);
}

QString alinea(const QString& codigo, int ancho) {
    return Utiles().AlineaDerecha(codigo, ancho);
}

QString tc4(const QString& TC) {
    return alinea(TC.trimmed(), 4);
}

QString tipoIgual(const QString& columna, const QString& TC) {
    return QStringLiteral("LTRIM(") + columna + QStringLiteral(") = ") + texto(TC.trimmed());
}

QString letraValida(const QString& letra) {
    const QString l = letra.trimmed().toUpper();
    // Only one letter from the set passes: "b" becomes "B", while "AB" or "Z" give empty text.
    if (l.size() == 1 && QStringLiteral("ABCERXM").contains(l)) return l;
    return {};
}

Connection& conexion() {
    return ModGlobal::gDB.gCnn();
}

Recordset consulta(const QString& sql) {
    Recordset rs;
    ModGlobal::gDB.AbrirRecordset(sql, rs);
    // State 0 means the recordset stayed closed and the database class has already shown its
    // message.
    if (rs.State() == 0) throw YaAvisado{};
    return rs;
}

namespace {
// The administration database is the company's own: its placeholder goes, as the database
// class removes it for an administrator.
QString sinMarcaAdmin(QString sql) {
    // The removal ignores case, so "@ADMIN_MV_ASIENTOS" becomes "MV_ASIENTOS".
    return sql.remove(QStringLiteral("@Admin_"), Qt::CaseInsensitive);
}
} // namespace

Recordset consultaDirecta(const QString& sql) {
    Recordset rs;
    rs.Open(sinMarcaAdmin(sql), &conexion());
    return rs;
}

long ejecutaDirecta(const QString& sql) {
    long filas = 0;
    conexion().Execute(sinMarcaAdmin(sql), &filas);
    return filas;
}

QString campo(Recordset& rs, const QString& nombre) {
    const QVariant v = rs.value(nombre);
    return v.isNull() ? QString() : v.toString();
}

double campoNumero(Recordset& rs, const QString& nombre) {
    return Utiles().TextoADoble(rs.value(nombre));
}

bool campoNulo(Recordset& rs, const QString& nombre) {
    return rs.value(nombre).isNull();
}

void ocupado(const QString& detalle) {
    throw platform::Error(Timeout, QStringLiteral("El contador fue cambiado por otro puesto (") + detalle +
                                       QLatin1Char(')'));
}

} // namespace stockdb
