// The session's behaviour settings, the user's business unit and the company's fiscal data.
#include "globales.h"

#include "shell/modglobal.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/blanks.h"
#include "platform/db/dberrors.h"
#include "platform/environment.h"
#include "platform/pasos.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QFileInfo>
#include <QTime>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

using platform::Currency;
using platform::Error;
using platform::trimBlanks;
using namespace platform::db;

namespace ModGlobal {

// Each setting below starts from this initializer and keeps its current value when its load step
// fails, so a failed read at start-up leaves this default.
bool gMostrarStockEnConsultas = false;
QString gTituloClientes;
QString gTituloProveedores;
bool gExigeClaveConsultaLike = false;
bool gUsaConsultaLike = false;
bool gUsaMultiplesMonedas = false;
bool gUsaFacturaProforma = false;
bool gUsaCCosto = false;
bool gUsaStockUdKg = false;
QString gUnidadM3;
QString gUnidadBL;
QString gUnidadKG;
// Filled through entero, so "12.5" gives 12 under half-to-even rounding, and a value outside
// qint16 fails the step and leaves 0.
qint16 gPeriodo = 0;
bool gRazonSocialPorUneg = false;
bool gValidaCodigoBarra = false;
bool gModuloOrdenDeTrabajo = false;
bool gVModificaCPrecio = false;
bool gCModificaCPrecio = false;
bool gMaderera = false;
QString gMadTiras;
QString gMadP2;
QString gMadML;
QString gMadM2;
QString gMadHojas;
QString gMadMLP2;
QString gMadM2P2;
QString gMadMLM2;
QString gCuentaCtroDist;
Currency gMaxDto;
Currency gMaxDtoProforma;
bool gPideClaveStockNeg = false;
bool gPideClaveMarkUpBase = false;
bool gPideClaveLimiteCredito = false;
bool gBloqueoActivo = false;
bool gAsignaLoteIng = false;
bool gAsignaLoteIngOP = false;
QString gTopDefault;

QString gArchivoDocTareas;
// Code that runs before the load sees the same defaults the load gives.
QString gUNegocio = QStringLiteral("   1");
QString gClasePUsa;
bool gConfiguracionCargada = false;
QString gCondIvaEmpresaTexto;
// 1 is the fallback the load applies last, when neither the settings nor the company data give a
// non-zero condition.
qint16 gCondIvaEmpresa = 1;

namespace {

const QString kUnidadPorDefecto = QStringLiteral("   1");
// Only applied when the background read gives 0.
constexpr qint32 kCian = 0xFFFF00; // blue 255, green 255, red 0

// The executables of the suite's sales side, which count amounts with their own decimals.
const QStringList kProgramasDeVentas = {QStringLiteral("ventas"),       QStringLiteral("ventas2"),
                                        QStringLiteral("pedidos"),      QStringLiteral("comandas"),
                                        QStringLiteral("puntoventa"),   QStringLiteral("puntoventa2"),
                                        QStringLiteral("ordentrabajo"), QStringLiteral("facturacion"),
                                        QStringLiteral("facturacion2"), QStringLiteral("remitos")};

// The load goes on past a statement that fails; the global concerned keeps its value.
void paso(const std::function<void()>& step) {
    platform::pasosSinAviso()(step);
}

QString dato(const QString& clave) {
    return Cfg(clave);
}

// Exact match ignoring case but not blanks: " SI" is not "SI".
bool esSI(const QString& text) {
    return text.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}
bool esNO(const QString& text) {
    return text.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0;
}

// The conversions of the stored texts.
bool bandera(const QString& text) {
    return esSI(text);
}
// Like bandera, but " si " also counts as true.
bool banderaRecortada(const QString& text) {
    return esSI(trimBlanks(text));
}
// Defaults to on: empty or blank text gives true; only "NO" turns it off.
bool salvoNO(const QString& text) {
    return !esNO(trimBlanks(text));
}
// Defaults to off: empty or blank text gives false, unlike salvoNO.
bool cargadaYNoNO(const QString& text) {
    return !trimBlanks(text).isEmpty() && !esNO(text);
}
QString texto(const QString& text) {
    return trimBlanks(text);
}

Error desbordamiento() {
    return Error(platform::err::Overflow, QStringLiteral("Desbordamiento"));
}

// NaN fails both comparisons and is reported as overflow too. For qint16, 32767.4 gives 32767,
// while 40000 throws, so the step that called it leaves its global unchanged.
template <typename T> T redondeado(double value) {
    const double r = std::nearbyint(value); // the default rounding mode is half to even
    if (!(r >= double(std::numeric_limits<T>::min()) && r <= double(std::numeric_limits<T>::max())))
        throw desbordamiento();
    return static_cast<T>(r);
}

// The leading number of the text ("." as decimal point, 0 when none), as an Integer.
qint16 entero(const QString& text) {
    return redondeado<qint16>(DB_Dll::leadingNumber(text));
}

// The whole text must be a regional number; blanks around it are allowed.
qint16 enteroEstricto(const QString& text) {
    const std::optional<double> n = platform::parseNumber(text);
    if (!n) throw Error(platform::err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
    return redondeado<qint16>(*n);
}

// Trimmed first; color below passes its text untrimmed, then rounds the amount to a qint32.
Currency importe(const QString& text) {
    return Utiles().TextoAMoneda(trimBlanks(text));
}
qint32 color(const QString& text) {
    return redondeado<qint32>(Utiles().TextoAMoneda(text).toDouble());
}

// A BIT column read as a Boolean; Null is no Boolean.
bool logico(const QVariant& value) {
    if (value.isNull()) throw Error(94, QStringLiteral("Uso no válido de Null"));
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString t = trimBlanks(value.toString());
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0)
            return false;
        if (const std::optional<double> n = platform::parseNumber(t)) return *n != 0;
        throw Error(platform::err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
    }
    default:
        return value.toDouble() != 0;
    }
}

QString campoTexto(Recordset& rs, const QString& nombre) {
    return Utiles().ValorCampo(rs.Fields(nombre).Value()).toString();
}

// Compares the executable's name without its last suffix, ignoring case: "Ventas.exe" matches
// "ventas", "ventas3" matches none.
bool esProgramaDeVentas() {
    const QString exe = QFileInfo(platform::environment::executableName()).completeBaseName();
    for (const QString& name : kProgramasDeVentas)
        if (exe.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The user's row: business unit and the two per-user options.
void leerUsuario() {
    // The user's name is quoted by SQLValue. With no matching row, all three globals keep their
    // values, so gUNegocio stays as before.
    Recordset rs;
    QString sql = QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ") +
                  DB_Dll::SQLValue(gUsuarioLogeado, QStringLiteral("'"));
    gDB.AbrirRecordset(sql, rs, nullptr, cursor::ForwardOnly, lock::ReadOnly);
    if (rs.State() != 0 && !rs.Eof()) {
        paso([&] { gUNegocio = campoTexto(rs, QStringLiteral("UNegocio")); });
        paso([&] {
            // The user can only turn the proforma off, never on. This depends on the
            // UsaFacturaProforma step having run first.
            if (gUsaFacturaProforma)
                gUsaFacturaProforma = logico(rs.Fields(QStringLiteral("verproforma")).Value());
        });
        paso([&] {
            gClasePUsa = Utiles().QuitaCaracteres(trimBlanks(campoTexto(rs, QStringLiteral("clasepusa"))),
                                                  QStringLiteral(","));
        });
    }
    // Closed on every path, also when no row came back.
    gDB.CierraRecordset(rs);
}

// The per-unit agent keys that hold "SI". A recordset that could not be opened is an error
// for the caller, as reading a closed one would be.
bool agentePorUnidad(const QString& sql, const QString& prefijo, bool sinFilas) {
    Recordset rs;
    QString text = sql;
    gDB.AbrirRecordset(text, rs, nullptr, cursor::ForwardOnly, lock::ReadOnly);
    if (rs.State() == 0)
        throw Error(code::ObjectClosed,
                    QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."),
                    QStringLiteral("ADODB.Recordset"));
    if (rs.Eof()) {
        gDB.CierraRecordset(rs);
        return sinFilas;
    }
    const QString clave = prefijo + trimBlanks(gUNegocio);
    bool agente = false;
    // Stops at the first matching key; a matching key with another Valor is passed over.
    for (; !rs.Eof(); rs.MoveNext()) {
        if (trimBlanks(campoTexto(rs, QStringLiteral("Clave"))).compare(clave, Qt::CaseInsensitive) == 0 &&
            esSI(campoTexto(rs, QStringLiteral("Valor")))) {
            agente = true;
            break;
        }
    }
    gDB.CierraRecordset(rs);
    return agente;
}

} // namespace

void CargarConfiguracion(const QString& Carpeta) {
    // Seeds the C random generator from milliseconds since midnight, so starts at different times
    // give different sequences.
    std::srand(static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay()));
    gTablaConfiguracion = QStringLiteral("ta_configuracion");

    paso([] { gMostrarStockEnConsultas = bandera(dato(QStringLiteral("MostrarStockenConsultas"))); });
    paso([] { gTituloClientes = texto(dato(QStringLiteral("TituloClientes"))); });
    paso([] { gTituloProveedores = texto(dato(QStringLiteral("TituloProveedores"))); });
    // Outside any step, because it cannot fail. It relies on Carpeta ending in "/": "C:/prog/"
    // gives "C:/prog/QXDOCTareas.qxt".
    gArchivoDocTareas = Carpeta + QStringLiteral("QXDOCTareas.qxt");
    paso([] { gExigeClaveConsultaLike = bandera(dato(QStringLiteral("EXIGECLAVECONSULTALIKEARTICULOS"))); });
    paso([] { gUsaConsultaLike = bandera(dato(QStringLiteral("UsaConsultaLike"))); });

    paso([] { gCantidadDecimales = dato(QStringLiteral("CantidadDecimales")); });
    paso([] { gConfidencialidad = bandera(dato(QStringLiteral("SS_CONFIDENCIALIDAD"))); });
    // The sales programs override the general decimals only when their own setting's leading
    // number is above 0. "3" replaces it, while "0" or empty keeps the general text.
    paso([] {
        if (!esProgramaDeVentas()) return;
        const QString ventas = dato(QStringLiteral("CantidadDecimalesVentas"));
        if (DB_Dll::leadingNumber(ventas) > 0) gCantidadDecimales = ventas;
    });

    paso([] { gUsaMultiplesMonedas = bandera(dato(QStringLiteral("UsaMultilesMonedas"))); });
    paso([] { gUsaFacturaProforma = bandera(dato(QStringLiteral("UsaFacturaProforma"))); });
    paso([] { gUsaCCosto = bandera(dato(QStringLiteral("USACCOSTO"))); });
    paso([] { gUsaStockUdKg = bandera(dato(QStringLiteral("USA_STK_STOCK_UDKG"))); });

    // Must follow the proforma step and precede DatosEmpresa, which reads gUNegocio. A blank unit
    // from the row, not only a failed read, falls back to "   1".
    paso(leerUsuario);
    if (gUNegocio.isEmpty()) gUNegocio = kUnidadPorDefecto;

    paso([] { gUnidadM3 = texto(dato(QStringLiteral("UNIDADDEMEDIDA_M3"))); });
    paso([] { gUnidadBL = texto(dato(QStringLiteral("UNIDADDEMEDIDA_BL"))); });
    paso([] { gUnidadKG = texto(dato(QStringLiteral("UNIDADDEMEDIDA_KG"))); });
    paso([] { gPeriodo = entero(dato(QStringLiteral("PERIODO"))); });
    paso([] { gRazonSocialPorUneg = banderaRecortada(dato(QStringLiteral("RazonSocialPorUneg"))); });
    paso([] { gValidaCodigoBarra = banderaRecortada(dato(QStringLiteral("VALIDACODIGOBARRA"))); });
    // Set once the steps above have run, whether or not each succeeded. The colours and the
    // settings below are not yet loaded at this point.
    gConfiguracionCargada = true;

    paso([] { gColorFondo = color(dato(QStringLiteral("CFondo"))); });
    paso([] { gColorLetra = color(dato(QStringLiteral("CLetra"))); });
    // Only an exact 0 is replaced. A failed step keeps the background start-up set, and
    // gColorLetra gets no such fallback.
    if (gColorFondo == 0) gColorFondo = kCian;

    // Missing ModuloOrdenDeTrabajo means on (salvoNO), while a missing key in the next three means
    // off (cargadaYNoNO).
    paso([] { gModuloOrdenDeTrabajo = salvoNO(dato(QStringLiteral("ModuloOrdenDeTrabajo"))); });
    paso([] { gVModificaCPrecio = cargadaYNoNO(dato(QStringLiteral("V_ModificaCPrecio"))); });
    paso([] { gCModificaCPrecio = cargadaYNoNO(dato(QStringLiteral("C_ModificaCPrecio"))); });
    paso([] { gMaderera = cargadaYNoNO(dato(QStringLiteral("MADERERA"))); });
    paso([] { gMadTiras = texto(dato(QStringLiteral("MAD_TIRAS"))); });
    paso([] { gMadP2 = texto(dato(QStringLiteral("MAD_P2"))); });
    paso([] { gMadML = texto(dato(QStringLiteral("MAD_ML"))); });
    paso([] { gMadM2 = texto(dato(QStringLiteral("MAD_M2"))); });
    paso([] { gMadHojas = texto(dato(QStringLiteral("MAD_HOJAS"))); });
    paso([] { gMadMLP2 = texto(dato(QStringLiteral("MAD_ML_P2"))); });
    paso([] { gMadM2P2 = texto(dato(QStringLiteral("MAD_M2_P2"))); });
    paso([] { gMadMLM2 = texto(dato(QStringLiteral("MAD_ML_M2"))); });
    paso([] { gCuentaCtroDist = texto(dato(QStringLiteral("CuentaCtroDist"))); });
    paso([] { gMaxDto = importe(dato(QStringLiteral("MaxDto"))); });
    paso([] { gMaxDtoProforma = importe(dato(QStringLiteral("MaxDtoProforma"))); });
    paso([] { gPideClaveStockNeg = cargadaYNoNO(dato(QStringLiteral("PideClave_StockNeg"))); });
    paso([] { gPideClaveMarkUpBase = cargadaYNoNO(dato(QStringLiteral("PideClave_MarkUpBase"))); });
    paso([] { gPideClaveLimiteCredito = cargadaYNoNO(dato(QStringLiteral("PideClave_LimiteCredito"))); });
    paso([] { gBloqueoActivo = bandera(dato(QStringLiteral("SS_BloqueoActivo"))); });
    paso([] { gUtilizarFechaDia = bandera(dato(QStringLiteral("UTILIZARFECHADIA"))); });
    paso([] { gAsignaLoteIng = bandera(dato(QStringLiteral("AsignacionAutomaticaDeLoteING"))); });
    paso([] { gAsignaLoteIngOP = bandera(dato(QStringLiteral("AsignacionAutomaticaDeLoteINGOP"))); });
    // A missing or zero CONDIVAEMPRESA falls back to CONDIVA. An overflow keeps the earlier value,
    // which is non-zero, so CONDIVA is then not read.
    paso([] { gCondIvaEmpresa = entero(dato(QStringLiteral("CONDIVAEMPRESA"))); });
    if (gCondIvaEmpresa == 0) paso([] { gCondIvaEmpresa = entero(dato(QStringLiteral("CONDIVA"))); });

    // Called only for what it leaves in gCondIvaEmpresaTexto and gCondIvaEmpresa; the outputs are
    // discarded.
    paso([] {
        QString nombre, cuit, inicio, ingresos, condicion, puntoDeVenta, domicilio;
        DatosEmpresa(gUNegocio, nombre, cuit, inicio, ingresos, condicion, puntoDeVenta, domicilio);
    });
    // Parses the text DatosEmpresa left again. When that text is not a whole regional number, the
    // value from the two settings above stays.
    paso([] { gCondIvaEmpresa = enteroEstricto(gCondIvaEmpresaTexto); });
    // Negative values are kept; only 0 becomes 1.
    if (gCondIvaEmpresa == 0) gCondIvaEmpresa = 1;

    paso([] {
        gTopDefault = dato(QStringLiteral("Top_Default"));
        // A non-blank value is kept as stored, blanks included.
        if (trimBlanks(gTopDefault).isEmpty()) gTopDefault = QStringLiteral("1000");
    });
}

// A unit row with a CUIT supplies its name, CUIT and point of sale, plus per-unit setting keys. A
// row without a CUIT keeps only its point of sale. Empty outputs are then filled from the
// company's settings, and the condition always comes from CondicionIvaEmpresa because it is
// cleared here.
void DatosEmpresa(const QString& UNegocio, QString& Nombre, QString& Cuit, QString& InicioActividades,
                  QString& IngresosBrutos, QString& CondicionIva, QString& PuntoDeVenta, QString& Domicilio) {
    // Blank-only units such as "   " still pass this check and are looked up.
    if (!UNegocio.isEmpty()) {
        Recordset rs;
        if (gDB.ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"), Utiles().AlineaDerecha(UNegocio, 4),
                              QStringLiteral("codigo"), &rs, 8, QString(), true)) {
            Nombre = campoTexto(rs, QStringLiteral("razon_social"));
            Cuit = campoTexto(rs, QStringLiteral("Cuit"));
            // The VAT condition is the one CondicionIvaEmpresa gives, below.
            CondicionIva.clear();
            if (!Cuit.isEmpty()) {
                // The unit has fiscal data of its own, kept under keys ending in its code.
                const QString unidad = trimBlanks(UNegocio);
                InicioActividades = trimBlanks(dato(QStringLiteral("INICIO_ACTIVIDADES_UN_") + unidad));
                IngresosBrutos = trimBlanks(dato(QStringLiteral("INGRESOS_BRUTOS_UN_") + unidad));
                Domicilio = trimBlanks(dato(QStringLiteral("DOMICILIO_UN_") + unidad));
            } else {
                // Cleared so the company's values fill them below; PuntoDeVenta is still taken
                // from the unit's row.
                Nombre.clear();
                InicioActividades.clear();
                IngresosBrutos.clear();
                Domicilio.clear();
            }
            PuntoDeVenta = trimBlanks(campoTexto(rs, QStringLiteral("PDV")));
        }
        gDB.CierraRecordset(rs);
    }

