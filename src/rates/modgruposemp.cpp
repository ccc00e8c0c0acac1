// Replication of a table change to the points of sale and to the group database.
#include "modgruposemp.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/dll_display.h"
#include "shell/modglobal.h"

#include "rates/pasostasas.h"

#include "platform/blanks.h"
#include "platform/currency.h"
#include "platform/db/command.h"
#include "platform/db/dberrors.h"
#include "platform/db/resultset.h"
#include "platform/db/transaccion.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "platform/fieldtypes.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QRegularExpression>

#include <functional>
#include <optional>

namespace ModGruposEmp {

DB_Dll& gDBGrupo() {
    // Never destroyed, like the program's other connections.
    static DB_Dll& instancia = *new DB_Dll;
    return instancia;
}

namespace {

using platform::db::ErrorItem;
using platform::db::FieldInfo;
using platform::db::Recordset;
namespace code = platform::db::code;
namespace mb = platform::mb;

const QString kCR = QStringLiteral("\r");
const QString kRutina = QStringLiteral("ActualizaGEmpresas");
const QString kCerrado = QStringLiteral("No se permite realizar esta operación si el objeto está cerrado.");

// The terminal rows of the last call; left open, the next call reopens it.
Recordset gRsGrupo;

// Runs one step under the replication's error routine: Retry runs it again, Ignore goes on
// with the next step, any other answer leaves the whole replication (PasoAbandonado).
template <typename F> void paso(F&& f) {
    static const platform::Pasos pasos = Cotizaciones::pasosAvisoTasas(kRutina);
    pasos(std::forward<F>(f));
}

bool es(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// ---- names and literals

bool esNombreSimple(const QString& nombre) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nombre).hasMatch();
}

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

// One SQL literal and nothing else: a number, NULL, or a quoted text with its quotes doubled.
bool esLiteral(const QString& valor) {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(?:[+-]?\d+(?:\.\d+)?|NULL|N?'(?:[^']|'')*')\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(valor).hasMatch();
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
    return DB_Dll::SQLValue(valor, QStringLiteral("'"));
}

// A source value as it is bound to a marker: the value its literal would write, in its own type
// (an amount as the literal rounds it, a flag as 0 or 1, a date as a date).
QVariant ligado(const QVariant& valor, int tipo) {
    if (valor.isNull()) return QVariant();
    if (DB_Dll::ADONumeric(tipo) || DB_Dll::ADOCurrency(tipo))
        return QVariant::fromValue(Utiles().TextoAMoneda(valor));
    if (DB_Dll::ADOBoolean(tipo)) return literal(valor, tipo).toInt();
    if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate) return valor;
    return DB_Dll::SQLValue(valor, QString());
}

// ---- rows read into memory

// The rows of a query, kept in their recordset: they are compared where they are, and a value
// is converted only when it is written or its text is needed.
struct Filas {
    Recordset rs;
    int cantidad = 0;

    const QList<FieldInfo>& campos() const { return rs.fieldInfos(); }
    int indice(const QString& nombre) const { return rs.indexOf(nombre); }
    QVariant valor(int fila, int col) { return rs.valueAt(fila, col); }
    // As the engine gave it, without a copy.
    const QVariant& guardado(int fila, int col) const { return rs.storedAt(fila, col); }
};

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
        const QVariant fecha = platform::db::boundDate(guardado);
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

// ---- the change and its targets

struct Cambio {
    QString tabla; // without the placeholder
    qint32 operacion = 0;
    QStringList claves;  // the six key columns paired with the values
    QStringList valores; // Valor1 to Valor6
    QString condicion;   // appended after the table name in every statement
    bool validado = false;
};

struct Destino {
    QString servidor;
    QString base;
    QString usuario;
    QString permitidas; // insert, update, delete: "1" permits

    bool permite(int n) const { return permitidas.size() > n && permitidas.at(n) == QLatin1Char('1'); }
};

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

QString procesoDe(const QString& servidor) {
    return platform::environment::executableName() + QLatin1Char('/') + servidor;
}

ErrorItem primerError(DB_Dll& db, const QString& base) {
    if (!db.gCnn().errors().isEmpty()) return db.gCnn().errors().first();
    ErrorItem e;
    e.nativeError = code::NativeCannotOpenDatabase;
    e.description = QStringLiteral("No se pudo conectar a la base de datos ") + base;
    return e;
}

