#pragma once

#include "platform/currency.h"

#include <QString>
#include <QVariant>

#include <functional>

class QObject;

// The common voucher class shared by the suite's voucher programs. Its members live in one
// source file per concern (clscmncptes_<concern>.cpp); each adds its own block below.
class ClsCmnCptes {
public:
    // ---- look-ups, relations and the action log (clscmncptes_consultas.cpp)

    // Records one action on a voucher in V_MV_CPTEACCIONES: creation (`lEsAlta`), else a
    // modification (`lEsModificacion`), else a deletion. With `GeneraSentencia` the INSERT is
    // handed back in `SentenciaSQL` instead of run. Never reports a failure: the row is simply
    // not written. `NroAsiento` is accepted for the callers' sake; the log has no column for it.
    void ActualizaBuchon(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                         bool lEsAlta, bool lEsModificacion, bool GeneraSentencia = false,
                         QString* SentenciaSQL = nullptr, const QString& NroAsiento = QString(),
                         const QString& Cuenta = QString(), const QString& ProcesoLote = QString());

    // Lets the operator pick a voucher of type `TC` in the voucher picker, narrowed by the
    // caller's SQL condition `Filtro`; the chosen id goes to `Respuesta` (empty when none was
    // chosen), with its complement and supplier when asked for.
    void ConsultaComprobante(const QString& TC, QString& Respuesta, const QVariant& Filtro = QVariant(),
                             QString* IdComplemento = nullptr, QString* Proveedor = nullptr);
    // Balance of the real charges applied to an account; 0 when there are none.
    platform::Currency ImporteCargosReales(const QString& Cuenta);
    // Gives the caller's charges-control form its customer and `Matricula` (properties of
    // those names) and shows it modally. A form without them raises error 438.
    void ControlDeCargosReales(QObject* FrmCtrlCargosReales, const QString& Cliente,
                               const QString& Matricula = QString());
    // Whether a voucher names this one (type, id and complement) as its origin; cancelled
    // ones count only with `TenerEnCuentaAnulados`.
    bool EstaRelacionadoAOtroComprobante(const QString& TC, const QString& SucNroLetra,
                                         const QString& Complemento = QString(),
                                         bool TenerEnCuentaAnulados = false);
    // Sum of the amounts of the live vouchers that originate from this one.
    platform::Currency ObtieneImporteCptesAsociados(const QString& TC, const QString& SucNroLetra);

    // The voucher picker is a form of the query forms library, which sits above this one: that
    // library (or the program) registers how to create it. The picker exposes the text
    // properties TC, Filtro, NroComprobante, IdComplemento and Proveedor.
    using FabricaSelector = std::function<QObject*()>;
    static void RegistrarSelector(FabricaSelector fabrica);
};
