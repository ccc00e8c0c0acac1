// Replication of a table change to the points of sale and to the group database: the entry
// routine, the terminals that receive a table, and the group's rules.
#include "modgruposemp_partes.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/modglobal.h"

#include "platform/blanks.h"
#include "platform/error.h"

#include <optional>

namespace ModGruposEmp {

using namespace interno;

namespace {

// The terminal rows of the last call; left open, the next call reopens it.
Recordset gRsGrupo;

// ---- terminals

struct GrupoTerminal {
    // Read as a column of the terminal rows; a group with an empty flag lets every terminal
    // receive its tables.
    const char* excepcion; // the flag that keeps a terminal out; empty: none does
    // Names separated by single spaces; the groups are searched in order and the first one that
    // lists a table is the one that counts.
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
    // The lists are split once, on the first call, and keep the order of kGrupos, so index i names
    // group i.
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

// A null column gives an empty text rather than the text of a null value.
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
            // The login user and the password are both given the database name; the values are
            // copies because the call takes references.
            QString servidor = t.servidor, base = t.base, usuario = t.base, clave = t.base, codigo = t.codigo,
                    puerto;
            bool reservado = true;
            alcanzable =
                ModGlobal::ConexionBaseRemota(servidor, base, usuario, clave, codigo, puerto, reservado);
        });
    }
    if (alcanzable) {
        paso([&] {
            // The shared remote connection is marked closed, and is closed when its State is 1,
            // before the copy runs.
            remota.gOpenFlag = false;
            if (remota.gCnn().State() == 1) remota.gCnn().Close();
        });
        // A value the copy cannot write (a date that holds none) is told before anything is sent.
        paso([&] {
            copiar(c, Destino{ModGlobal::NombreServidor(platform::trimBlanks(t.servidor)), t.base, t.usuario,
                              QStringLiteral("111")});
        });
        // A reached terminal returns here; the warning and the log below are only for one that was
        // not reached or has no complete target.
        return;
    }
    paso([&] {
        platform::msgBox(QStringLiteral("No se pudo conectar al Punto de ventas ") + t.descripcion,
                         mb::Information, QStringLiteral("Aviso al operador"));
    });
    paso([&] {
        // A terminal that was tried reports the remote connection's first error; one missing its
        // server or database reports an error of this code's own.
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
    // A step the operator abandons, here or inside aTerminal or validar, ends the whole
    // replication at the catch below.
    try {
        Cambio c;
        c.tabla = SinMarcaAdmin(Tabla);
        c.operacion = Operacion;
        c.valores = {Valor1, Valor2, Valor3, Valor4, Valor5, Valor6};
        // Six key names are kept even past the end of the list, as empty texts, so claves[n]
        // always pairs with valores[n].
        const QStringList claves = ClavesDeTabla(c.tabla);
        for (int n = 0; n < 6; ++n)
            c.claves << claves.value(n);
        c.condicion = condicionDe(Condicion, c.claves, c.valores);

        const std::optional<QString> excepcion = excepcionDeTabla(c.tabla);
        QList<Terminal> terminales;
        // Reads the terminals that have INTERNET = 0 and BAJA = 0, in code order; a read that does
        // not open abandons everything.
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
                // The flag is read only when the table's group has one; a null flag leaves the
                // terminal included.
                if (excepcion && !excepcion->isEmpty()) {
                    const QVariant flag = gRsGrupo.value(*excepcion);
                    t.exceptuado = !flag.isNull() && flag.toBool();
                }
                terminales << t;
            });
            paso([&] { gRsGrupo.MoveNext(); });
        }

        // A table that no group lists goes to no terminal, only to the group database.
        if (excepcion) {
            for (const Terminal& t : terminales) {
                if (t.exceptuado) continue;
                // Validation sits inside the loop, so a change is checked only once some target
                // would receive it; c.validado keeps later calls from checking again.
                validar(c);
                aTerminal(c, t);
            }
        }

        bool alGrupo = false;
        // If the settings check fails, alGrupo stays false and the group database is skipped.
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
        paso([&] { copiar(c, d); });
    } catch (const platform::PasoAbandonado&) {
        // The operator left the replication; the targets not reached keep their rows.
    }
}

bool TablaSeReplicaAlGrupo(const QString& Tabla) {
    QString lista;
    const QString deshabilitado = ModGlobal::Cfg(QStringLiteral("GRP_Deshabilitado"));
    ModGlobal::Cfg(QStringLiteral("GRP_Tablas"), &lista);
    // The group is on only when GRP_Deshabilitado is exactly "0"; an empty or any other value
    // sends nothing.
    if (platform::trimBlanks(deshabilitado).isEmpty() || deshabilitado != QLatin1String("0")) return false;

    const QString tabla = SinMarcaAdmin(Tabla);
    bool resultado = false;
    lista = platform::trimBlanks(lista);
    if (!lista.isEmpty()) {
        // With a leading bar, every listed name is found as "|NAME|", but only when a bar follows
        // it: "TA_MONEDAS|X|" becomes "|TA_MONEDAS|X|" and matches TA_MONEDAS.
        if (!lista.startsWith(QLatin1Char('|'))) lista.prepend(QLatin1Char('|'));
        resultado = lista.contains(QLatin1Char('|') + tabla + QLatin1Char('|'), Qt::CaseInsensitive) ||
                    tabla.contains(QStringLiteral("V_MV_STATUS"), Qt::CaseInsensitive) ||
                    tabla.contains(QStringLiteral("V_MV_CPTE"), Qt::CaseInsensitive);
    }
    // These two tables replicate whenever the group is on, even with an empty GRP_Tablas.
    if (es(tabla, QStringLiteral("ma_contactos_cuentas")) ||
        es(tabla, QStringLiteral("ma_cuentas_servicios")))
        resultado = true;
    if (es(tabla, QStringLiteral("MA_CUENTAS")) || es(tabla, QStringLiteral("MA_CUENTASADIC"))) {
        // GRP_CHECKS can only veto: with gParametroAdicional "1" a '0' first character refuses,
        // otherwise a '0' third character refuses; "101" refuses neither, and "0" refuses only
        // with "1".
        const QString checks = platform::trimBlanks(ModGlobal::Cfg(QStringLiteral("GRP_CHECKS")));
        if (!checks.isEmpty()) {
            const bool parametro1 = ModGlobal::gParametroAdicional == QLatin1String("1");
            if (parametro1 && checks.at(0) == QLatin1Char('0')) resultado = false;
            if (!parametro1 && checks.size() >= 3 && checks.at(2) == QLatin1Char('0')) resultado = false;
        }
    }
    return resultado;
}

} // namespace ModGruposEmp