// A target that could not be opened: the change it did not get is kept in AUX_ERR.
void registrarSinConexion(const Cambio& c, const QString& servidor, const ErrorItem& e) {
    QString proceso = procesoDe(servidor);
    ModGlobal::RegistrarErrorSQL(c.tabla + c.condicion, proceso, e.nativeError, e.description);
}

// A statement the target refused: told to the operator, and an update or delete also logged in
// AUX_ERR (a refused insert is only told).
void informarFallo(const QString& sentencia, const ErrorItem& e, bool alta) {
    DB_Dll& g = gDBGrupo();
    if (!alta) {
        QString proceso = procesoDe(g.gServidor);
        ModGlobal::RegistrarErrorSQL(sentencia, proceso, e.nativeError, e.description);
    }
    gDisplay().CartelCerrar();
    if (alta)
        platform::msgBox(QStringLiteral("Error en base de datos ") + e.description, mb::Information,
                         QStringLiteral("Atencion"));
    else
        platform::msgBox(e.description + QStringLiteral("\r\nNo se pudo actualizar la base de datos ") +
                             g.gDBName + QStringLiteral(" Server: ") + g.gServidor,
                         mb::Critical, QStringLiteral("Atención"));
}

ErrorItem errorPropio(int nativo, const QString& descripcion) {
    ErrorItem e;
    e.nativeError = nativo;
    e.description = descripcion;
    return e;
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

// A target column that the update compares, with the source column of the same name.
struct Par {
    int destino;
    int origen;
};

// One statement of a copy. Alone it is sent with its values written in; several go in one
// transaction, each with its values bound to the markers of `texto` (one text for the rows that
// change the same columns, prepared once), and the one that fails is named with its values
// written in.
struct Sentencia {
    QString texto; // given whole, or with "?" markers
    QVariantList valores;
    int fila = -1;      // the source row it writes; -1 for a statement given whole
    QList<Par> cambios; // an update's changed columns; none for an insert
};

// A statement with its values written in.
using Escrita = std::function<QString(const Sentencia&)>;

Sentencia soloTexto(const QString& sql) {
    return Sentencia{sql, {}, -1, {}};
}

// Sends the statements of one target as a whole: one alone as it is, several as one write
// done whole on the target's connection (platform::db::enTransaccion): a target busy with
// another workstation's write is waited for and the whole write sent again; any other failure
// (of a statement, of the commit, a lost connection) undoes them all, so no target keeps half a
// change, and ends the write. The failure is told once, after the undo.
void enviar(const QList<Sentencia>& sentencias, bool soloAltas, const Escrita& escrita = {}) {
    if (sentencias.isEmpty()) return;
    const auto literal = [&escrita](const Sentencia& s) {
        return s.fila < 0 || !escrita ? s.texto : escrita(s);
    };
    DB_Dll& g = gDBGrupo();
    std::optional<ErrorItem> falla;
    QString fallida;
    if (sentencias.size() == 1) {
        // The statement runner never raises: failures are read from the connection's error list.
        const QString sql = literal(sentencias.first());
        QString t = sql;
        g.EjecutaConsultaSQL(t);
        if (!g.gCnn().errors().isEmpty()) {
            falla = g.gCnn().errors().first();
            fallida = sql;
        }
    } else {
        platform::db::Connection& cnn = g.gCnn();
        const auto reporte = [&cnn](const platform::Error& e) {
            return cnn.errors().isEmpty() ? errorPropio(0, e.description()) : cnn.errors().first();
        };
        platform::db::enTransaccion(
            cnn,
            // A failure that names no statement (the commit's, the transaction's start) names
            // them all.
            [&](const platform::Error& e, int) {
                if (!falla || e.sentencia().isEmpty()) {
                    falla = reporte(e);
                    QStringList todas;
                    for (const Sentencia& s : sentencias)
                        todas << literal(s);
                    fallida = todas.join(kCR);
                }
                return short(platform::answer::Cancel);
            },
            [&](platform::db::Connection&) {
                falla.reset();
                fallida.clear();
                platform::db::Command cmd;
                cmd.ActiveConnection = &cnn;
                for (const Sentencia& s : sentencias) {
                    cmd.CommandText = s.texto;
                    QList<platform::db::Parameter>& parametros = cmd.Parameters();
                    if (parametros.size() != s.valores.size()) {
                        parametros.clear();
                        for (const QVariant& v : s.valores)
                            cmd.Append(
                                cmd.CreateParameter(QString(), 0, platform::db::direction::Input, 0, v));
                    } else {
                        for (qsizetype k = 0; k < s.valores.size(); ++k)
                            parametros[k].Value = s.valores[k];
                    }
                    try {
                        cmd.Execute();
                    } catch (const platform::Error& e) {
                        falla = reporte(e);
                        fallida = literal(s);
                        throw;
                    }
                }
            });
    }
    if (falla) paso([&] { informarFallo(fallida, *falla, soloAltas); });
}

// The target's columns that the update compares, each with its source column, in the target's
// order.
QList<Par> columnasComparadas(const Filas& destino, const Filas& origen) {
    static const QStringList kFuera = {QStringLiteral("ID"), QStringLiteral("IMAGE"),
                                       QStringLiteral("IMAGEN"), QStringLiteral("OBSERVACIONES"),
                                       QStringLiteral("DescripcionAdicional")};
    QList<Par> pares;
    for (int i = 0; i < destino.campos().size(); ++i) {
        const QString& nombre = destino.campos()[i].name;
        if (kFuera.contains(nombre, Qt::CaseInsensitive)) continue;
        const int j = origen.indice(nombre);
        if (j >= 0) pares.append(Par{i, j});
    }
    return pares;
}

// The compared columns whose source value differs from the target's. Compared exactly: a
// change of case alone is a change too. Values equal as they are stored read alike; others are
// compared as the workstation reads them (Null as an empty text).
QList<Par> cambiadas(Filas& destino, int t, Filas& origen, int s, const QList<Par>& pares) {
    QList<Par> out;
    for (const Par& p : pares) {
        const QVariant& antes = destino.guardado(t, p.destino);
        const QVariant& ahora = origen.guardado(s, p.origen);
        // Only a date is read otherwise than it is stored.
        const bool leidos = platform::db::isDateType(destino.campos()[p.destino].type) ||
                            platform::db::isDateType(origen.campos()[p.origen].type);
        // Two numbers, the common case, compared without going through their variants.
        if (!leidos && antes.typeId() == QMetaType::Double && ahora.typeId() == QMetaType::Double &&
            !antes.isNull() && !ahora.isNull()) {
            const double x = *static_cast<const double*>(antes.constData());
            const double y = *static_cast<const double*>(ahora.constData());
            if (x == y) continue;
            if (const std::optional<bool> igual = platform::sameStandardNumber(x, y)) {
                if (!*igual) {
                    if (out.isEmpty()) out.reserve(pares.size());
                    out.append(p);
                }
                continue;
            }
        }
        if (antes.typeId() == ahora.typeId() && antes == ahora) continue;
        if (leidos ? platform::sameStandardText(destino.valor(t, p.destino), origen.valor(s, p.origen))
                   : platform::sameStandardText(antes, ahora))
            continue;
        if (out.isEmpty()) out.reserve(pares.size());
        out.append(p);
    }
    return out;
}

// The SET list of the changed columns, with the values written in.
QString listaSet(const Filas& destino, Filas& origen, int s, const QList<Par>& cambios) {
    QString set;
    for (const Par& p : cambios)
        set += nombreSql(destino.campos()[p.destino].name) + QLatin1Char('=') +
               literal(origen.valor(s, p.origen), origen.campos()[p.origen].type) + QStringLiteral("  , ");
    if (set.isEmpty()) return set;
    set = platform::trimBlanks(set);
    set.chop(1);
    return set;
}

QString sentenciaAlta(const QString& tabla, const QStringList& lista, Filas& origen, int s) {
    QStringList valores, nombres;
    for (const QString& nombre : lista) {
        const int j = origen.indice(nombre);
        nombres << nombreSql(nombre);
        valores << literal(origen.valor(s, j), origen.campos()[j].type);
    }
    return QStringLiteral("INSERT INTO ") + tabla + QLatin1Char('(') + nombres.join(QLatin1Char(',')) +
           QStringLiteral(") ") + QStringLiteral(" VALUES (") + valores.join(QLatin1Char(',')) +
           QLatin1Char(')');
}

// The insert of source row `s`, its values bound to the markers.
Sentencia alta(const QString& tabla, const QStringList& lista, Filas& origen, int s) {
    Sentencia a;
    QStringList nombres, marcas;
    for (const QString& nombre : lista) {
        const int j = origen.indice(nombre);
        nombres << nombreSql(nombre);
        marcas << QStringLiteral("?");
        a.valores << ligado(origen, s, j);
    }
    a.texto = QStringLiteral("INSERT INTO ") + tabla + QLatin1Char('(') + nombres.join(QLatin1Char(',')) +
              QStringLiteral(")  VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
    a.fila = s;
    return a;
}

// The key of a row as the rows are matched: dates as dates (to the second), other values as
// their texts without trailing blanks, without regard to case.
QString claveDeFila(Filas& filas, int fila, const QList<int>& columnas) {
    QString k;
    for (int col : columnas) {
        QString parte;
        if (platform::db::isDateType(filas.campos()[col].type)) {
            parte = platform::db::storedDateText(filas.guardado(fila, col));
            if (parte.isNull()) parte = platform::db::storedDateText(filas.valor(fila, col));
        }
        if (parte.isNull())
            parte = platform::trimRightBlanks(platform::standardText(filas.valor(fila, col))).toCaseFolded();
        // One column is its own key (no copy); several are joined by a separator.
        if (columnas.size() == 1) return parte;
        k += parte;
        k += QChar(0x1f);
    }
    return k;
}

// The target row of each source row (-1 for none), found by key through a hash; the first of
// equal keys wins. A key that is one date on both sides, every row's a date as stored, goes as
// its number of seconds, which matches as its text does and is cheaper to hash and compare.
QList<int> emparejar(Filas& destino, const QList<int>& claveDestino, Filas& origen,
                     const QList<int>& claveOrigen) {
    QList<int> pareja(origen.cantidad, -1);
    if (claveDestino.size() == 1 && platform::db::isDateType(destino.campos()[claveDestino[0]].type) &&
        platform::db::isDateType(origen.campos()[claveOrigen[0]].type)) {
        QList<qint64> enOrigen(origen.cantidad);
        QHash<qint64, int> porFecha;
        porFecha.reserve(destino.cantidad);
        bool fechas = true;
        for (int s = 0; s < origen.cantidad && fechas; ++s) {
            const std::optional<qint64> f =
                platform::db::storedDateSeconds(origen.guardado(s, claveOrigen[0]));
            fechas = f.has_value();
            if (fechas) enOrigen[s] = *f;
        }
        for (int i = destino.cantidad - 1; i >= 0 && fechas; --i) {
            const std::optional<qint64> f =
                platform::db::storedDateSeconds(destino.guardado(i, claveDestino[0]));
            fechas = f.has_value();
            if (fechas) porFecha.insert(*f, i);
        }
        if (fechas) {
            for (int s = 0; s < origen.cantidad; ++s)
                pareja[s] = porFecha.value(enOrigen[s], -1);
            return pareja;
        }
    }
    QHash<QString, int> porClave;
    porClave.reserve(destino.cantidad);
    for (int i = destino.cantidad - 1; i >= 0; --i)
        porClave.insert(claveDeFila(destino, i, claveDestino), i);
    for (int s = 0; s < origen.cantidad; ++s)
        pareja[s] = porClave.value(claveDeFila(origen, s, claveOrigen), -1);
    return pareja;
}

QString condicionDeFila(Filas& origen, int s, const QList<int>& columnas) {
    QStringList partes;
    for (int j : columnas) {
        const QVariant v = origen.valor(s, j);
        partes << nombreSql(origen.campos()[j].name) +
                      (v.isNull() ? QStringLiteral(" IS NULL")
                                  : QStringLiteral(" = ") + literal(v, origen.campos()[j].type));
    }
    return QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" AND "));
}

