// The perceptions of a sales voucher (VAT and gross income, by the company's agent status and
// the perception table), and their even share over the voucher's lines.
#include "vouchers/totals/clstotales.h"

#include "articulos/redondeo.h"

#include "corrida.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "shell/globales.h"
#include "vouchers/engine/grillas.h"
#include "vouchers/totalsdialog/totalesdialogo.h"

#include "platform/db/recordset.h"
#include "platform/grid/grid.h"
#include "platform/utiles.h"

using platform::Currency;

namespace {

// A row of V_Ta_Percepcion. A Null rate reads as 0 where nothing is charged on it; where the rate
// is taken (tasaTomada) and where the minimum is read (minimoAplicado), a Null one ends the run.
struct FilaPercepcion {
    bool hay = false;
    QString codigo;
    double tasa = 0;
    QVariant tasaLeida;
    QVariant minimo;
    bool excluida = false; // CIVA_Excluir3 "1": no VAT perception from this row

    double tasaTomada() const { return percepciones::alicuota(tasaLeida, codigo); }
    Currency minimoAplicado() const { return percepciones::minimoNoImponible(minimo, codigo); }
};

FilaPercepcion leerPercepcion(const QString& codigo) {
    const Utiles u;
    platform::db::Recordset rs;
    // Rows that do not open have been told by the database class: the run ends.
    abrirEnPaso(QStringLiteral("Select * from V_Ta_Percepcion  with(nolock)  where IdPercepcion = ") +
                    DB_Dll::SQLValue(u.AlineaDerecha(codigo.trimmed(), 4)),
                rs);
    FilaPercepcion f;
    f.codigo = codigo;
    if (!rs.Bof()) {
        f.hay = true;
        f.tasaLeida = rs.value(QStringLiteral("Percepcion"));
        f.tasa = u.TextoADoble(u.ValorCampo(f.tasaLeida));
        f.minimo = rs.value(QStringLiteral("MinimoNoImponible"));
        f.excluida = u.ValorCampo(rs.value(QStringLiteral("CIVA_Excluir3"))).toString().trimmed() ==
                     QLatin1String("1");
    }
    ModGlobal::gDB.CierraRecordset(rs);
    return f;
}

// A point of sale as "0000" formats it: digits padded to four, any other text as it is.
QString puntoDeVenta(const QString& texto) {
    const QString t = texto.trimmed();
    bool numerico = !t.isEmpty();
    for (QChar ch : t)
        numerico = numerico && ch.isDigit();
    return numerico ? t.rightJustified(4, QLatin1Char('0')) : t;
}

// A perception of the run once the table has been read.
struct Percepcion {
    bool aplicada = false; // its rate was applied (the net taxed is above the minimum)
    double tasa = 0;
    bool incluida = false;      // the final price includes it
    bool sobreImpuestos = true; // its base holds the internal taxes and the fuel tax
    Currency manual;            // the lines typed as this perception
};

} // namespace

