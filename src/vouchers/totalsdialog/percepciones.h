#pragma once

#include "vouchers/payments/controles.h"

#include "platform/currency.h"

#include <QString>
#include <QVariant>

namespace ModIIBBRetPercOnLine {
// A gross-income rate that, when not empty, replaces the perception table's rate.
extern QString gAlicuotaPercepcionIB;
} // namespace ModIIBBRetPercOnLine

namespace percepciones {
// The non-taxable minimum (MinimoNoImponible) of a V_Ta_Percepcion row whose rate is applied,
// for the totals dialog and the totals engine alike. A Null minimum is no minimum of 0: it
// raises error 380 naming the perception `codigo`, and nothing is charged on it.
platform::Currency minimoNoImponible(const QVariant& valor, const QString& codigo);
// The rate (Percepcion) of a V_Ta_Percepcion row where it is taken as a number: a Null rate is
// no rate of 0 either, it raises error 380 naming the perception.
double alicuota(const QVariant& valor, const QString& codigo);
} // namespace percepciones

// The perceptions-by-province dialog (FrmCargaPercepciones) as data and rules: the gross-income
// perception of a purchase, one amount per province, summed into pTotalPercepciones on
// Aceptar. Amounts are read in the workstation's regional form ("12,50" is 12.5); a text that
// is no number is refused like an empty one.
class DialogoPercepciones {
public:
    DialogoPercepciones() = default;
    virtual ~DialogoPercepciones() = default;
    DialogoPercepciones(const DialogoPercepciones&) = delete;
    DialogoPercepciones& operator=(const DialogoPercepciones&) = delete;

    bool pAcepto = false;
    platform::Currency pTotalPercepciones;

    ListaDesplegable CmbProvincias{QStringLiteral("CmbProvincias")};
    CajaTexto txtImporte{QStringLiteral("txtImporte")};
    ListaFilas LstPercepciones{QStringLiteral("LstPercepciones")}; // province, description, amount as typed

    void Form_Load();
    void LlenarComboProvincias();
    // Adds the selected province's amount, or replaces it. False when refused (the message was
    // shown).
    bool imgAgregar_Click();
    void imgEliminar_Click();
    // False when a row's amount cannot be summed (the message was shown).
    bool CmdAceptar_Click();
    void CmdCancelar_Click();

    virtual void Mostrar() {}
    virtual void Ocultar() {}
};