// Insert or update: the target is made to agree with the company's current rows.
void altaOModificacion(const Cambio& c, const Destino& d, const QStringList& lista) {
    DB_Dll& g = gDBGrupo();
    const QString tabla = nombreSql(c.tabla);
    static const QStringList kPorAdmin = {QStringLiteral("MA_CUENTAS"), QStringLiteral("V_TA_DEPOSITO"),
                                          QStringLiteral("MV_ASIENTOS"), QStringLiteral("V_TA_FAMILIAS"),
                                          QStringLiteral("V_TA_CAJAS")};
    const QString marca =
        kPorAdmin.contains(c.tabla, Qt::CaseInsensitive) ? QStringLiteral("@admin_") : QString();

    Filas destino;
    paso([&] { destino = leer(g, QStringLiteral("SELECT * FROM ") + marca + tabla + c.condicion); });

    if (destino.cantidad == 0) {
        if (!d.permite(0)) return;
        QStringList nombres;
        for (const QString& n : lista)
            nombres << nombreSql(n);
        Filas origen;
        paso([&] {
            const QString base =
                QString(ModGlobal::gDB.gDBName).replace(QLatin1Char(']'), QStringLiteral("]]"));
            origen = leer(ModGlobal::gDB, QStringLiteral("SELECT ") + nombres.join(QLatin1Char(',')) +
                                              QStringLiteral(" FROM [") + base + QStringLiteral("].DBO.") +
                                              tabla + c.condicion);
        });
        QList<Sentencia> altas;
        for (int s = 0; s < origen.cantidad; ++s)
            altas << alta(tabla, lista, origen, s);
        enviar(altas, true,
               [&](const Sentencia& x) -> QString { return sentenciaAlta(tabla, lista, origen, x.fila); });
        return;
    }

    if (!d.permite(0) && !d.permite(1)) return;
    Filas origen;
    paso([&] { origen = leer(ModGlobal::gDB, QStringLiteral("SELECT * FROM  ") + tabla + c.condicion); });
    if (origen.cantidad == 0) return;
    const QList<Par> pares = columnasComparadas(destino, origen);

    if (origen.cantidad == 1 && destino.cantidad == 1) {
        if (!d.permite(1)) return;
        const QString set = listaSet(destino, origen, 0, cambiadas(destino, 0, origen, 0, pares));
        if (!set.isEmpty())
            enviar(
                {soloTexto(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + set + c.condicion)},
                false);
        return;
    }

    // Several rows: each source row goes to the target row with the same key, or is added.
    QList<int> claveDestino, claveOrigen;
    for (const QString& k : c.claves) {
        const QString nombre = sinCorchetes(k);
        if (nombre.isEmpty() || destino.indice(nombre) < 0 || origen.indice(nombre) < 0) continue;
        claveDestino << destino.indice(nombre);
        claveOrigen << origen.indice(nombre);
    }
    if (claveDestino.isEmpty()) {
        paso([&] {
            informarFallo(
                c.tabla + c.condicion,
                errorPropio(0, QStringLiteral("Las filas de %1 no se distinguen: la tabla no tiene columnas "
                                              "clave")
                                   .arg(c.tabla)),
                false);
        });
        return;
    }
    const QList<int> pareja = emparejar(destino, claveDestino, origen, claveOrigen);
    // Names as they enter the statements, and the statement of each set of changed columns and
    // Null keys, made once.
    QHash<int, QString> asignacion;
    for (const Par& p : pares)
        asignacion.insert(p.destino, nombreSql(destino.campos()[p.destino].name) + QStringLiteral(" = ?"));
    QStringList nombreClave;
    for (int j : claveOrigen)
        nombreClave << nombreSql(origen.campos()[j].name);
    QHash<QList<int>, QString> textos;
    QList<Sentencia> sentencias;
    bool soloAltas = true;
    for (int s = 0; s < origen.cantidad; ++s) {
        const int t = pareja[s];
        if (t < 0) {
            if (d.permite(0)) sentencias << alta(tabla, lista, origen, s);
            continue;
        }
        if (!d.permite(1)) continue;
        const QList<Par> cambios = cambiadas(destino, t, origen, s, pares);
        if (cambios.isEmpty()) continue;
        // The same text for the rows that change the same columns: the engine prepares it once.
        Sentencia u;
        u.valores.reserve(cambios.size() + claveOrigen.size());
        QList<int> forma; // the changed columns, then -1 for each Null key
        for (const Par& p : cambios) {
            forma << p.destino;
            u.valores << ligado(origen, s, p.origen);
        }
        for (int k = 0; k < claveOrigen.size(); ++k) {
            if (origen.guardado(s, claveOrigen[k]).isNull())
                forma << -1 - k;
            else
                u.valores << ligado(origen, s, claveOrigen[k]);
        }
        QString& texto = textos[forma];
        if (texto.isEmpty()) {
            QStringList sets, donde;
            for (const Par& p : cambios)
                sets << asignacion.value(p.destino);
            for (int k = 0; k < claveOrigen.size(); ++k)
                donde << nombreClave[k] +
                             (forma.contains(-1 - k) ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
            texto = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") +
                    sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                    donde.join(QStringLiteral(" AND "));
        }
        u.texto = texto;
        u.fila = s;
        u.cambios = cambios;
        sentencias << u;
        soloAltas = false;
    }
    enviar(sentencias, soloAltas, [&](const Sentencia& x) -> QString {
        if (x.cambios.isEmpty()) return sentenciaAlta(tabla, lista, origen, x.fila);
        return QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") +
               listaSet(destino, origen, x.fila, x.cambios) + condicionDeFila(origen, x.fila, claveOrigen);
    });
}

// The copy of the change to one target.
void copiar(const Cambio& c, Destino d) {
    DB_Dll& g = gDBGrupo();
    paso([&] { ConectaServidorGrupo(d.servidor, d.base, d.usuario); });
    if (!g.gOpenFlag || g.gCnn().State() != 1) {
        // A blank server or database was never tried, so nothing has been shown yet.
        if (platform::trimBlanks(g.gServidor).isEmpty() || platform::trimBlanks(g.gDBName).isEmpty())
            paso([&] {
                platform::msgBox(QStringLiteral("No se pudo conectar a la base de datos ") + g.gDBName +
                                     QStringLiteral(" Server: ") + g.gServidor,
                                 mb::Critical, QStringLiteral("Atención"));
            });
        paso([&] { registrarSinConexion(c, g.gServidor, primerError(g, g.gDBName)); });
        return;
    }

    // Names that enter the statements must be the target's and the company's own.
    QList<FieldInfo> enDestino, enOrigen;
    paso([&] { enDestino = columnasEsquema(g, c.tabla); });
    paso([&] { enOrigen = columnasEsquema(ModGlobal::gDB, c.tabla); });
    std::optional<ErrorItem> falta;
    if (enDestino.isEmpty() || enOrigen.isEmpty())
        falta = errorPropio(code::NativeInvalidObject,
                            QStringLiteral("El nombre de objeto '%1' no es válido.").arg(c.tabla));
    for (int n = 0; n < 6 && !falta; ++n) {
        const QString clave = sinCorchetes(c.claves[n]);
        if (c.valores[n].isEmpty()) continue;
        if (!tieneCampo(enDestino, clave) || !tieneCampo(enOrigen, clave))
            falta = errorPropio(code::NativeInvalidColumn,
                                QStringLiteral("El nombre de columna '%1' no es válido.").arg(clave));
    }
    if (falta) {
        paso([&] { informarFallo(c.tabla + c.condicion, *falta, false); });
        return;
    }

    if (c.operacion == 1 || c.operacion == 2) {
        static const QStringList kExcluidos = {QStringLiteral("ID"),        QStringLiteral("IMAGEN"),
                                               QStringLiteral("IMAGE"),     QStringLiteral("TRANSMISION"),
                                               QStringLiteral("RECEPCION"), QStringLiteral("OBSERVACIONES")};
        QStringList lista;
        for (const FieldInfo& f : enDestino)
            if (!kExcluidos.contains(f.name, Qt::CaseInsensitive) && tieneCampo(enOrigen, f.name))
                lista << f.name;
        if (!lista.isEmpty()) altaOModificacion(c, d, lista);
    } else if (c.operacion == 3) {
        if (d.permite(2))
            enviar({soloTexto(QStringLiteral("DELETE ") + nombreSql(c.tabla) + c.condicion)}, false);
    }
}

// ---- terminals

struct GrupoTerminal {
    const char* excepcion; // the flag that keeps a terminal out; empty: none does
    const char* tablas;
};
constexpr GrupoTerminal kGrupos[] = {
    {"OL_ExceptoArticulos", "V_MA_ARTICULOS V_MA_INSUMOS S_TA_EQUIV V_MA_ARTCATREL"},
    {"OL_ExceptoPrecios", "V_MA_PRECIOS V_MA_PRECIOSCAB V_MA_Precios_Borrador"},
    {"OL_ExceptoCuentas", "MA_CUENTAS VT_CLIENTES VT_PROVEEDORES MA_CUENTASADIC MA_CLAVEPIN"},
    {"OL_ExceptoTablas",
     "TA_CCOSTO TA_CONDIVA TA_CUENTASIVA TA_ESTADOS TA_MONEDAS TA_PAISES TA_TAREAS TA_TIPODOCUMENTO "
     "TA_TIPOVEHICULO TA_USUARIOS V_TA_BANCOS V_TA_CAJAS V_TA_CATEGORIA V_TA_COLORES V_TA_CPRA_VTA "
     "V_TA_CPRA_VTADIAS V_TA_DEPOSITO V_TA_FAMILIAS V_TA_INPUT_COMPRAS V_TA_INPUT_VENTAS V_TA_MOTIVOCPRA "
     "V_TA_MOTIVOVTA V_TA_MOTIVOSTOCK V_TA_PERCEPCION V_TA_ORIGEN V_TA_RUBROS V_TA_STATUS V_TA_TAREAS "
     "V_TA_TECNICOS V_TA_UNIDAD V_TA_UNIDADNEGOCIO V_TA_VENDEDORES"},
    {"", "TA_CONFIGURACION"},
};

// The exception flag of the table's terminal group ("" for the settings, which every terminal
// gets); nothing when no terminal receives the table.
std::optional<QString> excepcionDeTabla(const QString& tabla) {
    static const auto tablas = [] {
        QList<QStringList> out;
        for (const GrupoTerminal& g : kGrupos)
            out << QString::fromLatin1(g.tablas).split(QLatin1Char(' '));
        return out;
    }();
    for (qsizetype i = 0; i < tablas.size(); ++i)
        if (tablas[i].contains(tabla, Qt::CaseInsensitive)) return QString::fromLatin1(kGrupos[i].excepcion);
    return std::nullopt;
}

struct Terminal {
    QString codigo;
    QString servidor;
    QString base;
    QString usuario;
    QString descripcion;
    bool exceptuado = false;
};

QString texto(Recordset& rs, const char* campo) {
    const QVariant v = rs.value(QLatin1String(campo));
    return v.isNull() ? QString() : v.toString();
}

void aTerminal(Cambio& c, const Terminal& t) {
    DB_Dll& remota = ModGlobal::gDBRemota;
    bool alcanzable = false;
    // A terminal without a server or database names no target; trying would reach another one.
    const bool completa =
        !platform::trimBlanks(t.servidor).isEmpty() && !platform::trimBlanks(t.base).isEmpty();
    if (completa) {
        paso([&] {
            QString servidor = t.servidor, base = t.base, usuario = t.base, clave = t.base, codigo = t.codigo,
                    puerto;
            bool reservado = true;
            alcanzable =
                ModGlobal::ConexionBaseRemota(servidor, base, usuario, clave, codigo, puerto, reservado);
        });
    }
    if (alcanzable) {
        paso([&] {
            remota.gOpenFlag = false;
            if (remota.gCnn().State() == 1) remota.gCnn().Close();
        });
        copiar(c, Destino{ModGlobal::NombreServidor(platform::trimBlanks(t.servidor)), t.base, t.usuario,
                          QStringLiteral("111")});
        return;
    }
    paso([&] {
        platform::msgBox(QStringLiteral("No se pudo conectar al Punto de ventas ") + t.descripcion,
                         mb::Information, QStringLiteral("Aviso al operador"));
    });
    paso([&] {
        const ErrorItem e = completa
                                ? primerError(remota, t.base)
                                : errorPropio(code::NativeCannotOpenDatabase,
                                              QStringLiteral("El punto de venta no tiene servidor o base"));
        registrarSinConexion(c, t.servidor, e);
    });
}

} // namespace

