// The replication's reading of a change: names and literals, the rows read into memory, the
// condition that selects the changed rows and the check of the change before any target.
#include "modgruposemp_partes.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "rates/pasostasas.h"

#include "platform/blanks.h"
#include "platform/currency.h"
#include "platform/db/resultset.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "platform/fechahora.h"
#include "platform/fieldtypes.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QRegularExpression>

namespace ModGruposEmp::interno {

namespace {

bool esNombreSimple(const QString& nombre) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nombre).hasMatch();
}

// One SQL literal and nothing else: a number, NULL, or a quoted text with its quotes doubled.
bool esLiteral(const QString& valor) {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(?:[+-]?\d+(?:\.\d+)?|NULL|N?'(?:[^']|'')*')\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(valor).hasMatch();
}

// A column that holds a day (DATE, DATETIME, SMALLDATETIME). A TIME holds a time of no day and
// replicates as it is stored.
bool guardaDia(int tipo) {
    return DB_Dll::adodate(tipo) && tipo != platform::adtype::DBTime;
}

// The day and time of a value of a date column, in no zone; one that holds none is refused
// (platform::sinFecha) before anything is sent, never copied as an empty text.
QDateTime fechaExigida(const QVariant& valor) {
    const QDateTime fecha = platform::fechaHoraDe(valor);
    if (!fecha.isValid()) throw platform::sinFecha(valor);
    return fecha;
}

// A source value as it is bound to a marker: the value its literal would write, in its own type
// (an amount as the literal rounds it, a flag as 0 or 1, a date as a date).
QVariant ligado(const QVariant& valor, int tipo) {
    if (valor.isNull()) return QVariant();
    if (DB_Dll::ADONumeric(tipo) || DB_Dll::ADOCurrency(tipo))
        return QVariant::fromValue(Utiles().TextoAMoneda(valor));
    if (DB_Dll::ADOBoolean(tipo)) return literal(valor, tipo).toInt();
    if (guardaDia(tipo) || valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate)
        return fechaExigida(valor);
    if (valor.typeId() == QMetaType::QByteArray) return valor;
    return DB_Dll::SQLValue(valor, QString());
}

} // namespace

QString sinCorchetes(const QString& nombre) {
    if (nombre.size() >= 2 && nombre.startsWith(QLatin1Char('[')) && nombre.endsWith(QLatin1Char(']')))
        return nombre.mid(1, nombre.size() - 2).replace(QStringLiteral("]]"), QStringLiteral("]"));
    return nombre;
}

// A table or column name as it enters a statement: bare when it is a plain name, else in
// brackets, so a name read from a schema can never change the statement.
QString nombreSql(const QString& nombre) {
    if (esNombreSimple(nombre)) return nombre;
    return QLatin1Char('[') + QString(nombre).replace(QLatin1Char(']'), QStringLiteral("]]")) +
           QLatin1Char(']');
}

