// Perceptions in the totals dialog: the rows of V_Ta_Percepcion as the dialog and the engine read
// them, the recalculation of the VAT and gross-income perceptions, and the perceptions-by-province
// dialog of a purchase.
#include "vouchers/totalsdialog/percepciones.h"

#include "articulos/redondeo.h"
#include "vouchers/totalsdialog/totalesdialogo.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/blanks.h"
#include "platform/db/recordset.h"
#include "platform/operator.h"
#include "platform/utiles.h"

using platform::Currency;
using platform::trimBlanks;

namespace ModIIBBRetPercOnLine {
// Recalculates the VAT and gross-income perceptions of a sale's totals and then rebuilds the
// total, and runs the dialog where a purchase's perceptions are entered by province. The dialog
// fills its province list from TA_ESTADOS, keeps one list row per province code and returns the
// sum in pTotalPercepciones with pAcepto. RecalculaPercepcion reads the rows of V_Ta_Percepcion
// for the voucher's two perception ids and finishes through mostrarTotal. This global gross-income
// rate text, when non-empty, overrides the table's rate.
QString gAlicuotaPercepcionIB;
} // namespace ModIIBBRetPercOnLine

namespace {

// Each combo item is the description, then this many spaces, then the code. The two helpers below
// cut the item back into its parts.
constexpr int kAnchoDescripcion = 200;

// For example, "Cordoba" followed by 200 spaces and "0003" gives the code "0003" and the
// description "Cordoba". Only the last four characters are read as the code.
QString codigoDe(const QString& item) {
    return trimBlanks(item.right(4));
}
QString descripcionDe(const QString& item) {
    return trimBlanks(item.left(kAnchoDescripcion));
}

} // namespace

void DialogoPercepciones::Form_Load() {
    LlenarComboProvincias();
}