// ---- public routines

void ActualizaGEmpresas(QString Tabla, qint32 Operacion, const QString& Valor1, const QString& Valor2,
                        const QString& Valor3, const QString& Valor4, const QString& Valor5,
                        const QString& Valor6, const QString& Condicion, const QString&, bool) {
    try {
        Cambio c;
        c.tabla = SinMarcaAdmin(Tabla);
        c.operacion = Operacion;
        c.valores = {Valor1, Valor2, Valor3, Valor4, Valor5, Valor6};
        const QStringList claves = ClavesDeTabla(c.tabla);
        for (int n = 0; n < 6; ++n)
            c.claves << claves.value(n);
        c.condicion = condicionDe(Condicion, c.claves, c.valores);

        const std::optional<QString> excepcion = excepcionDeTabla(c.tabla);
        QList<Terminal> terminales;
        paso([&] {
            QString sql = QStringLiteral(
                "SELECT * FROM V_TA_TPV  with(nolock)  WHERE INTERNET = 0 AND BAJA = 0 ORDER BY CODIGO ");
            ModGlobal::gDB.AbrirRecordset(sql, gRsGrupo, nullptr, platform::db::cursor::ForwardOnly,
                                          platform::db::lock::ReadOnly, -1, true);
            if (gRsGrupo.State() != 1)
                throw platform::PasoAbandonado{platform::Error(code::ObjectClosed, kCerrado)};
        });
        while (gRsGrupo.State() == 1 && !gRsGrupo.Eof()) {
            paso([&] {
                Terminal t;
                t.codigo = texto(gRsGrupo, "CODIGO");
                t.servidor = texto(gRsGrupo, "Server");
                t.base = texto(gRsGrupo, "Dbname");
                t.usuario = texto(gRsGrupo, "Usuario");
                t.descripcion = texto(gRsGrupo, "Descripcion");
                if (excepcion && !excepcion->isEmpty()) {
                    const QVariant flag = gRsGrupo.value(*excepcion);
                    t.exceptuado = !flag.isNull() && flag.toBool();
                }
                terminales << t;
            });
            paso([&] { gRsGrupo.MoveNext(); });
        }

        if (excepcion) {
            for (const Terminal& t : terminales) {
                if (t.exceptuado) continue;
                validar(c);
                aTerminal(c, t);
            }
        }

        bool alGrupo = false;
        paso([&] { alGrupo = TablaSeReplicaAlGrupo(c.tabla); });
        if (!alGrupo) return;
        Destino d;
        paso([&] {
            d.permitidas = ModGlobal::Cfg(QStringLiteral("GRP_Tipos"));
            d.servidor = ModGlobal::Cfg(QStringLiteral("GRP_Server"));
            d.base = ModGlobal::Cfg(QStringLiteral("GRP_Base"));
            d.usuario = ModGlobal::Cfg(QStringLiteral("GRP_User"));
        });
        validar(c);
        copiar(c, d);
    } catch (const platform::PasoAbandonado&) {
        // The operator left the replication; the targets not reached keep their rows.
    }
}