// The literal of a source value by the type of its column.
QString literal(const QVariant& valor, int tipo) {
    if (valor.isNull()) return QStringLiteral("Null");
    if (DB_Dll::ADONumeric(tipo) || DB_Dll::ADOCurrency(tipo))
        return DB_Dll::SQLValue(valor, QStringLiteral("@"));
    if (DB_Dll::ADOBoolean(tipo)) {
        QString texto = platform::standardText(valor);
        if (texto.isEmpty()) return QStringLiteral("0");
        return ModGlobal::ValorLogico(texto, true) ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (guardaDia(tipo)) return DB_Dll::dateLiteral(fechaExigida(valor));
    return DB_Dll::SQLValue(valor, QStringLiteral("'"));
}

Filas leer(DB_Dll& db, const QString& sql) {
    Filas out;
    QString texto = sql;
    db.AbrirRecordset(texto, out.rs, nullptr, platform::db::cursor::ForwardOnly, platform::db::lock::ReadOnly,
                      -1, true);
    // An opening that failed has been told: the replication leaves without a second message.
    if (out.rs.State() != 1) throw platform::PasoAbandonado{platform::Error(code::ObjectClosed, kCerrado)};
    out.cantidad = int(out.rs.RecordCount());
    return out;
}

// Value `col` of row `fila` as it is bound (a date without reading it as local time first).
QVariant ligado(Filas& filas, int fila, int col) {
    const int tipo = filas.campos()[col].type;
    const QVariant& guardado = filas.guardado(fila, col);
    if (platform::db::isDateType(tipo)) {
        const QVariant fecha = platform::db::dateFromStored(guardado);
        if (fecha.typeId() == QMetaType::QDateTime) return fecha;
    } else if (guardado.typeId() == QMetaType::Double && !guardado.isNull() &&
               (DB_Dll::ADONumeric(tipo) || DB_Dll::ADOCurrency(tipo))) {
        // An amount read as a number is read as it is stored: rounded as its literal is.
        return QVariant::fromValue(
            platform::Currency::fromDouble(*static_cast<const double*>(guardado.constData())));
    }
    return ligado(filas.valor(fila, col), tipo);
}

bool tieneCampo(const QList<FieldInfo>& campos, const QString& nombre) {
    for (const FieldInfo& f : campos)
        if (es(f.name, nombre)) return true;
    return false;
}

// The columns of a table in a database, as its schema lists them.
QList<FieldInfo> columnasEsquema(DB_Dll& base, const QString& tabla) {
    return base.gCnn().columns(tabla);
}

QString condicionDe(const QString& Condicion, const QStringList& claves, const QStringList& valores) {
    QString c;
    if (!Condicion.isEmpty())
        c = Condicion.contains(QStringLiteral("WHERE "), Qt::CaseInsensitive)
                ? Condicion
                : QStringLiteral(" WHERE ") + Condicion;
    for (int n = 0; n < 6; ++n) {
        if (valores[n].isEmpty()) continue;
        if (c.isEmpty())
            c = n == 1 ? QStringLiteral(" Where ") : QStringLiteral(" WHERE ");
        else
            c += QStringLiteral(" AND ");
        c += nombreSql(sinCorchetes(claves[n])) + QStringLiteral(" = ") + valores[n];
    }
    return c;
}

// A change that cannot be copied safely is refused before any target is touched: a key value
// without its key column, a value that is not one literal, or nothing that limits the rows.
void validar(Cambio& c) {
    if (c.validado) return;
    QString defecto;
    for (int n = 0; n < 6 && defecto.isEmpty(); ++n) {
        if (c.valores[n].isEmpty()) continue;
        if (c.claves[n].isEmpty())
            defecto =
                QStringLiteral("La tabla %1 no tiene columna clave para el valor %2").arg(c.tabla).arg(n + 1);
        else if (!esLiteral(c.valores[n]))
            defecto = QStringLiteral("El valor clave %1 no es un valor SQL válido: %2")
                          .arg(n + 1)
                          .arg(c.valores[n]);
    }
    if (defecto.isEmpty() && platform::trimBlanks(c.condicion).isEmpty())
        defecto = QStringLiteral("No se indicó qué filas de %1 replicar").arg(c.tabla);
    if (defecto.isEmpty()) {
        c.validado = true;
        return;
    }
    QString proceso = platform::environment::executableName();
    ModGlobal::RegistrarErrorSQL(c.tabla + c.condicion, proceso, platform::err::InvalidCall, defecto);
    ModGlobal::AvisoAlOperador(
        platform::Error(platform::err::InvalidCall, defecto, platform::defaultErrorSource()),
        mb::OKOnly | mb::Critical, kRutina);
    throw platform::PasoAbandonado{platform::Error(platform::err::InvalidCall, defecto)};
}

} // namespace ModGruposEmp::interno

namespace ModGruposEmp {

using namespace interno;

QString VerificaCampos(const QString& Tabla, DB_Dll& Base, const QString& Excluido1, const QString& Excluido2,
                       const QString& Excluido3, const QString& Excluido4, bool ConCorchetes,
                       QString& TiposDatos, const QString& Excluido5) {
    QStringList excluidos;
    for (const QString& e : {Excluido3, Excluido2, Excluido1, Excluido4, Excluido5})
        if (!e.isEmpty()) excluidos << e;
    TiposDatos.clear();
    QList<FieldInfo> campos;
    try {
        const platform::Pasos paso = Cotizaciones::pasosAvisoTasas(QStringLiteral("VerificaCampos"));
        if (!paso([&] { campos = columnasEsquema(Base, Tabla); })) return QString();
    } catch (const platform::PasoAbandonado&) {
        return QString();
    }
    QString lista;
    for (const FieldInfo& f : campos) {
        if (excluidos.contains(f.name, Qt::CaseInsensitive)) continue;
        const QString nombre = ConCorchetes ? QLatin1Char('[') + f.name + QLatin1Char(']') : f.name;
        lista += lista.isEmpty() ? nombre : QLatin1Char(',') + nombre;
        TiposDatos +=
            TiposDatos.isEmpty() ? QString::number(f.type) : QLatin1Char(',') + QString::number(f.type);
    }
    return lista;
}

} // namespace ModGruposEmp
