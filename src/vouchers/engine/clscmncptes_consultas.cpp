// Questions a voucher program asks about stored vouchers (the picker, real charges, derived
// vouchers) and the voucher action log.
#include "clscmncptes.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/clock.h"
#include "platform/db/dberrors.h"
#include "platform/db/recordset.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "platform/infosistema.h"
#include "platform/operator.h"
#include "platform/utiles.h"

#include <QMetaProperty>
#include <QObject>
#include <QPointer>

using platform::Currency;
using platform::db::Recordset;

namespace {

// Holds the picker factory for the process; RegistrarSelector replaces it, and while it is empty
// ConsultaComprobante fails with error 429 on its first touch of the form.
ClsCmnCptes::FabricaSelector& fabricaSelector() {
    static ClsCmnCptes::FabricaSelector fabrica;
    return fabrica;
}

// The picker outlives a call only when the operator left a failed call half-way.
QPointer<QObject>& selector() {
    // A QPointer, so it reads as null once the form object is destroyed and the next call then
    // builds a new one.
    static QPointer<QObject> form;
    return form;
}

QString quoted(const QString& text) {
    return DB_Dll::SQLValue(text, QStringLiteral("'"));
}

// Trims the type and right-aligns it in four characters, as the stored TC codes are kept.
QString codigoTC(const QString& TC) {
    return Utiles().AlineaDerecha(TC.trimmed(), 4);
}

[[noreturn]] void sinPropiedad(const char* name) {
    throw platform::Error(438, QStringLiteral("El objeto no admite esta propiedad o método (") +
                                   QLatin1String(name) + QLatin1Char(')'));
}

// The property must be declared on the form's meta-object; a missing one or a failed setProperty
// raises error 438, and a null form raises error 91.
void asigna(QObject* form, const char* name, const QVariant& value) {
    if (!form) throw platform::Error(91, QStringLiteral("Variable de objeto no establecida."));
    if (form->metaObject()->indexOfProperty(name) < 0 || !form->setProperty(name, value)) sinPropiedad(name);
}

QString lee(QObject* form, const char* name) {
    if (!form) throw platform::Error(91, QStringLiteral("Variable de objeto no establecida."));
    if (form->metaObject()->indexOfProperty(name) < 0) sinPropiedad(name);
    return form->property(name).toString();
}

// A recordset that AbrirRecordset could not open reaches the caller as the closed object it is.
void exigeAbierto(const Recordset& rs) {
    // State 0 means the recordset is closed, so a failed open throws here instead of being read as
    // "no rows".
    if (rs.State() == 0)
        throw platform::Error(
            platform::db::code::ObjectClosed,
            QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."));
}

} // namespace

// Only forms created afterwards use the new factory; a picker kept from an abandoned call is
// reused as it is.
void ClsCmnCptes::RegistrarSelector(FabricaSelector fabrica) {
    fabricaSelector() = std::move(fabrica);
}

// Fills ModGlobal::gCamposValores with one voucher action (shared global state, overwritten on
// every call) and builds an INSERT into V_MV_CPTEACCIONES from it. With GeneraSentencia the SQL is
// only handed back through SentenciaSQL, when given, and nothing runs; otherwise it is executed at
// once.
void ClsCmnCptes::ActualizaBuchon(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                                  bool lEsAlta, bool lEsModificacion, bool GeneraSentencia,
                                  QString* SentenciaSQL, const QString& NroAsiento, const QString& Cuenta,
                                  const QString& ProcesoLote) {
    Q_UNUSED(NroAsiento)
    const Utiles u;
    // A value that cannot be worked out is left empty; the row is still attempted.
    auto valor = [](auto&& compute) -> QString {
        // Only platform::Error is swallowed; any other exception still leaves the call.
        try {
            return compute();
        } catch (const platform::Error&) {
            return QString();
        }
    };
    const QString exe = valor([] { return platform::environment::executableName(); });
    // The complement goes into a number column: an empty one is the voucher without complement.
    const QString complemento = IdComplemento.trimmed().isEmpty() ? QStringLiteral("0") : IdComplemento;
    // Tipo_accion favours the add flag: both flags set still gives 'A', and neither gives 'B'.
    ModGlobal::gCamposValores = {
        {QStringLiteral("TC"), valor([&] { return quoted(codigoTC(TC)); })},
        {QStringLiteral("IdComprobante"), valor([&] { return quoted(SucNroLetra); })},
        {QStringLiteral("IdComplemento"), valor([&] { return quoted(complemento); })},
        {QStringLiteral("Tipo_accion"), lEsAlta           ? QStringLiteral("'A'")
                                        : lEsModificacion ? QStringLiteral("'M'")
                                                          : QStringLiteral("'B'")},
        {QStringLiteral("FECHAHORA"), valor([] { return DB_Dll::dateLiteral(ModGlobal::AhoraAlMinuto()); })},
        {QStringLiteral("Usuario"), valor([] { return quoted(ModGlobal::gUsuarioLogeado); })},
        {QStringLiteral("PC"), valor([] { return quoted(InfoSistema().NombrePC()); })},
        {QStringLiteral("SYSTEMUSER"), valor([&] { return quoted(exe); })},
        {QStringLiteral("Proceso"), valor([&] {
             // The executable name, a blank and the global extra parameter, fitted to 255
             // characters.
             return quoted(
                 u.AjustaLargo(exe.trimmed() + QLatin1Char(' ') + ModGlobal::gParametroAdicional, 255));
         })},
        {QStringLiteral("ProcesoLote"),
         valor([&] { return quoted(u.AjustaLargo(ProcesoLote.trimmed(), 25).trimmed()); })},
        {QStringLiteral("Cuenta"),
         valor([&] { return quoted(u.AjustaLargo(Cuenta.trimmed(), 15).trimmed()); })},
    };
    QString sql = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
    ModGlobal::ArmaInsert(sql, ModGlobal::gCamposValores, true);
    if (GeneraSentencia) {
        if (SentenciaSQL) *SentenciaSQL = sql;
        return;
    }
    // The affected-row count is read but never used.
    long affected = 0;
    ModGlobal::gDB.EjecutaConsultaSQL(sql, &affected);
}

// Drives the shared picker: sets TC and Filtro, clears NroComprobante, shows it modally, then
// reads the choice and the optional complement and supplier. If a step is abandoned the form is
// kept alive for the next call; on success it is destroyed.
void ClsCmnCptes::ConsultaComprobante(const QString& TC, QString& Respuesta, const QVariant& Filtro,
                                      QString* IdComplemento, QString* Proveedor) {
    const QString rutina = QStringLiteral("ConsultaComprobante");
    QPointer<QObject>& form = selector();
    // The form is created on its first touch, as a fresh one with empty public variables.
    auto picker = [&]() -> QObject* {
        if (!form) {
            if (!fabricaSelector())
                throw platform::Error(429, QStringLiteral("El componente ActiveX no puede crear el objeto."));
            form = fabricaSelector()();
        }
        return form;
    };
    const platform::Pasos paso = pasosTratamiento(ModGlobal::gDB, rutina);
    try {
        paso([&] { asigna(picker(), "TC", TC); });
        // A null filter is passed as an empty string.
        paso([&] { asigna(picker(), "Filtro", Filtro.isNull() ? QString() : Filtro.toString()); });
        // Cleared before showing, so Respuesta cannot pick up a number left in a form reused after
        // an abandoned call.
        paso([&] { asigna(picker(), "NroComprobante", QString()); });
        paso([&] { platform::showModal(picker()); });
        paso([&] { Respuesta = lee(picker(), "NroComprobante"); });
        if (IdComplemento) paso([&] { *IdComplemento = lee(picker(), "IdComplemento"); });
        if (Proveedor) paso([&] { *Proveedor = lee(picker(), "Proveedor"); });
    } catch (const platform::PasoAbandonado&) {
        // The form is deliberately not deleted here, so the next call finds it again.
        return;
    }
    delete form.data();
    form = nullptr;
}

// Sums SALDO of the applied charges of one account. Any abandoned step makes the result zero, and
// the recordset is closed on both paths.
Currency ClsCmnCptes::ImporteCargosReales(const QString& Cuenta) {
    const QString rutina = QStringLiteral("ImporteCargosReales@");
    const Utiles u;
    Recordset rs;
    Currency result;
    QString sql;
    const platform::Pasos paso = pasosTratamiento(ModGlobal::gDB, rutina);
    bool done = true;
    try {
        paso([&] {
            sql = QStringLiteral("SELECT SUM (SALDO) AS IMPORTE FROM V_MV_CargosAplicados WHERE CUENTA = ") +
                  quoted(Cuenta.trimmed());
        });
        paso([&] { ModGlobal::gDB.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true); });
        paso([&] { result = u.TextoAMoneda(u.ValorCampo(rs.Fields(QStringLiteral("Importe")).Value())); });
    } catch (const platform::PasoAbandonado&) {
        done = false;
    }
    ModGlobal::gDB.CierraRecordset(rs);
    return done ? result : Currency();
}