bool TablaSeReplicaAlGrupo(const QString& Tabla) {
    QString lista;
    const QString deshabilitado = ModGlobal::Cfg(QStringLiteral("GRP_Deshabilitado"));
    ModGlobal::Cfg(QStringLiteral("GRP_Tablas"), &lista);
    if (platform::trimBlanks(deshabilitado).isEmpty() || deshabilitado != QLatin1String("0")) return false;

    const QString tabla = SinMarcaAdmin(Tabla);
    bool resultado = false;
    lista = platform::trimBlanks(lista);
    if (!lista.isEmpty()) {
        if (!lista.startsWith(QLatin1Char('|'))) lista.prepend(QLatin1Char('|'));
        resultado = lista.contains(QLatin1Char('|') + tabla + QLatin1Char('|'), Qt::CaseInsensitive) ||
                    tabla.contains(QStringLiteral("V_MV_STATUS"), Qt::CaseInsensitive) ||
                    tabla.contains(QStringLiteral("V_MV_CPTE"), Qt::CaseInsensitive);
    }
    if (es(tabla, QStringLiteral("ma_contactos_cuentas")) ||
        es(tabla, QStringLiteral("ma_cuentas_servicios")))
        resultado = true;
    if (es(tabla, QStringLiteral("MA_CUENTAS")) || es(tabla, QStringLiteral("MA_CUENTASADIC"))) {
        const QString checks = platform::trimBlanks(ModGlobal::Cfg(QStringLiteral("GRP_CHECKS")));
        if (!checks.isEmpty()) {
            const bool parametro1 = ModGlobal::gParametroAdicional == QLatin1String("1");
            if (parametro1 && checks.at(0) == QLatin1Char('0')) resultado = false;
            if (!parametro1 && checks.size() >= 3 && checks.at(2) == QLatin1Char('0')) resultado = false;
        }
    }
    return resultado;
}