// Each database and list step runs through pasos. A PasoAbandonado from any step ends the fill
// silently and keeps the items added so far.
void DialogoPercepciones::LlenarComboProvincias() {
    const auto pasos = pasosAviso(QStringLiteral("LlenarComboProvincias()"));
    try {
        platform::db::Recordset rs;
        pasos([&] { CmbProvincias.Clear(); });
        pasos([&] {
            ModGlobal::gDB.AbrirRecordset(QStringLiteral("SELECT * FROM TA_ESTADOS ORDER BY DESCRIPCION"),
                                          rs);
        });
        // No open recordset or no rows leaves the combo empty.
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

// Adds or updates one province's perception and returns true only when a row was written. A
// province already listed, matched by code without regard to case, has its amount replaced instead
// of getting a second row.
bool DialogoPercepciones::imgAgregar_Click() {
    if (CmbProvincias.ListIndex() < 0) {
        platform::msgBox(
            QStringLiteral("Debe seleccionar una provincia, verifiquelo y vuelva a intentarlo!!!"),
            platform::mb::Critical, QStringLiteral("Aviso al operador!!!"));
        return false;
    }
    // The amount as the workstation writes numbers; what is no number is no amount.
    const auto importe = Currency::parse(trimBlanks(txtImporte.Text()));
    // A text that does not parse, or an amount of zero, is refused.
    if (!importe || *importe == Currency()) {
        platform::msgBox(QStringLiteral("Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!"),
                         platform::mb::Critical, QStringLiteral("Aviso al operador!!!"));
        return false;
    }
    const QString item = CmbProvincias.Text();
    const QString codigo = codigoDe(item);
    int fila = -1;
    for (int i = 0; i < LstPercepciones.Count() && fila < 0; ++i)
        if (trimBlanks(LstPercepciones.Filas()[i].value(0)).compare(codigo, Qt::CaseInsensitive) == 0)
            fila = i;
    if (fila < 0) fila = LstPercepciones.Agregar({codigo});
    LstPercepciones.Poner(fila, 1, descripcionDe(item));
    // The amount is stored as typed. CmdAceptar parses it again when summing.
    LstPercepciones.Poner(fila, 2, txtImporte.Text());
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
    if (platform::msgBox(QStringLiteral("Realmente desea eliminar el item seleccionado?"),
                         platform::mb::YesNo | platform::mb::Question, QString()) == platform::answer::Yes)
        LstPercepciones.Quitar(LstPercepciones.Seleccionada());
}

bool DialogoPercepciones::CmdAceptar_Click() {
    Currency total;
    try {
        // Rows whose amount does not parse add nothing. A platform::Error raised while summing
        // refuses the acceptance and leaves the dialog open.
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

// ---- the totals dialog's recalculation

namespace percepciones {

// A Null minimum raises error 380 naming the perception code. Any other value is converted to an
// amount.
Currency minimoNoImponible(const QVariant& valor, const QString& codigo) {
    if (valor.isNull())
        throw platform::Error(380, QStringLiteral("La percepción \"") + trimBlanks(codigo) +
                                       QStringLiteral("\" no tiene cargado su mínimo no imponible."));
    return Utiles().TextoAMoneda(Utiles().ValorCampo(valor));
}

// Same rule for the rate: Null raises error 380, and any other value is read as a number.
double alicuota(const QVariant& valor, const QString& codigo) {
    if (valor.isNull())
        throw platform::Error(380, QStringLiteral("La percepción \"") + trimBlanks(codigo) +
                                       QStringLiteral("\" no tiene cargada su alícuota."));
    return Utiles().TextoADoble(Utiles().ValorCampo(valor));
}

} // namespace percepciones

// Without a discount the figures are left alone unless the caller forces a recalculation.
// Purchases and vouchers with neither perception id return before any change.
void TotalesDialogo::RecalculaPercepcion(bool ForzarRecalcular) {
    if (ImporteCampo(QStringLiteral("PorcentDescuento")) == Currency() && !ForzarRecalcular) return;
    if (pEsProveedores) return;
    // A perception belongs to the voucher by its code, whatever amount it came to before: one
    // that a discount brought under its minimum comes back when the discount goes.
    const QString idIva = trimBlanks(pIdPercepIVA);
    const QString idIb = trimBlanks(pIdPercepIB);
    if (idIva.isEmpty() && idIb.isEmpty()) return;
    const Utiles u;
    const Currency neto = ImporteCampo(QStringLiteral("NetoGravado"));
    // The base includes internal taxes and ITC, while the minimum is compared against the net
    // taxed amount alone.
    const Currency base =
        neto + ImporteCampo(QStringLiteral("ImpuestoInt")) + ImporteCampo(QStringLiteral("ITC"));
    const auto abs = [](Currency c) { return c < Currency() ? -c : c; };
    // The id is right-aligned to four characters for the lookup, and the lambda returns whether a
    // row came back.
    const auto fila = [&](const QString& id, platform::db::Recordset& rs) {
        ModGlobal::gDB.AbrirRecordset(
            QStringLiteral("Select * from V_Ta_Percepcion  with(nolock)  where IdPercepcion = ") +
                DB_Dll::SQLValue(u.AlineaDerecha(id, 4), QStringLiteral("'")),
            rs);
        return rs.State() != 0 && !rs.Bof();
    };
    if (!idIva.isEmpty()) {
        platform::db::Recordset rs;
        Currency percepcion, minimo;
        if (fila(idIva, rs)) {
            const double tasa = u.TextoADoble(u.ValorCampo(rs.value(QStringLiteral("Percepcion"))));
            // A missing row or a rate of zero or less leaves the perception at zero.
            if (tasa > 0) {
                minimo =
                    percepciones::minimoNoImponible(rs.value(QStringLiteral("MinimoNoImponible")), idIva);
                percepcion = redondeo::porcentaje(base, tasa);
            }
        }
        // For example, with a net of 1000 and a minimum of 1500, the perception is zeroed.
        // Negative nets compare by their absolute value.
        if (abs(neto) <= abs(minimo)) percepcion = Currency();
        // Shown as every figure of the total is: to the configured decimals.
        pPercepcionIVA = redondeo::mostrado(percepcion);
        mostrar(QStringLiteral("PercepIVA"), pPercepcionIVA);
        ModGlobal::gDB.CierraRecordset(rs);
    }
    if (!idIb.isEmpty()) {
        platform::db::Recordset rs;
        Currency percepcion, minimo;
        if (fila(idIb, rs)) {
            const QString alicuota = ModIIBBRetPercOnLine::gAlicuotaPercepcionIB;
            // The table's rate is taken as an amount: a Null one is an error, not a rate of 0.
            const Currency tasa =
                !alicuota.isEmpty()
                    ? u.TextoAMoneda(alicuota)
                    : redondeo::importe(percepciones::alicuota(rs.value(QStringLiteral("Percepcion")), idIb));
            // The gross-income perception is computed only for a rate above zero, whether it came
            // from the global text or from the table.
            if (tasa > Currency()) {
                minimo = percepciones::minimoNoImponible(rs.value(QStringLiteral("MinimoNoImponible")), idIb);
                percepcion = redondeo::iva(base, tasa.toDouble());
            }
        }
        if (abs(neto) <= minimo) percepcion = Currency();
        pPercepcionIBrutos = redondeo::mostrado(percepcion);
        mostrar(QStringLiteral("PercepIb"), pPercepcionIBrutos);
        ModGlobal::gDB.CierraRecordset(rs);
    }
    mostrarTotal();
}

// Sums the ten displayed figures into pTotal, shows it, copies its text to the debits box and lets
// the payment proposal follow the new total.
void TotalesDialogo::mostrarTotal() {
    // The total is the sum of the figures as shown. No tolerance against an earlier total:
    // that one may be another voucher's.
    pTotal = Currency();
    for (const char* c : {"NetoGravado", "NetoNoGravado", "ImporteIVA", "ImpIVARec", "ImpIVA2", "ImpIVA3",
                          "ImpuestoInt", "ITC", "PercepIVA", "PercepIb"})
        pTotal += ImporteCampo(QLatin1String(c));
    mostrar(QStringLiteral("TOTAL"), pTotal, true);
    // The payment side collects the total shown.
    TxtTot_Debitos.setText(redondeo::texto(pTotal));
    PropuestaSigueAlTotal();
}