// Sets Cliente and Matricula on the given form, then shows it modally; a null form or missing
// property throws before it is shown.
void ClsCmnCptes::ControlDeCargosReales(QObject* FrmCtrlCargosReales, const QString& Cliente,
                                        const QString& Matricula) {
    asigna(FrmCtrlCargosReales, "Cliente", Cliente);
    asigna(FrmCtrlCargosReales, "Matricula", Matricula);
    platform::showModal(FrmCtrlCargosReales);
}

// True when at least one voucher names this one as its origin; annulled ones count only with
// TenerEnCuentaAnulados. The complement is compared untrimmed, while the number is trimmed.
bool ClsCmnCptes::EstaRelacionadoAOtroComprobante(const QString& TC, const QString& SucNroLetra,
                                                  const QString& Complemento, bool TenerEnCuentaAnulados) {
    QString sql = QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TCORIGEN = ") +
                  quoted(codigoTC(TC)) + QStringLiteral(" AND COMPROBANTEORIGEN = ") +
                  quoted(SucNroLetra.trimmed()) + QStringLiteral(" AND COMPLEMENTOORIGEN = ") +
                  quoted(Complemento) + QLatin1Char(' ');
    if (!TenerEnCuentaAnulados) sql += QStringLiteral(" AND ANULADA = 0");
    Recordset rs;
    ModGlobal::gDB.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    exigeAbierto(rs);
    const bool related = !rs.Bof();
    ModGlobal::gDB.CierraRecordset(rs);
    return related;
}

// Adds the Importe of every non-annulled voucher whose origin is this type and number, whatever
// its complement; no matches give zero.
Currency ClsCmnCptes::ObtieneImporteCptesAsociados(const QString& TC, const QString& SucNroLetra) {
    QString sql = QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TCORIGEN = ") +
                  quoted(codigoTC(TC)) + QStringLiteral(" AND COMPROBANTEORIGEN = ") +
                  quoted(SucNroLetra.trimmed()) + QStringLiteral(" AND ANULADA = 0");
    const Utiles u;
    Recordset rs;
    ModGlobal::gDB.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    exigeAbierto(rs);
    Currency total;
    // With no rows the loop is skipped and the zero total is returned.
    if (!rs.Bof()) {
        while (!rs.Eof()) {
            total += u.TextoAMoneda(u.ValorCampo(rs.Fields(QStringLiteral("Importe")).Value()));
            rs.MoveNext();
        }
    }
    ModGlobal::gDB.CierraRecordset(rs);
    return total;
}
