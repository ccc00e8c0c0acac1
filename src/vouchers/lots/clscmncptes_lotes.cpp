// The prompts that open the lot dialogs for a voucher line and hand their lists back. Every
// prompt works on a dialog of its own, so nothing of one prompt (a mode, an earlier list)
// reaches the next one, whatever way the first one ended.
#include "vouchers/engine/clscmncptes.h"

#include "vouchers/engine/grillas.h"
#include "vouchers/lots/cargalotesyseries.h"
#include "vouchers/lots/lecturas.h"
#include "vouchers/lots/loteyposicion.h"

#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/blanks.h"
#include "platform/grid/grid.h"
#include "platform/utiles.h"

using platform::trimBlanks;

namespace {

// Routine name that every prompt in this file hands to pasosTratamiento.
const QString kRutina = QStringLiteral("PideSerieLote");

// Runs the steps of a prompt; leaving after a failure keeps what was set so far.
template <typename F> void prompt(F&& pasos) {
    // Only PasoAbandonado is swallowed: when a step throws it, the steps after it never run and
    // the caller sees no error. Other exceptions reach the caller.
    const platform::Pasos paso = pasosTratamiento(ModGlobal::gDB, kRutina);
    try {
        pasos(paso);
    } catch (const platform::PasoAbandonado&) {
    }
}

// Closes every item with "|", e.g. {"L1","L2"} gives "|L1|L2|"; an empty list gives "" so no "||"
// is returned for a grid without matches.
QString lista(const QStringList& items) {
    if (items.isEmpty()) return QString();
    return QLatin1Char('|') + items.join(QLatin1Char('|')) + QLatin1Char('|');
}

} // namespace

void ClsCmnCptes::PideSerieLote(const QString& Articulo, double Cantidad, const QString& SerieAnt,
                                const QString& LoteAnt, QString& SerieNvo, QString& LoteNvo, bool Serie,
                                bool Lote, bool Talle) {
    // A zero quantity clears both results without opening the dialog; any other quantity, negative
    // included, goes on.
    if (Cantidad == 0) {
        SerieNvo.clear();
        LoteNvo.clear();
        return;
    }
    // The fields are set before CargaDatos because the header requires the caller to fill them
    // before it runs.
    CargaLotesySeries frm;
    prompt([&](const platform::Pasos& paso) {
        paso([&] {
            frm.Cantidad = Cantidad;
            frm.EsSerie = Serie;
            frm.EsLote = Lote;
            frm.EsTalle = Talle;
            frm.Articulo = Articulo;
            frm.SeriesAnteriores = SerieAnt;
            frm.LotesAnteriores = LoteAnt;
        });
        paso([&] { frm.CargaDatos(); });
        paso([&] { frm.lblArticulo = Articulo; });
        paso([&] { frm.mostrar(); });
        // Copied once mostrar returns, whether the operator accepted or cancelled; aceptado() is
        // not consulted here.
        paso([&] {
            SerieNvo = trimBlanks(frm.Series);
            LoteNvo = trimBlanks(frm.Lotes);
        });
    });
}

