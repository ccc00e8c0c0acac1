/*
 * Maps a code table's name to its display, key and item columns from a fixed catalogue, then runs
 * the lookup through the shared consultas object. The lookup goes through the saved definitions
 * when consultas.qxt is in the program folder and the executable is not excluded; otherwise, if
 * the caller asked, it uses a statement built from those columns. Results come back through the
 * caller's reference arguments: Cl1 becomes the chosen key and, on the definitions path, Cl2 the
 * first returned value.
 */
#include "def_qconsulta.h"

#include "lib_clscons3.h"

#include "platform/environment.h"
#include "platform/utiles.h"

#include <QFileInfo>

#include <initializer_list>
#include <optional>

namespace Def_QConsulta {

namespace {

// Kept in a function-local static, so it is empty until setProgramasSinDefiniciones fills it.
QStringList& programasSinDefiniciones() {
    static QStringList nombres;
    return nombres;
}

// Case-insensitive, so catalogue names match however the caller spells them.
bool igual(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool unoDe(const QString& tb, std::initializer_list<const char*> nombres) {
    for (const char* n : nombres)
        if (igual(tb, n)) return true;
    return false;
}

// "ID" and the name from character `desde` (1-based) on, without a final "S" unless asked.
QString derivada(const QString& tb, int desde, bool quitaS = true) {
    // Example: "V_TA_Rubros" from 6 gives "IDRubros", then "IDRubro"; with quitaS false,
    // "P_TA_Areas" gives "IDAreas".
    QString key = QStringLiteral("ID") + tb.mid(desde - 1);
    if (quitaS && key.endsWith(QLatin1Char('S'), Qt::CaseInsensitive)) key.chop(1);
    return key;
}

struct Columnas {
    QString display, key, item;
};

// The catalogue; nothing for a table it does not name.
std::optional<Columnas> catalogo(QString& TB) {
    // TB may be renamed below; every test runs on the name as it was passed.
    const QString tb = TB;
    const QString d = QStringLiteral("DESCRIPCION");
    if (unoDe(tb, {"vt_proveedores", "vt_clientes"}))
        return Columnas{QStringLiteral("Razon_Social"), QStringLiteral("Codigo"), {}};
    if (unoDe(tb, {"TA_COMPROBANTES", "V_TA_Cpte"})) {
        // The statement then reads VT_TA_Cpte instead of the name the caller gave.
        TB = QStringLiteral("VT_TA_Cpte");
        return Columnas{QStringLiteral("Descripcion"), QStringLiteral("Codigo"), {}};
    }
    if (igual(tb, "V_TA_PERCEPCION")) return Columnas{d, QStringLiteral("IDPERCEPCION"), {}};
    if (igual(tb, "V_TA_RETENCIONES")) return Columnas{d, QStringLiteral("IDRETENCION"), {}};
    if (igual(tb, "V_TA_UNIDADNEGOCIO")) return Columnas{d, QStringLiteral("CODIGO"), {}};
    if (igual(tb, "V_ta_PoliticaPrecios"))
        return Columnas{QStringLiteral("Descripcion"), QStringLiteral("codigo"), {}};
    if (igual(tb, "V_TA_CATEGORIAARTICULO")) return Columnas{d, QStringLiteral("idcategoria"), {}};
    // The key is derived from the name after "V_TA_", then replaced outright for three tables;
    // V_TA_Cajas would otherwise get "IDCaja".
    if (unoDe(tb, {"V_TA_Cajas", "V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito",
                   "V_TA_Tecnicos", "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros",
                   "V_TA_MotivoStock", "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"})) {
        Columnas c{igual(tb, "V_TA_Tecnicos") ? QStringLiteral("NOMBRE") : d, derivada(tb, 6), {}};
        if (igual(tb, "V_TA_Cajas")) c.key = QStringLiteral("IDCajas");
        if (igual(tb, "V_TA_TipoArticulo")) c.key = QStringLiteral("IDTIPO");
        if (igual(tb, "V_TA_CPRA_VTA")) c.key = QStringLiteral("IDCOND_CPRA_VTA");
        return c;
    }
    // P_TA_Areas keeps its final S, and P_MA_Empresas shows NombreEmpresa instead of Descripcion.
    if (unoDe(tb, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                   "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
                   "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS",
                   "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"}))
        return Columnas{igual(tb, "P_MA_Empresas") ? QStringLiteral("NombreEmpresa")
                                                   : QStringLiteral("Descripcion"),
                        derivada(tb, 6, !igual(tb, "P_TA_Areas")),
                        {}};
    if (igual(tb, "P_SINDICATOS"))
        return Columnas{QStringLiteral("Descripcion"), QStringLiteral("IdSindicato"), {}};
    if (igual(tb, "P_TA_Funciones")) return Columnas{d, derivada(tb, 6, false), {}};
    // Derived from the fourth character on: "TA_Rubros" gives "IDRubro"; TA_TipoArticulo takes
    // IDTIPO instead.
    if (unoDe(tb, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"}))
        return Columnas{d, igual(tb, "TA_TipoArticulo") ? QStringLiteral("IDTIPO") : derivada(tb, 4), {}};
    if (igual(tb, "P_MA_Clientes"))
        return Columnas{QStringLiteral("RAZON_SOCIAL"), QStringLiteral("IDCLIENTE"), {}};
    // Named tables come before the prefix rules below so that their columns win; TA_Cpte and
    // TA_USUARIOS would otherwise take the TA_ defaults.
    if (igual(tb, "TA_Cpte")) return Columnas{d, QStringLiteral("CODIGO"), d};
    if (igual(tb, "V_TA_VENDEDORES"))
        return Columnas{QStringLiteral("NOMBRE"), QStringLiteral("idvendedor"), QStringLiteral("NOMBRE")};
    if (igual(tb, "V_MA_ARTICULOS")) return Columnas{d, derivada(tb, 6), d};
    if (igual(tb, "V_MV_COTIZAR"))
        return Columnas{QStringLiteral("COT_OBSERVACIONES"), QStringLiteral("IDARTICULO"),
                        QStringLiteral("COT_OBSERVACIONES")};
    if (igual(tb, "MA_ARTICULOS")) return Columnas{d, derivada(tb, 4), d};
    if (igual(tb, "MA_MODELOS"))
        return Columnas{QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE")};
    if (igual(tb, "MA_CHOFERES"))
        return Columnas{QStringLiteral("APELLIDO, NOMBRES"), QStringLiteral("CODIGO"),
                        QStringLiteral("NOMBRES")};
    if (igual(tb, "MA_DESTINATARIOS"))
        return Columnas{QStringLiteral("NOMBRE"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")};
    if (igual(tb, "MA_VEHICULOS"))
        return Columnas{QStringLiteral("PATENTE,TIPO_VEHICULO,MODELO,TIPO"), QStringLiteral("PATENTE"),
                        QStringLiteral("MODELO")};
    if (igual(tb, "MV_EJERCICIOS")) return Columnas{d, QStringLiteral("PERIODO"), d};
    if (igual(tb, "TA_USUARIOS")) return Columnas{QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), {}};

    // Prefix defaults, compared without case: any other TA_ table, MA_ table, "[MA_CA" name or
    // MV_PRO name.
    const QString tres = tb.left(3), seis = tb.left(6);
    if (igual(tres, "TA_")) return Columnas{d, QStringLiteral("CODIGO"), d};
    if (igual(tres, "MA_")) {
        const QString rs = QStringLiteral("Razon_Social");
        if (unoDe(seis, {"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE"}))
            return Columnas{rs, QStringLiteral("Codigo"), rs};
        // MA_CLI returns the branch code as its item, unlike the other MA_ tables.
        if (igual(seis, "MA_CLI"))
            return Columnas{rs, QStringLiteral("Codigo"), QStringLiteral("Codigo_sucursal")};
        return Columnas{QStringLiteral("Descripcion"), QStringLiteral("Codigo"),
                        QStringLiteral("Descripcion")};
    }
    if (igual(seis, "[MA_CA"))
        return Columnas{QStringLiteral("nombre"), QStringLiteral("Codigo"), QStringLiteral("nombre")};
    if (igual(seis, "MV_PRO"))
        return Columnas{QStringLiteral("ASUNTO"), QStringLiteral("ID"), QStringLiteral("ASUNTO")};
    // The caller's columns are then left as they were passed.
    return std::nullopt;
}

// Both conditions must hold: the definitions file exists as a regular file, and the running
// executable's name is not in the exclusion list.
bool usaDefiniciones() {
    const Utiles util;
    const QString ruta =
        util.RutaConBarra(platform::environment::programFolder()) + QStringLiteral("consultas.qxt");
    if (!QFileInfo(ruta).isFile()) return false;
    const QString exe = platform::environment::executableName();
    for (const QString& p : programasSinDefiniciones())
        if (exe.compare(p, Qt::CaseInsensitive) == 0) return false;
    return true;
}

} // namespace

void setProgramasSinDefiniciones(const QStringList& nombres) {
    programasSinDefiniciones() = nombres;
}

void ConsultaTabla(QString& TB, QString& CmpDisplay, QString& Cl1, QString& Cl2, bool& ConsultaDirecta,
                   QString& SQLWHERE) {
    // A catalogued table overwrites all three columns, Cl2 included, even when its item is empty.
    if (const std::optional<Columnas> c = catalogo(TB)) {
        CmpDisplay = c->display;
        Cl1 = c->key;
        Cl2 = c->item;
    }
    // Applied after the catalogue, whose TA_ prefix rule also matches this name.
    if (igual(TB, "ta_codigospostales")) {
        CmpDisplay = QStringLiteral("LOCALIDAD");
        Cl1 = QStringLiteral("cp");
        Cl2 = QStringLiteral("LOCALIDAD");
    }
    Lib_ClsCons3& consultas = ModGlobal::gConsultas();
    if (usaDefiniciones()) {
        // This test sees TB after the catalogue, which leaves these two names as they are.
        if (igual(TB, "VT_CLIENTES") || igual(TB, "VT_PROVEEDORES")) Cl1 = QStringLiteral("CODIGO");
        const QString sentencia = QStringLiteral("select ") + CmpDisplay + QLatin1Char(',') + Cl1 +
                                  QStringLiteral(" from ") + TB + QLatin1Char(' ') + SQLWHERE;
        // The shared consultas object carries the key column to return and the extra returned
        // columns into ConsultaSearch.
        consultas.CampoDevuelto = Cl1;
        if (!Cl2.isEmpty()) consultas.CmpsDevueltos.append(Cl2);
        QString campoBusqueda;
        consultas.ConsultaSearch(TB, &consultas.CmpsDevueltos, QString(), campoBusqueda, SQLWHERE, sentencia);
        const QString valor = consultas.ValorDevuelto.toString();
        // An empty returned value means nothing was chosen, so both outputs are cleared; otherwise
        // Cl2 takes the first extra value when there is one and keeps its catalogue value when
        // there is none.
        if (!valor.isEmpty()) {
            Cl1 = valor;
            if (!consultas.Valores.isEmpty()) Cl2 = consultas.Valores.first().toString();
        } else {
            Cl1.clear();
            Cl2.clear();
        }
        return;
    }
    // Without definitions and without a direct lookup, the column names go back with no dialog
    // shown.
    if (!ConsultaDirecta) return;
    // A blank display list becomes " * ", giving "select  * ,key from ...".
    if (CmpDisplay.trimmed().isEmpty()) CmpDisplay = QStringLiteral(" * ");
    consultas.CampoDevuelto = Cl1;
    QString campoBusqueda, where;
    // The WHERE text is embedded in the statement here; the where argument stays empty, and Cl2 is
    // not touched on this path.
    consultas.ConsultaSearch(QStringLiteral("select ") + CmpDisplay + QLatin1Char(',') + Cl1 +
                                 QStringLiteral(" from ") + TB + QLatin1Char(' ') + SQLWHERE,
                             nullptr, QString(), campoBusqueda, where);
    const QString valor = consultas.ValorDevuelto.toString();
    Cl1 = valor.isEmpty() ? QString() : valor;
}

} // namespace Def_QConsulta