    if (Nombre.isEmpty()) Nombre = dato(QStringLiteral("NOMBRE"));
    if (Cuit.isEmpty()) Cuit = dato(QStringLiteral("cuit"));
    if (CondicionIva.isEmpty()) CondicionIva = CondicionIvaEmpresa(UNegocio);
    if (InicioActividades.isEmpty())
        InicioActividades = trimBlanks(dato(QStringLiteral("INICIOACTIVIDADES")));
    if (IngresosBrutos.isEmpty()) IngresosBrutos = trimBlanks(dato(QStringLiteral("NROINGRESOSBRUTOS")));
    // Pieces are joined without trimming: "Calle 9", "150", "2", "B" gives "Calle 9 150  2 B", and
    // four empty pieces give four blanks, not an empty text.
    if (Domicilio.isEmpty())
        Domicilio = dato(QStringLiteral("CALLE")) + QLatin1Char(' ') + dato(QStringLiteral("NUMERO")) +
                    QStringLiteral("  ") + dato(QStringLiteral("PISO")) + QLatin1Char(' ') +
                    dato(QStringLiteral("Departamento"));

    // The text is stored before the number, so when parsing fails the text is updated and the
    // number is not.
    gCondIvaEmpresaTexto = CondicionIva;
    gCondIvaEmpresa = enteroEstricto(CondicionIva);
}