void ClsCmnCptes::PideSerieLote_Salidas(const platform::Grid& Grilla, const QString& Articulo,
                                        const QString& Descripcion, double& Cantidad,
                                        const QString& SeriesLoteAnt, const QString& CantidadANT,
                                        QString& SeriesLoteNvo, QString& CantidadesNvo, bool Lote, bool Serie,
                                        bool Talle, QString* Deposito, bool MostrarForm) {
    CargaLotesySeries frm;
    prompt([&](const platform::Pasos& paso) {
        // Deposito may be null: the default deposit is then still used for the dialog but not
        // written back.
        QString deposito = Deposito ? *Deposito : QString();
        paso([&] {
            if (!deposito.isEmpty()) return;
            deposito = ModGlobal::Cfg(QStringLiteral("DepositoDefault"));
            if (Deposito) *Deposito = deposito;
        });
        // Unlike PideSerieLote, a zero quantity leaves both result lists untouched; only the
        // default deposit has been filled in by then.
        if (Cantidad == 0) return;
        paso([&] {
            frm.Cantidad = Cantidad;
            frm.Articulo = Articulo;
            frm.EsConsultaDeSerieLote = true;
            frm.EsLote = Lote;
            frm.EsSerie = Serie;
            frm.EsTalle = Talle;
            // The deposit is trimmed and passed through AlineaDerecha with width 4 before the
            // dialog sees it.
            frm.Deposito = Utiles().AlineaDerecha(trimBlanks(deposito), 4);
            // In choice mode Lotes and Series carry the earlier choice in: the lot list and its
            // quantities.
            frm.Lotes = SeriesLoteAnt;
            frm.Series = CantidadANT;
        });
        paso([&] {
            // The line being edited is the grid's current row: its own earlier choice is shown as
            // chosen, not deducted as taken by another line.
            CuentaLotesEnGrilla(Grilla, Articulo, frm.LotesExistentes, frm.SeriesExistentes, Grilla.row());
        });
        paso([&] { frm.CargaDatos(); });
        paso([&] {
            frm.lblArticulo = Articulo + QStringLiteral(" - ") + Descripcion;
            frm.MostrarForm = MostrarForm;
        });
        paso([&] {
            // Without the form, acceptance runs directly on what CargaDatos proposed.
            if (MostrarForm)
                frm.mostrar();
            else
                frm.CmdAceptar_Click();
        });
        paso([&] {
            SeriesLoteNvo = frm.Lotes;
            CantidadesNvo = frm.Series;
            // Cantidad is written back because acceptance may have replaced the request with the
            // sum the operator agreed to.
            Cantidad = frm.Cantidad;
        });
    });
}

void ClsCmnCptes::CuentaLotesEnGrilla(const platform::Grid& Grilla, const QString& Articulo,
                                      QString& LotesEnGrid, QString& CantidadesEnGrid, int FilaExcluida) {
    LotesEnGrid.clear();
    CantidadesEnGrid.clear();
    QStringList lotes, cantidades;
    // Starts at row 1, so row 0 is never read; only rows whose article code matches, ignoring
    // case, contribute.
    for (int r = 1; r < Grilla.rows(); ++r) {
        if (r == FilaExcluida) continue;
        if (Grilla.textMatrix(r, ColArt::Codigo).compare(Articulo, Qt::CaseInsensitive) != 0) continue;
        // A bare lot (without "|") is one whole item; the two lists of a line pair item by item.
        QStringList l = lecturas::items(*this, Grilla.textMatrix(r, ColArt::NroLote));
        QStringList c = lecturas::items(*this, Grilla.textMatrix(r, ColArt::NroSerie));
        // Pads the shorter list with blanks so item i of one stays paired with item i of the
        // other; e.g. lots "|A|B|" with quantities "|3|" give A/3 and B/blank.
        while (c.size() < l.size())
            c << QString();
        while (l.size() < c.size())
            l << QString();
        lotes << l;
        cantidades << c;
    }
    LotesEnGrid = lista(lotes);
    CantidadesEnGrid = lista(cantidades);
}

void ClsCmnCptes::PidePosicionLote(const QString& Articulo, const QString& IdUnidad, double Cantidad,
                                   const QString& Deposito, const QString& PosicionAnt,
                                   const QString& LoteAnt, QString& PosicionNVO, QString& LoteNvo,
                                   bool Posicion, bool Lote) {
    if (Cantidad == 0) {
        PosicionNVO.clear();
        LoteNvo.clear();
        return;
    }
    LoteyPosicion frm;
    prompt([&](const platform::Pasos& paso) {
        paso([&] {
            frm.Cantidad1 = Cantidad;
            // Consultation mode is chosen whenever an earlier position or lot list exists.
            frm.EsConsultaDePosicionLote = !PosicionAnt.isEmpty() || !LoteAnt.isEmpty();
            frm.EsPosicion = Posicion;
            frm.EsLote = Lote;
            frm.IUNIDAD = IdUnidad;
            frm.Articulo = Articulo;
            frm.Deposito = Deposito;
            frm.PosicionesAnteriores = PosicionAnt;
            frm.LotesAnteriores = LoteAnt;
        });
        paso([&] { frm.CargaDatos(); });
        paso([&] { frm.lblArticulo = Articulo; });
        paso([&] { frm.mostrar(); });
        paso([&] {
            PosicionNVO = trimBlanks(frm.Posiciones);
            LoteNvo = trimBlanks(frm.Lotes);
        });
    });
}
