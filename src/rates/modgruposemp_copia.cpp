// The copy of a change to one target: the target made to agree with the company's current rows.
#include "modgruposemp_partes.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/blanks.h"
#include "platform/db/resultset.h"
#include "platform/fieldtypes.h"
#include "platform/operator.h"
#include "platform/regional.h"

#include <QHash>

#include <optional>

namespace ModGruposEmp::interno {

namespace {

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
        // Bytes are equal byte for byte only: as texts, bytes that are no UTF-8 would read alike.
        const bool bytes = antes.typeId() == QMetaType::QByteArray || ahora.typeId() == QMetaType::QByteArray;
        if (!bytes &&
            (leidos ? platform::sameStandardText(destino.valor(t, p.destino), origen.valor(s, p.origen))
                    : platform::sameStandardText(antes, ahora)))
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

} // namespace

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

} // namespace ModGruposEmp::interno