// Looks the unit's row up again. Its own condition is used only when the row has a non-blank Cuit
// and CONDICIONIVA_UN_ plus the trimmed unit is non-blank. Otherwise it returns CONDIVAEMPRESA,
// untrimmed.
QString CondicionIvaEmpresa(const QString& UNegocio) {
    const QString unidad = trimBlanks(UNegocio);
    if (!unidad.isEmpty()) {
        Recordset rs;
        bool propia = false;
        if (gDB.ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"), Utiles().AlineaDerecha(unidad, 4),
                              QStringLiteral("codigo"), &rs, 8, QString(), true))
            propia = !trimBlanks(campoTexto(rs, QStringLiteral("Cuit"))).isEmpty();
        gDB.CierraRecordset(rs);
        // A unit without a CUIT, or without a condition of its own, is the company for tax
        // purposes.
        if (propia) {
            const QString condicion = trimBlanks(dato(QStringLiteral("CONDICIONIVA_UN_") + unidad));
            if (!condicion.isEmpty()) return condicion;
        }
    }
    return dato(QStringLiteral("CONDIVAEMPRESA"));
}

// Exact comparison of the leading number: "5" and "7.0" are true, "5.5" and empty text (0) are
// false.
bool VendeSinIva(const QString& CondicionIva) {
    const double numero = DB_Dll::leadingNumber(CondicionIva);
    return numero == 5 || numero == 7;
}

// The general flag must be "SI". With only AGENTE_RETPERC_UN_2=SI stored, unit "   1" gets false,
// and with no such keys at all, true.
bool EsAgenteRetPerc() {
    if (!esSI(dato(QStringLiteral("AGENTEDERETENCION")))) return false;
    // With no per-unit key the company is agent for every unit.
    return agentePorUnidad(
        QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'AGENTE_RETPERC_UN_%' "
                       "AND VALOR='SI'"),
        QStringLiteral("AGENTE_RETPERC_UN_"), true);
}

bool EsAgenteRetGan() {
    // The per-unit keys count even when the general flag is off.
    const bool general = esSI(dato(QStringLiteral("AGENTEDERETENCIONGAN")));
    return agentePorUnidad(
        QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'AGENTE_RETGAN_UN_%' "
                       "AND VALOR='SI'"),
        QStringLiteral("AGENTE_RETGAN_UN_"), general);
}

} // namespace ModGlobal
