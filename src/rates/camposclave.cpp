// The key columns of every table the replication may copy: a fixed catalogue, tested in order.
#include "modgruposemp.h"

#include <functional>
#include <vector>

namespace ModGruposEmp {

namespace {

using Claves = QStringList;
using Resolver = std::function<Claves(const QString&)>;

// One rule of the catalogue: whole names, or three leading characters.
struct Regla {
    // Whole table names compared without regard to case; they are used only when prefijo is empty.
    QStringList nombres;
    QString prefijo;
    Resolver claves;

    // A rule with a prefix ignores nombres and compares only the first three characters, so
    // "ta_menu" matches the "TA_" rule.
    bool aplica(const QString& tabla) const {
        if (!prefijo.isEmpty()) return tabla.left(3).compare(prefijo, Qt::CaseInsensitive) == 0;
        for (const QString& n : nombres)
            if (tabla.compare(n, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
};

// Whole-name equality, not case-sensitive.
bool es(const QString& tabla, const char* nombre) {
    return tabla.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

// A prefix test of any length, unlike Regla's fixed three characters.
bool empiezaCon(const QString& tabla, const char* inicio) {
    return tabla.startsWith(QLatin1String(inicio), Qt::CaseInsensitive);
}

// Splits a space-separated list of table names; runs of spaces give no empty names.
QStringList nombres(const char* lista) {
    return QString::fromLatin1(lista).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Splits only on commas and trims nothing, so a bracketed column such as [NUMERO ASIENTO] stays
// one key, and a blank after a comma would stay part of the name.
Claves lista(const char* claves) {
    return QString::fromLatin1(claves).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The list is split once, when the rule is built, and the same list is returned for any table.
Resolver fijas(const char* claves) {
    const Claves k = lista(claves);
    return [k](const QString&) { return k; };
}

// "ID" and the rest of the name from `desde` (0-based), in the letters the caller gave; with
// `singular` a final S is dropped.
QString derivada(const QString& tabla, int desde, bool singular) {
    // Worked example: derivada("V_TA_Rubros", 5, true) takes mid(5) = "Rubros", builds "IDRubros"
    // and drops the final S to give "IDRubro". Only one final S is dropped.
    QString k = QStringLiteral("ID") + tabla.mid(desde);
    if (singular && k.endsWith(QLatin1Char('S'), Qt::CaseInsensitive)) k.chop(1);
    return k;
}

// Binds derivada's start and singular flag for rules whose key comes from the table's own name.
Resolver derivadas(int desde, bool singular) {
    return [desde, singular](const QString& t) { return Claves{derivada(t, desde, singular)}; };
}

// Three views with irregular keys get fixed names. The rest derive their key from character 5:
// "V_TA_Bancos" gives "IDBanco", while "V_TA_Unidad" has no final S and gives "IDUnidad".
Claves vistasDeCodigos(const QString& t) {
    if (es(t, "V_TA_Cajas")) return {QStringLiteral("IDCajas")};
    if (es(t, "V_TA_TipoArticulo")) return {QStringLiteral("IDTIPO")};
    if (es(t, "V_TA_CPRA_VTA")) return {QStringLiteral("IDCOND_CPRA_VTA")};
    return {derivada(t, 5, true)};
}

// Reached only for TA_ tables that no earlier whole-name rule caught, such as TA_Cpte or
// TA_USUARIOS. The exceptions are compared by whole name, and any other table keys on CODIGO.
Claves tablasTA(const QString& t) {
    struct Excepcion {
        const char* tabla;
        const char* claves;
    };
    static constexpr Excepcion kExcepciones[] = {
        {"ta_configuracion", "Clave"},
        {"ta_cotizacion", "FECHA_HORA"},
        {"ta_config_form", "Formulario,Usuario,TipoObjeto,Nombre"},
        {"TA_CONFIG_IMP_CPTE", "tc,letra,usuario"},
        {"TA_LOGOS", "IDLOGO"},
        {"ta_cuentasiva", "CFI_IVARI"},
        {"ta_menu", "Menu,Clave"},
        {"TA_RANGOS_DATOS_ADIC", "DESCRIPCION"},
        {"TA_TAREAS", "USUARIO,SISTEMA,TAREA"},
        {"TA_VISTAS", "Nombre,Campo,TipoVista"},
        {"TA_MONEDAS_BILLETE", "CUENTA,DENOMINACION"},
    };
    for (const Excepcion& e : kExcepciones)
        if (es(t, e.tabla)) return lista(e.claves);
    return {QStringLiteral("CODIGO")};
}

// The tests run in order on the first six characters, then on whole names. Tables such as
// MA_ARTICULOS, MA_CONTACTOS and MA_CUENTASCCOSTO never get here, because whole-name rules earlier
// in the catalogue take them first.
Claves tablasMA(const QString& t) {
    const QString seis = t.left(6);
    const auto seisEs = [&](const char* s) {
        return seis.compare(QLatin1String(s), Qt::CaseInsensitive) == 0;
    };
    if (seisEs("MA_PRO") || seisEs("MA_VEN") || seisEs("MA_TRA") || seisEs("MA_AGE"))
        return lista("Codigo,Razon_Social");
    if (seisEs("MA_CLI")) return lista("Codigo,Codigo_sucursal");
    // MA_CONTACTOS and MA_CONTACTOS_CUENTAS are matched earlier, so this key applies to the other
    // tables that begin with MA_CON.
    if (seisEs("Ma_con")) return lista("id");
    // Inside the MA_CUE family, names outside this list key on CODIGO, for example "MA_CUENTAS_X".
    if (seisEs("ma_cue")) {
        if (es(t, "MA_CUENTAS_USUARIOS")) return lista("GrupoUser,Cuenta");
        if (es(t, "MA_CUENTAS")) return lista("codigo");
        if (es(t, "MA_CUENTASSUC")) return lista("CODIGO,SUCURSAL");
        if (es(t, "MA_CUENTAS_AUTOCPTES")) return lista("CUENTA,SUCURSALCUENTA");
        if (es(t, "MA_CUENTAS_SALDOS")) return lista("CUENTA,IDVENDEDOR");
        return lista("CODIGO");
    }
    if (seisEs("ma_est")) return lista("ID");
    if (es(t, "MA_ClavePIN")) return lista("CUENTA,MOTIVO,FECHASOLICITUD");
    if (es(t, "MA_SUBDIARIOSCOMPROBANTES")) return lista("SUBDIARIO,TC");
    if (es(t, "MA_CALENDARIO")) return lista("FECHA");
    if (es(t, "MA_CASH_CONTROL") || es(t, "MA_CASH-DETALLE") || es(t, "MA_CASH_PROYECTADO") ||
        es(t, "MA_CASH_CTAS_PRINCIPALES"))
        return lista("ID");
    if (es(t, "MA_CASH-GRUPO")) return lista("CODIGO_CASH");
    // Any MA_ table that nothing above caught keys on Codigo.
    return lista("Codigo");
}

Regla entera(const char* n, Resolver r) {
    return Regla{nombres(n), QString(), std::move(r)};
}
// The form with fixed keys: the text is split once into the list every matching table gets.
Regla entera(const char* n, const char* claves) {
    return entera(n, fijas(claves));
}
Regla prefijo(const char* p, Resolver r) {
    return Regla{{}, QString::fromLatin1(p), std::move(r)};
}

// Built once, on the first call. The first rule that applies wins. The whole-name rules placed
// before the TA_, MA_ and MV_ prefix rules therefore override them. The whole-name rules placed
// after them begin with other letters (v_t, V_M, P_M, C_M) and so are still reached.
const std::vector<Regla>& catalogo() {
    static const std::vector<Regla> reglas = {
        entera("V_TA_CategoriaArticulo", "IdCategoria"),
        entera("s_ta_equiv", "IDARTICULO,IDUNIDAD,IDUNIDAD_EQUIV"),
        entera("V_MA_ARTCATREL", "IDARTICULO,IDCATEGORIA"),
        entera("V_TA_INTERODBC", "Proveedor"),
        entera("AC_VENTASDIARIA AC_VENTASMES", "UNEGOCIO,FECHA,IDARTICULO"),
        entera("ta_cai", "cuenta,cai,vencimiento,tc,Sucursal,Letra"),
        entera("V_TA_Cpte", "CODIGO,TALONARIO"),
        entera("V_TA_PERCEPCION", "IDPERCEPCION"),
        entera("V_TA_RETENCIONES", "IDRETENCION"),
        entera("V_ta_PoliticaPrecios", "codigo"),
        entera("V_TA_TarifaFlete", "IdTarifaFlete"),
        entera("V_TA_UnidadNegocio", "Codigo"),
        entera("V_TA_FAMILIAS", "IdFamilia"),
        entera("V_TA_FAMILIAS_USUARIOS", "GrupoUser,IdFamilia"),
        entera(
            "V_TA_Cajas V_TA_Bancos V_TA_MotivoVta V_TA_MotivoCpra V_TA_Deposito V_TA_Tecnicos V_TA_Tareas "
            "V_TA_Unidad V_TA_TipoArticulo V_TA_Rubros V_TA_MotivoStock V_TA_CPRA_VTA V_TA_CATEGORIA "
            "V_TA_DESTINO V_TA_ORIGEN",
            vistasDeCodigos),
        entera("P_TA_NIVELESTUDIO P_TA_CONOCIMIENTOS P_TA_Categorizacion P_TA_CentroMedico P_TA_FormasDePago "
               "P_MA_Empresas P_TA_ZONARESIDENCIA P_TA_ObraSocial P_TA_MotivoEgreso P_TA_EstadoBusqueda "
               "P_TA_Areas P_TA_IDIOMAS P_TA_TITULOs P_TA_ESTADOPOSTULANTE P_TA_Parentesco P_TA_EstadoCivil "
               "P_TA_Grupos",
               [](const QString& t) { return Claves{derivada(t, 5, !es(t, "P_TA_Areas"))}; }),
        entera("P_SINDICATOS", "IdSindicato"),
        entera("P_TA_Funciones", derivadas(5, false)),
        entera("TA_Categoria TA_Deposito TA_MotivoStock TA_TipoArticulo TA_Rubros",
               [](const QString& t) {
                   // TA_TipoArticulo keys on IDTIPO. The others derive from character 3:
                   // "TA_Rubros" gives "IDRubro" and "TA_Deposito" gives "IDDeposito".
                   return es(t, "TA_TipoArticulo") ? Claves{QStringLiteral("IDTIPO")}
                                                   : Claves{derivada(t, 3, true)};
               }),
        entera("P_MA_Clientes", "IDCLIENTE"),
        entera("TA_Cpte", "CODIGO,DESCRIPCION"),
        entera("V_MA_ARTICULOS", derivadas(5, true)),
        entera("MA_ARTICULOS",
               [](const QString& t) {
                   // mid(3) of "MA_ARTICULOS" gives "IDARTICULOS", which becomes "IDARTICULO" once
                   // the S is dropped, plus DESCRIPCION.
                   return Claves{derivada(t, 3, true), QStringLiteral("DESCRIPCION")};
               }),
        entera("MA_MODELOS", "TIPO_REG,NOMBRE,SECUENCIA"),
        entera("MA_CHOFERES", "CODIGO,NOMBRES"),
        entera("MA_DESTINATARIOS", "CODIGO,NOMBRE"),
        entera("MA_VEHICULOS", "PATENTE,MODELO"),
        entera("MA_CONTACTOS_CUENTAS", "IDCONTACTO,CUENTA"),
        entera("MA_CONTACTOS", "IDCONTACTO"),
        entera("MV_EJERCICIOS", "PERIODO"),
        entera("TA_USUARIOS", "NOMBRE,GRUPO"),
        entera("MV_APLICACION",
               "CUENTA,TC,SUCURSAL,NUMERO,LETRA,TCO_ORIGEN,IDCOMPROBANTE_ORIGEN,IDCOMPROBANTE_PRINT"),
        entera("MV_ASIENTOS", "CUENTA,SECUENCIA,TC,SUCURSAL,NUMERO,LETRA,[NUMERO ASIENTO],MES_OPERATIVO"),
        entera("MV_ASIENTOSCCOSTO",
               "PERIODO,MES_OPERATIVO,[NUMERO ASIENTO],CUENTA,SECUENCIA,CCOSTO,TIPO_REG"),
        entera("MA_CUENTASCCOSTO", "CODIGO,CCOSTO"),
        entera("MA_CUENTASCCOSTO_UNEG", "CODIGO,CCOSTO,UNEGOCIO"),
        entera("MA_CUENTAS_CCDIST", "ID"),
        entera("TA_REPORTES", "NOMBRE"),
        prefijo("TA_", tablasTA),
        prefijo("MA_", tablasMA),
        prefijo("[MA",
                [](const QString& t) { return empiezaCon(t, "[MA_CA") ? lista("Codigo,nombre") : Claves{}; }),
        prefijo("MV_",
                [](const QString& t) {
                    // Any other MV_ table gets an empty list. Because this rule has already
                    // matched, no later rule is tried, and ClavesDeTabla returns no keys; the
                    // "[MA" rule behaves the same way.
                    if (empiezaCon(t, "MV_PRO")) return lista("ID,ASUNTO");
                    if (empiezaCon(t, "MV_AGE")) return lista("ID");
                    return Claves{};
                }),
        entera("v_ta_input_compras", "IdMotivoCpra,CondIva"),
        entera("v_ta_input_ventas", "IdMotivoVta,CondIva"),
        entera("v_ta_colores", "Color"),
        entera("v_ta_ctrl_chequeras", "idbanco,Serie,Talonario"),
        entera("v_ta_cuentascomision", "id"),
        entera("v_ta_interfaces", "nombre"),
        entera("V_TA_Interfaces_Detalle", "INTERFACE,NOMBRE_CAMPO"),
        entera("V_TA_Interfaces_asignacionCampos", "INTERFACE,CAMPO_ORIGEN,CAMPO_TABLA,TABLA_ORIGEN,CAMPO"),
        entera("V_TA_Interfaces_EquiSueldo", "TIPO,SECUENCIA"),
        entera("V_TA_Interfaces_Equivalencia", "INTERFACE,CAMPO_ORIGEN,CAMPO"),
        entera("V_TA_INTERFACES_FILTROS", "NOMBRE_INTERFACE,CAMPO"),
        entera("v_ta_vendedores v_ta_vendedorescm", "idvendedor"),
        entera("P_MA_FAMILIAR", "IDEMPRESA,LEGAJO,APELLIDO,NOMBRE"),
        entera("P_MA_LEGAJOS", "IDEMPRESA,LEGAJO"),
        entera("V_MA_INSUMOS", "IDARTICULO,IDARTICULOINSUMO"),
        entera("V_MA_PRECIOS", "IDLISTA,TipoLista,IDARTICULO"),
        entera("V_MA_PRECIOSCAB", "IDLISTA,TIPOLISTA"),
        entera("V_MV_STATUS", "TC,IDCOMPROBANTE,IDTAREA,FECHAHORA"),
        entera("V_MV_CPTE", "TC,IDCOMPROBANTE,IDCOMPLEMENTO"),
        entera("V_MV_CPTE_ELECTRONICOS", "TC,IDCOMPROBANTE,IDREQUERIMIENTO"),
        entera("V_MV_CPTE_OBSERV", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,SECUENCIA"),
        entera("V_MV_CPTEACCIONES", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,TIPO_ACCION,FECHAHORA,SYSTEMUSER"),
        entera("V_MV_CPTEDOC", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,DOCUMENTO"),
        entera("V_MV_CPTEENCOMISION", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,CUENTA,IMPORTE"),
        entera("V_MV_CPTEINSUMOS", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDARTICULO,SECUENCIA"),
        entera("V_MV_CPTETAREAS", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDTAREA,SECUENCIA"),
        entera("V_MV_CPTETERCEROS", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,CUENTA,DETALLE"),
        entera("C_MV_CPTE", "TC,IDCOMPROBANTE,CUENTA"),
        entera("C_MV_CPTE_OBSERV", "TC,IDCOMPROBANTE,CUENTA,TIPO_OBS"),
        entera("C_MV_CPTEINSUMOS", "TC,IDCOMPROBANTE,CUENTA,IDARTICULO,CANTIDAD"),
        entera("C_MV_CPTETAREAS", "TC,IDCOMPROBANTE,CUENTA,IDTAREA,HORAS"),
        entera("P_MV_CTROLHORARIOS", "IDEMPRESA,LEGAJO,FECHAOPERATIVA"),
        entera("P_MV_LIQUIDACIONES", "EMPRESA,NRO_LiQ,LEGAJO,PRIORIDAD,CONCEPTO"),
        entera("P_MV_LIQUIDACIONESCAB", "EMPRESA,NRO_LiQ,LEGAJO"),
        entera("V_MV_COMANDA", "COMANDA,IDCOMPROBANTE,IDCOMPROBANTEG"),
        entera("V_MV_PRECIOSHIS", "FECHAHORA,IDARTICULO,USUARIO"),
        entera("V_MV_STOCK", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,SECUENCIA,IDARTICULO"),
    };
    return reglas;
}

} // namespace

QString SinMarcaAdmin(const QString& Tabla) {
    QString t = Tabla;
    // Removes every "@ADMIN_" in any case, so "@admin_TA_MENU" is looked up as "TA_MENU".
    t.remove(QStringLiteral("@ADMIN_"), Qt::CaseInsensitive);
    return t;
}

// Returns at most eight keys from the first rule that applies; a table that no rule matches gives
// an empty list.
QStringList ClavesDeTabla(const QString& Tabla) {
    const QString tabla = SinMarcaAdmin(Tabla);
    for (const Regla& r : catalogo())
        if (r.aplica(tabla)) return r.claves(tabla).mid(0, 8);
    return {};
}

void CamposClaveTabla(const QString& Tabla, QString& Clave1, QString& Clave2, QString& Clave3,
                      QString& Clave4, QString& Clave5, QString& Clave6, QString& Clave7, QString& Clave8) {
    QString* salida[] = {&Clave1, &Clave2, &Clave3, &Clave4, &Clave5, &Clave6, &Clave7, &Clave8};
    const QStringList claves = ClavesDeTabla(Tabla);
    // value(i) gives an empty string past the end of the list, so outputs without a key are
    // cleared rather than left with the caller's old text. MV_ASIENTOS, with eight keys, fills all
    // eight.
    for (int i = 0; i < 8; ++i)
        *salida[i] = claves.value(i);
}

} // namespace ModGruposEmp
