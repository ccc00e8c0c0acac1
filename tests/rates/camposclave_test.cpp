/*
 * Checks which key fields are reported for each table name, comparing all eight outputs of
 * CamposClaveTabla with a catalogue of expected keys. The cases cover upper and lower case, the
 * "@admin_" prefix, bracketed names and names that match no rule, such as "dbo." names and the
 * empty name, which must leave every output empty.
 */
#include "rates/modgruposemp.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* tabla;
    const char* claves; // joined by "|"
};

// Precedence, case-insensitive matching, the derivation rule in the caller's letters, the
// fixed exceptions and the prefix rules.
constexpr Caso kCasos[] = {
    {"TA_COTIZACION", "FECHA_HORA"},
    {"ta_cotizacion", "FECHA_HORA"},
    {"@admin_TA_COTIZACION", "FECHA_HORA"},
    {"@ADMIN_ta_Cotizacion", "FECHA_HORA"},
    {"TA_CONFIGURACION", "Clave"},
    {"TA_MONEDAS", "CODIGO"},
    {"ta_estados", "CODIGO"},
    {"TA_USUARIOS", "NOMBRE|GRUPO"},
    {"TA_REPORTES", "NOMBRE"},
    {"TA_Cpte", "CODIGO|DESCRIPCION"},
    {"TA_TAREAS", "USUARIO|SISTEMA|TAREA"},
    {"TA_TipoArticulo", "IDTIPO"},
    {"TA_Rubros", "IDRubro"},
    {"V_TA_Bancos", "IDBanco"},
    {"V_TA_BANCOS", "IDBANCO"},
    {"v_ta_cajas", "IDCajas"},
    {"V_TA_CPRA_VTA", "IDCOND_CPRA_VTA"},
    {"V_TA_Unidad", "IDUnidad"},
    {"V_TA_FAMILIAS", "IdFamilia"},
    {"P_TA_Areas", "IDAreas"},
    {"P_TA_TITULOs", "IDTITULO"},
    {"P_TA_Funciones", "IDFunciones"},
    {"P_MA_Empresas", "IDEmpresa"},
    {"V_MA_ARTICULOS", "IDARTICULO"},
    {"MA_ARTICULOS", "IDARTICULO|DESCRIPCION"},
    {"s_ta_equiv", "IDARTICULO|IDUNIDAD|IDUNIDAD_EQUIV"},
    {"MA_PROVEEDORES", "Codigo|Razon_Social"},
    {"MA_CLIENTES_X", "Codigo|Codigo_sucursal"},
    {"MA_CUENTAS", "codigo"},
    {"MA_CUENTAS_OTRA", "CODIGO"},
    {"MA_CUENTASCCOSTO_UNEG", "CODIGO|CCOSTO|UNEGOCIO"},
    {"MA_CASH-GRUPO", "CODIGO_CASH"},
    {"MA_ClavePIN", "CUENTA|MOTIVO|FECHASOLICITUD"},
    {"MA_LOQUESEA", "Codigo"},
    {"[MA_CAMPOS]", "Codigo|nombre"},
    {"[MA_OTRO]", ""},
    {"MV_PROYECTOS", "ID|ASUNTO"},
    {"MV_AGENDA", "ID"},
    {"MV_OTRO", ""},
    {"MV_ASIENTOS", "CUENTA|SECUENCIA|TC|SUCURSAL|NUMERO|LETRA|[NUMERO ASIENTO]|MES_OPERATIVO"},
    {"V_MA_PRECIOS", "IDLISTA|TipoLista|IDARTICULO"},
    {"V_TA_NOLISTADA", ""},
    {"dbo.TA_COTIZACION", ""},
    {"", ""},
};

// Each output starts as "sin tocar", so a slot that must end up empty shows whether the call
// really cleared it; `value` gives an empty string past the end of the expected list.
TEST(CamposClaveTabla, KeysFollowTheCatalogueInOrder) {
    for (const Caso& c : kCasos) {
        QString k[8];
        for (QString& s : k)
            s = QStringLiteral("sin tocar");
        // A derived key follows the letters of the name passed in: "V_TA_Bancos" gives "IDBanco"
        // and "V_TA_BANCOS" gives "IDBANCO".
        ModGruposEmp::CamposClaveTabla(QLatin1String(c.tabla), k[0], k[1], k[2], k[3], k[4], k[5], k[6],
                                       k[7]);
        const QStringList esperadas =
            QString::fromLatin1(c.claves).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(k[i], esperadas.value(i)) << c.tabla << " key " << i + 1;
    }
}

} // namespace