void ConectaServidorGrupo(QString& Servidor, QString& Base, QString& Usuario) {
    if (Servidor.isEmpty()) Servidor = ModGlobal::Cfg(QStringLiteral("GRP_Server"));
    if (Base.isEmpty()) Base = ModGlobal::Cfg(QStringLiteral("GRP_Base"));
    if (Usuario.isEmpty()) Usuario = ModGlobal::Cfg(QStringLiteral("GRP_User"));
    DB_Dll& g = gDBGrupo();
    if (g.gOpenFlag) {
        g.gOpenFlag = false;
        if (g.gCnn().State() == 1) g.gCnn().Close();
    }
    // A port after ":" is dropped; an embedded-engine server ("sqlite:FOLDER") stays whole.
    QString servidor = Servidor;
    const qsizetype dosPuntos = servidor.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0 && !servidor.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        const QString puerto = servidor.mid(dosPuntos + 1);
        static const QRegularExpression soloDigitos(QStringLiteral("^[0-9]+$"));
        if (soloDigitos.match(puerto).hasMatch()) servidor = servidor.left(dosPuntos);
    }
    g.gServidor = servidor;
    g.gDBName = Base;
    g.gUsuario = Base;
    g.gUserPassWord = Base;
    // A blank server or database names no target: it is left closed rather than tried.
    if (platform::trimBlanks(servidor).isEmpty() || platform::trimBlanks(Base).isEmpty()) return;
    g.OpenServerADODB(false, 3, QString(), true, true);
}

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
