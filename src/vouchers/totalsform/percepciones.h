#pragma once

#include "vouchers/payments/controles.h"

#include "platform/currency.h"

#include <QString>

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
