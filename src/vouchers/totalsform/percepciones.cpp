/*
 * Fills a province list from TA_ESTADOS, keeps one perception amount per province code in a row
 * list, and sums those amounts into pTotalPercepciones when accepted. Each combo item is the
 * description, 200 blanks and then the code, so the code is cut back out of the last four
 * characters and the description out of the first 200. Form_Load has to fill the combo before
 * imgAgregar_Click can find a selection. CmdAceptar_Click sets pAcepto and hides the dialog, while
 * CmdCancelar_Click hides it with pAcepto false.
 */
#include "vouchers/totalsform/percepciones.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/blanks.h"
#include "platform/db/recordset.h"
#include "platform/operator.h"
#include "platform/utiles.h"

using platform::Currency;
using platform::trimBlanks;

namespace {

constexpr int kAnchoDescripcion = 200;

// A code longer than four characters comes back cut to its last four. A shorter one comes back
// without the padding blanks, which trimming removes.
QString codigoDe(const QString& item) {
    return trimBlanks(item.right(4));
}
// A description shorter than 200 characters carries padding blanks that the trim removes; a longer
// one is cut at 200.
QString descripcionDe(const QString& item) {
    return trimBlanks(item.left(kAnchoDescripcion));
}

} // namespace

void DialogoPercepciones::Form_Load() {
    LlenarComboProvincias();
}

void DialogoPercepciones::LlenarComboProvincias() {
    // Each database step runs through the step runner. An abandoned step ends the whole fill
    // through the catch below, leaving whatever items were already added.
    const auto pasos = pasosAviso(QStringLiteral("LlenarComboProvincias()"));
    try {
        platform::db::Recordset rs;
        pasos([&] { CmbProvincias.Clear(); });
        pasos([&] {
            ModGlobal::gDB.AbrirRecordset(QStringLiteral("SELECT * FROM TA_ESTADOS ORDER BY DESCRIPCION"),
                                          rs);
        });
        // A closed recordset or an empty result leaves the combo cleared and empty.
        if (rs.State() == 0 || rs.Bof()) return;
        const Utiles u;
        for (; !rs.Eof(); rs.MoveNext())
            pasos([&] {
                CmbProvincias.AddItem(u.ValorCampo(rs.value(QStringLiteral("Descripcion"))).toString() +
                                      QString(kAnchoDescripcion, QLatin1Char(' ')) +
                                      u.ValorCampo(rs.value(QStringLiteral("Codigo"))).toString());
            });
    } catch (const platform::PasoAbandonado&) {
    }
}

bool DialogoPercepciones::imgAgregar_Click() {
    if (CmbProvincias.ListIndex() < 0) {
        platform::msgBox(
            QStringLiteral("Debe seleccionar una provincia, verifiquelo y vuelva a intentarlo!!!"),
            platform::mb::Critical, QStringLiteral("Aviso al operador!!!"));
        return false;
    }
    // The amount as the workstation writes numbers; what is no number is no amount.
    const auto importe = Currency::parse(trimBlanks(txtImporte.Text()));
    // An amount of zero is refused like an empty or non-numeric one.
    if (!importe || *importe == Currency()) {
        platform::msgBox(QStringLiteral("Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!"),
                         platform::mb::Critical, QStringLiteral("Aviso al operador!!!"));
        return false;
    }
    const QString item = CmbProvincias.Text();
    const QString codigo = codigoDe(item);
    // Searches column 0 for the province code, ignoring case, and stops at the first match.
    int fila = -1;
    for (int i = 0; i < LstPercepciones.Count() && fila < 0; ++i)
        if (trimBlanks(LstPercepciones.Filas()[i].value(0)).compare(codigo, Qt::CaseInsensitive) == 0)
            fila = i;
    // A new province gets a row holding only its code. For a new or existing row, the description
    // and the amount are then written, the amount as typed, untrimmed.
    if (fila < 0) fila = LstPercepciones.Agregar({codigo});
    LstPercepciones.Poner(fila, 1, descripcionDe(item));
    LstPercepciones.Poner(fila, 2, txtImporte.Text());
    // Clears the selection and the amount so the next entry starts empty.
    CmbProvincias.setListIndex(-1);
    txtImporte.setText(QString());
    return true;
}

void DialogoPercepciones::imgEliminar_Click() {
    if (LstPercepciones.Seleccionada() < 0) {
        platform::msgBox(QStringLiteral("Debe seleccionar un item para poder eliminarlo"),
                         platform::mb::Critical, QStringLiteral("Aviso al Operador!!!"));
        return;
    }
    // Removes the selected row only on Yes.
    if (platform::msgBox(QStringLiteral("Realmente desea eliminar el item seleccionado?"),
                         platform::mb::YesNo | platform::mb::Question, QString()) == platform::answer::Yes)
        LstPercepciones.Quitar(LstPercepciones.Seleccionada());
}

bool DialogoPercepciones::CmdAceptar_Click() {
    Currency total;
    try {
        // A row whose amount no longer parses counts as 0. Any platform::Error raised while
        // summing is reported as exceeding the maximum, and then neither the total nor pAcepto is
        // touched.
        for (const QStringList& fila : LstPercepciones.Filas())
            total += Currency::parse(trimBlanks(fila.value(2))).value_or(Currency());
    } catch (const platform::Error&) {
        platform::msgBox(QStringLiteral("La suma de las percepciones excede el importe máximo"),
                         platform::mb::Critical, QStringLiteral("Aviso al operador!!!"));
        return false;
    }
    pTotalPercepciones = total;
    pAcepto = true;
    Ocultar();
    return true;
}

void DialogoPercepciones::CmdCancelar_Click() {
    pAcepto = false;
    Ocultar();
}
