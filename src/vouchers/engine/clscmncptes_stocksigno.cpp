// The sign of a voucher type, the production check spnl and the automatic lot.
#include "clscmncptes.h"

#include "vouchers/stock/acceso.h"
#include "vouchers/stock/stock.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"

#include "platform/operator.h"

#include <cmath>

using namespace stockdb;

namespace {

// True when TC equals any of the listed codes, case ignored; an empty list gives false.
bool esUno(const QString& TC, std::initializer_list<const char*> lista) {
    for (const char* v : lista)
        if (TC.compare(QLatin1String(v), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool igual(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// In the VAT book, NC and ENC are negative without reading the table. Any other code takes its
// sign from its row in V_TA_CPTE. A code with no row is told to the operator and gives 0, and so
// does a query left by the operator or already reported. A row that sets no sign gives 1.
qint16 ClsCmnCptes::ObtieneSignoComprobante(const QString& TC, bool LibroIVA) {
    if (LibroIVA && esUno(TC, {"NC", "ENC"})) return -1;
    qint16 signo = 0;
    try {
        auto pasos = pasosTratamiento(ModGlobal::gDB, QStringLiteral("ObtieneSignoComprobante%"),
                                      platform::mb::RetryCancel | platform::mb::Critical);
        bool existe = true;
        pasos([&] {
            // Bof on the freshly opened recordset means the code has no row, which is reported
            // after the step ends.
            Recordset rs = consulta(QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO=") + texto(tc4(TC)));
            if (rs.Bof()) {
                existe = false;
                return;
            }
            const QString es = campo(rs, QStringLiteral("ES"));
            // In the VAT book the sign comes from the code lists first, then from the stored
            // Signo, and only when Signo is null from the system and side: a "Ventas" type on side
            // "H" gives -1, and a "Compras" type on side "H" gives 1.
            if (LibroIVA) {
                if (esUno(TC, {"ND"}))
                    signo = DebitoProveedor ? -1 : 1;
                else if (esUno(TC, {"FCC", "NDC", "LNDC", "FC", "TK", "TKFC", "FP", "FPC"}))
                    signo = 1;
                else if (campoNulo(rs, QStringLiteral("Signo"))) {
                    const QString sistema = campo(rs, QStringLiteral("Sistema"));
                    const QString dh = campo(rs, QStringLiteral("DebeHaber"));
                    if (esUno(TC, {"NCC", "LNCC", "NCP", "NCCP"}))
                        signo = -1;
                    else if ((igual(sistema, "Ventas") && igual(dh, "H")) || (igual(sistema, "Compras") && igual(dh, "D")))
                        signo = -1;
                    else
                        signo = 1;
                } else {
                    // Signo is read as a number and rounded to the nearest integer, e.g. -1.0
                    // gives -1.
                    signo = qint16(std::nearbyint(campoNumero(rs, QStringLiteral("Signo"))));
                }
            } else if (igual(es, "E")) {
                signo = 1;
            } else if (igual(es, "S")) {
                signo = -1;
            } else if (esUno(TC, {"IR", "AJP", "FCC", "NDC", "LNDC", "FPC", "NC", "RMC"})) {
                signo = 1;
            } else if (esUno(TC, {"VS", "AJN", "FC", "ND", "FP", "NCC", "LNCC", "RM", "TR"})) {
                signo = -1;
            }
        });
        // existe can only be cleared inside the step, so this runs after the step has finished
        // without throwing.
        if (!existe) {
            platform::msgBox(QStringLiteral("El Tipo de Comprobante informado no existe en la tabla de comprobantes"),
                             platform::mb::OKOnly | platform::mb::Critical, QStringLiteral("Aviso al operador!!!"));
            return 0;
        }
    } catch (const platform::PasoAbandonado&) {
        return 0;
    } catch (const YaAvisado&) {
        return 0;
    }
    // A type that no rule matched counts as positive.
    return signo == 0 ? 1 : signo;
}

bool ClsCmnCptes::TieneSPNL(const QString& Tcp, const QString& IdCptep) {
    Recordset rs = consulta(QStringLiteral("Select * from v_mv_stock where tc = 'spnl' and ") +
                            tipoIgual(QStringLiteral("tc_origen"), Tcp) +
                            QStringLiteral(" and idcomprobante_origen = ") + texto(IdCptep));
    return !rs.Bof();
}

QString ClsCmnCptes::ObtieneLoteAutomatico() {
    return Stock::ReservarLoteAutomatico();
}