void clsTotales::pasadaPercepciones(Corrida& c) {
    int conTasa = 0;
    for (const Corrida::Tasa& t : c.tasas)
        conTasa += t.alicuota > 0 ? 1 : 0;
    const bool unaTasa = conTasa < 2;
    mTotal = c.iva + c.ivaRecargo + c.netoGravado + c.netoNoGravado + c.impuestoInterno + c.itc;
    if (mEsProveedores) return;

    const Currency impuestos = c.impuestoInterno + c.itc;
    const Currency base = c.netoGravado + impuestos - c.recargoTarjeta;
    const Currency netoAbs = c.netoGravado < Currency() ? -c.netoGravado : c.netoGravado;
    // Both perceptions are collected as perception agent.
    std::optional<bool> agente;
    auto esAgente = [&agente] {
        if (!agente) agente = ModGlobal::EsAgenteRetPerc();
        return *agente;
    };

    Percepcion iva;
    iva.manual = c.percepcionIVA;
    if (!c.idPercIVA.trimmed().isEmpty() && esAgente()) {
        const FilaPercepcion f = leerPercepcion(c.idPercIVA);
        Currency minimo;
        const bool aplica = f.hay && f.tasa > 0 && !f.excluida;
        if (aplica) {
            minimo = f.minimoAplicado();
            c.percepcionIVA += redondeo::porcentaje(base, f.tasa);
        }
        if (netoAbs <= (minimo < Currency() ? -minimo : minimo)) {
            c.percepcionIVA = Currency();
        } else if (f.hay && !f.excluida && f.tasaTomada() > 0) {
            // Past the minimum the row's rate is taken: a Null one ends the run here.
            iva.aplicada = true;
            iva.tasa = f.tasa;
            mPorcentajeRetIVA = redondeo::importe(f.tasa);
            iva.incluida = mPreciosFinales && unaTasa;
        }
    }

    Percepcion ib;
    ib.manual = c.percepcionIB;
    if (!c.idPercIB.trimmed().isEmpty() && esAgente()) {
        const FilaPercepcion f = leerPercepcion(c.idPercIB);
        double tasa = f.tasa;
        const QString otra = ModIIBBRetPercOnLine::gAlicuotaPercepcionIB.trimmed();
        if (f.hay && !otra.isEmpty()) {
            const auto t = totales::leerTasa(otra);
            if (!t)
                totales::invalido(
                    QStringLiteral("La alícuota de percepción de Ingresos Brutos no es un número: ") + otra);
            tasa = *t;
        } else if (f.hay) {
            tasa = f.tasaTomada();
        }
        Currency minimo;
        const bool aplica = f.hay && tasa > 0;
        if (aplica) {
            minimo = f.minimoAplicado();
            c.percepcionIB += redondeo::iva(base, tasa);
        }
        // The net counts by its size, as in the dialog: a credit note is perceived (negative)
        // like the sale it reverses; the minimum counts as stored.
        if (netoAbs <= minimo) {
            c.percepcionIB = Currency();
        } else if (aplica) {
            ib.aplicada = true;
            ib.tasa = tasa;
            mPorcentajeRetIB = redondeo::importe(tasa);
            if ((mPreciosFinales || mPreciosFinalesPerc) && unaTasa) {
                // Registered for gross income at this point of sale: the perception is on the
                // whole base, and added to final prices for perceptions; elsewhere on the net.
                const bool registrado =
                    puntoDeVenta(c.sucursal)
                        .compare(puntoDeVenta(ModGlobal::Cfg(QStringLiteral("PuntoVentaRentas"))),
                                 Qt::CaseInsensitive) == 0;
                ib.incluida = !registrado || !mPreciosFinalesPerc;
                ib.sobreImpuestos = registrado;
            }
        }
    }

    // Final prices: the total already holds the VAT and the perceptions it includes, so the net
    // is worked back from it, and every perception applied is taken again on that net.
    if (iva.incluida || ib.incluida) {
        const double general = c.tasas[0].alicuota > 0 ? c.tasas[0].alicuota : gAlicIVA;
        double sobreTodo = 0, sobreNeto = 0;
        for (const Percepcion* p : {&iva, &ib})
            if (p->incluida) (p->sobreImpuestos ? sobreTodo : sobreNeto) += p->tasa;
        const Currency gravado = redondeo::importe((mTotal - c.netoNoGravado - c.ivaRecargo).toDouble() -
                                                   impuestos.toDouble() * (1 + sobreTodo / 100));
        const Currency neto =
            redondeo::importe(gravado.toDouble() / (1 + general / 100 + sobreTodo / 100 + sobreNeto / 100));
        // The partial and the articles net were summed from the lines' own nets.
        const Currency cambio = neto - (c.tareasSec.gravado + c.articulosSec.gravado + c.otrosSec.gravado);
        c.netoGravado = neto;
        c.parcial += cambio;
        c.articulosSec.neto += cambio;
        c.tasas[0].neto = neto;
        c.iva = redondeo::importe(neto.toDouble() * (1 + general / 100)) - neto;
        c.tasas[0].iva = c.iva;
        auto baseDe = [&](const Percepcion& p) {
            if (!p.incluida) return neto + impuestos - c.recargoTarjeta;
            return p.sobreImpuestos ? neto + impuestos : neto;
        };
        // The lines typed as a perception stay unless the final price includes it.
        if (iva.aplicada)
            c.percepcionIVA =
                (iva.incluida ? Currency() : iva.manual) + redondeo::porcentaje(baseDe(iva), iva.tasa);
        if (ib.aplicada)
            c.percepcionIB = (ib.incluida ? Currency() : ib.manual) + redondeo::iva(baseDe(ib), ib.tasa);
    }

    c.percepcionIB = redondeo::redondear(c.percepcionIB);
    c.percepcionIVA = redondeo::redondear(c.percepcionIVA);
}

Currency clsTotales::ImporteProporcionalPercep(platform::Grid* MSFlexGrid1, platform::Grid* MSFlexGrid2,
                                               platform::Grid* MSFlexGrid3, QList<Currency>* Partes) const {
    if (Partes) Partes->clear();
    const Currency suma =
        mPercepcionIVA + mPercepcionOTRAS + mPercepcionIBrutos + mPercepcionGanancias + mRetencionGanancias;
    if (suma == Currency()) return {};
    const Utiles u;
    int lineas = 0;
    auto contar = [&](const platform::Grid* g, int col) {
        if (!g) return;
        for (int f = 1; f < g->rows(); ++f)
            if (u.TextoAMoneda(g->textMatrix(f, col)) > Currency()) ++lineas;
    };
    contar(MSFlexGrid1, ColTareas::Total);
    contar(MSFlexGrid2, ColArt::Total);
    contar(MSFlexGrid3, ColOtros::Importe);
    if (lineas == 0) return {};
    // Shares in units of the configured decimals, adding up to the whole.
    if (Partes) *Partes = platform::reparteIgual(suma, lineas, redondeo::unidadMostrada());
    return redondeo::importe(suma.toDouble() / lineas);
}
