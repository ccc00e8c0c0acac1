#pragma once

#include "shell/mascaras.h"

#include "platform/currency.h"

#include <QString>
#include <QtGlobal>

// The global module's behaviour settings and company data, loaded once per session. Globals of
// the same module that the data access keeps (gCantidadDecimales, gConfidencialidad,
// gUtilizarFechaDia, gTablaConfiguracion) are in data/modglobal.h; the focus colours in
// shell/modglobal.h. The default lookup definitions file that start-up writes: mascaras.h.
namespace ModGlobal {

// ---- settings of group "DATOS"; several are kept for the suite's other programs only
extern bool gMostrarStockEnConsultas;
extern QString gTituloClientes;
extern QString gTituloProveedores;
extern bool gExigeClaveConsultaLike;
extern bool gUsaConsultaLike;
extern bool gUsaMultiplesMonedas;
extern bool gUsaFacturaProforma; // also narrowed by the user's "verproforma"
extern bool gUsaCCosto;
extern bool gUsaStockUdKg;
extern QString gUnidadM3;
extern QString gUnidadBL;
extern QString gUnidadKG;
extern qint16 gPeriodo;
extern bool gRazonSocialPorUneg;
extern bool gValidaCodigoBarra;
extern bool gModuloOrdenDeTrabajo;
extern bool gVModificaCPrecio;
extern bool gCModificaCPrecio;
extern bool gMaderera;
extern QString gMadTiras;
extern QString gMadP2;
extern QString gMadML;
extern QString gMadM2;
extern QString gMadHojas;
extern QString gMadMLP2;
extern QString gMadM2P2;
extern QString gMadMLM2;
extern QString gCuentaCtroDist;
extern platform::Currency gMaxDto;
extern platform::Currency gMaxDtoProforma;
extern bool gPideClaveStockNeg;
extern bool gPideClaveMarkUpBase;
extern bool gPideClaveLimiteCredito;
extern bool gBloqueoActivo;
extern bool gAsignaLoteIng;
extern bool gAsignaLoteIngOP;
extern QString gTopDefault;

// ---- set by the load besides the settings
extern QString gArchivoDocTareas; // program folder + "QXDOCTareas.qxt"
// The user's business unit as stored in TA_USUARIOS; "   1" when the user has none.
extern QString gUNegocio;
extern QString gClasePUsa; // TA_USUARIOS.clasepusa without ","
extern bool gConfiguracionCargada;
// The company's VAT condition, as text and as a number (1 when nothing else says).
extern QString gCondIvaEmpresaTexto;
extern qint16 gCondIvaEmpresa;

// Loads the settings, the user's business unit and options, and the company data. Called once
// by start-up with the program folder (trailing "/"), after the main connection is open and
// gUsuarioLogeado holds the application user. Never stops: a step that fails is skipped and
// the global concerned keeps its value.
void CargarConfiguracion(const QString& Carpeta);

// The fiscal data of a business unit (any alignment), or of the company when the unit has none
// of its own. Outputs not filled keep what the caller passed. Sets gCondIvaEmpresaTexto and
// gCondIvaEmpresa. Errors reach the caller.
void DatosEmpresa(const QString& UNegocio, QString& Nombre, QString& Cuit, QString& InicioActividades,
                  QString& IngresosBrutos, QString& CondicionIva, QString& PuntoDeVenta, QString& Domicilio);

// The company's VAT condition for the vouchers of business unit `UNegocio` (any alignment):
// the unit's own (setting "CONDICIONIVA_UN_" and the unit) when the unit has a CUIT of its own
// and that setting holds a condition, else the company's (setting "CONDIVAEMPRESA"). The one
// source of the condition for the totals dialog, the totals engine and the company data.
// Errors reach the caller.
QString CondicionIvaEmpresa(const QString& UNegocio);
// The conditions 5 and 7 sell without VAT (and buy with it).
bool VendeSinIva(const QString& CondicionIva);

// Whether the company withholds and perceives taxes, and withholds income tax, for the
// current business unit. They read the configuration table on every call; errors reach the
// caller.
bool EsAgenteRetPerc();
bool EsAgenteRetGan();

} // namespace ModGlobal
