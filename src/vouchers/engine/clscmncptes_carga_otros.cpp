// The loader's last phase: the stored voucher's other concepts into the other-concepts grid,
// with the account named at the start of each text.
#include "carga.h"

#include "grillas.h"

#include "data/modglobal.h"
#include "platform/regional.h"

using platform::trimBlanks;

namespace cptes {

namespace {

// The account whose code, or else whose optional code, is `codigo`; on a hit `codigo` becomes
// the account's code and `rs` holds its row.
bool existeCuenta(QString& codigo, platform::db::Recordset& rs) {
    const QString consulta = QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE ");
    abrir(consulta + QStringLiteral("Codigo =  ") + literal(codigo), rs);
    if (rs.Bof()) abrir(consulta + QStringLiteral("CodigoOpcional =  ") + literal(codigo), rs);
    if (rs.Bof()) return false;
    codigo = Utiles().ValorCampo(rs.value(QStringLiteral("Codigo"))).toString();
    return true;
}

} // namespace

void Carga::cargarOtros() {
    Recordset& rs = observ_;
    if (!a_.otros || rs.State() == 0 || rs.Bof()) return;
    platform::Grid& g = *a_.otros;
    using namespace ColOtros;
    const bool saltaTropa =
        corre(ClsCmnCptes::programas().ventasSoloRemitos) && igual(a_.TC, QStringLiteral("RM"));
    auto monto = [&](const char* nombre) {
        const QString valor = a_.ConvertirMoneda ? platform::formatNumber(numero(rs, nombre) * cotizacion())
                                                 : recortado(rs, nombre);
        return ModGlobal::FmtMoneda(valor, -1);
    };
    Recordset cuenta;
    bool primera = true;
    while (!rs.Eof()) {
        paso_([&] {
            if (!primera) g.setRows(g.rows() + 1);
            primera = false;
        });
        const int r = g.rows() - 1;
        if (!(saltaTropa && igual(recortado(rs, "NroViaje"), QStringLiteral("TROPA")))) {
            grillaEnCurso_ = &g;
            filaEnCurso_ = r;
            paso_([&] { g.setTextMatrix(r, Detalle, recortado(rs, "Observacion")); });
            paso_([&] {
                g.setTextMatrix(r, Importe, monto("Importe"));
                g.setTextMatrix(r, ImporteSinIva, monto("Importe_S_IVA"));
            });
            paso_([&] {
                const QString detalle = trimBlanks(g.textMatrix(r, Detalle));
                const qsizetype blanco = detalle.indexOf(QLatin1Char(' '));
                if (blanco < 1) return;
                // The first word with its blank, as the account lookup takes it.
                QString candidato = detalle.left(blanco + 1);
                if (!existeCuenta(candidato, cuenta)) return;
                const QVariant titulo = cuenta.value(QStringLiteral("Titulo"));
                if (!titulo.isNull() && !titulo.toBool()) g.setTextMatrix(r, Cuenta, trimBlanks(candidato));
            });
            filaEnCurso_ = -1;
        }
        paso_([&] { rs.MoveNext(); });
    }
    paso_([&] { g.setRows(g.rows() + 1); });
    if (cuenta.State() != 0) cuenta.Close();
}

} // namespace cptes
