// The stock accounting entry of a voucher (and the cost of goods sold of a sale).
#include "clscmncptes.h"

#include "grillas.h"

#include "articulos/redondeo.h"

#include "vouchers/stock/acceso.h"
#include "vouchers/stock/ast.h"
#include "vouchers/stock/rangos.h"
#include "vouchers/stock/sentencias.h"
#include "vouchers/stock/stock.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"

#include "platform/clock.h"
#include "platform/grid/grid.h"
#include "platform/operator.h"
#include "platform/utiles.h"

#include "shell/globales.h"
#include "shell/modglobal.h"

#include <map>

using platform::Currency;
using namespace stockdb;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Trimmed, case-insensitive membership of the voucher type in the list.
bool esUno(const QString& TC, std::initializer_list<const char*> lista) {
    for (const char* v : lista)
        if (TC.trimmed().compare(QLatin1String(v), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The amount is always positive; lado alone carries the direction.
struct LineaAsiento {
    QString cuenta;
    int secuencia = 0;
    Currency importe;
    QString lado; // "D" or "H"
};

// The accounting account of each article, asked in groups so that a long voucher is one or a
// few queries.
std::map<QString, QString> cuentasDeArticulos(const QStringList& codigos) {
    // Example: 450 codes take three queries of 200, 200 and 50. Keys are upper case, and articles
    // without a cuentacontableC are left out of the map.
    std::map<QString, QString> cuentas;
    for (qsizetype i = 0; i < codigos.size(); i += 200) {
        QStringList condicion;
        for (const QString& c : codigos.mid(i, 200)) condicion << QStringLiteral(" idarticulo =") + texto(c);
        Recordset rs = consulta(QStringLiteral("select idarticulo, cuentacontableC from v_ma_articulos where (") +
                                condicion.join(QStringLiteral(" OR ")) +
                                QStringLiteral(") and not cuentacontableC is null"));
        for (; !rs.Eof(); rs.MoveNext())
            cuentas[campo(rs, QStringLiteral("idarticulo")).toUpper()] = campo(rs, QStringLiteral("cuentacontableC")).trimmed();
    }
    return cuentas;
}

} // namespace

// Builds into a local Sentencias and joins the written statements, each after a CRLF; on failure
// it returns an empty string and sets Fallo. It also returns an empty string when no entry is
// needed.
QString ClsCmnCptes::GeneraAsientoStock(platform::Grid& Grid, QString& eMotivoStock, QString& TC, QString& Suc,
                                        QString& Nro, QString& Letra, const QString& fecha, bool& EsDebito,
                                        qint16 TipoMov, qint32 SoloRegistro, qint16* Secuencia, bool* Fallo) {
    Sentencias sentencias;
    bool fallo = false;
    GeneraAsientoStock(sentencias, Grid, eMotivoStock, TC, Suc, Nro, Letra, fecha, EsDebito, TipoMov,
                       SoloRegistro, Secuencia, &fallo);
    if (Fallo) *Fallo = fallo;
    if (fallo) return QString();
    QString resultado;
    for (const QString& s : sentencias.escritas())
        resultado += kCrLf + s;
    return resultado;
}

void ClsCmnCptes::GeneraAsientoStock(Sentencias& Salida, platform::Grid& Grid, QString& eMotivoStock,
                                     QString& TC, QString& Suc, QString& Nro, QString& Letra,
                                     const QString& fecha, bool& EsDebito, qint16 TipoMov,
                                     qint32 SoloRegistro, qint16* Secuencia, bool* Fallo) {
    if (Fallo) *Fallo = false;
    // mAsientosXStock comes from the AsientosXStock setting read by the constructor.
    if (!mAsientosXStock) return;
    eMotivoStock.remove(QLatin1Char('\''));
    // Sales vouchers get a stock entry only as cost of goods sold (TipoMov 99); purchase invoices
    // and notes never get one here.
    if ((TipoMov != 99 && esUno(TC, {"FC", "TK", "FKFC", "FP", "NC", "NCP", "ND"})) ||
        esUno(TC, {"FCC", "FPC", "NCC", "LNCC", "NCCP", "NDC", "LNDC"}))
        return;

    // For the difference grid, the motive is kept as passed and the side is inverted.
    const bool esDif = Grid.name().compare(QLatin1String("MSFlexGridDif"), Qt::CaseInsensitive) == 0;
    int columna = ColArt::CostoUnitario;
    auto configurado = [&](const char* clave, bool debito) {
        if (esDif) {
            EsDebito = !debito;
        } else {
            eMotivoStock = ModGlobal::Cfg(QString::fromLatin1(clave));
            EsDebito = debito;
        }
    };
    const QString tcOrigen = TC;
    const QString cpteOrigen = Suc + Nro + Letra;
    switch (TipoMov) {
    case 1: configurado("MotivoStockRemito", true); break;
    case 2: configurado("MotivoStockComodato", true); break;
    case 3: configurado("MotivoStockTransferencias", true); break;
    case 4: configurado("MotivoStockTransferencias", false); break;
    case 5:
        columna = ColArt::PrecioSinIva;
        configurado("MotivoStockRecepcionOC", false);
        break;
    case 99:
        // Only these sale types get a cost-of-goods-sold entry; any other type returns with no
        // entry and no Fallo.
        if (esUno(TC, {"FC", "TK", "TKFC", "FP", "ND"}))
            EsDebito = true;
        else if (esUno(TC, {"NC", "NCFP"}))
            EsDebito = false;
        else
            return;
        break;
    default:
        if (esUno(TC, {"RMC"})) {
            columna = ColArt::PrecioSinIva;
            configurado("MotivoStockRecepcionOC", false);
        } else if (esUno(TC, {"IR", "AJP", "SI"})) {
            EsDebito = false;
        } else if (esUno(TC, {"VS", "AJN"})) {
            EsDebito = true;
        } else {
            // Stock that comes in credits the motive's account; stock that goes out debits it.
            const qint16 signo = ObtieneSignoComprobante(TC);
            if (signo == 0) {
                if (Fallo) *Fallo = true;
                return;
            }
            EsDebito = signo < 0;
        }
    }
    eMotivoStock = eMotivoStock.trimmed();

    // Each database step runs inside pasos; a step that is given up raises PasoAbandonado, which
    // the catch at the end turns into Fallo.
    try {
        auto pasos = pasosTratamiento(ModGlobal::gDB, QStringLiteral("GenerarAsientoStock"),
                                      platform::mb::RetryCancel | platform::mb::Critical);
        QString cuentaMotivo, detalle;
        bool sinCuentaCMV = false;
        pasos([&] {
            if (TipoMov == 99) {
                Recordset rs = consulta(
                    QStringLiteral("SELECT V_TA_MotivoVta.IdMotivoVta, V_TA_MotivoVta.Descripcion, "
                                   "V_TA_Input_Ventas.COSTO_MERCADERIA FROM V_TA_Input_Ventas INNER JOIN V_TA_MotivoVta ON "
                                   "V_TA_Input_Ventas.IdMotivoVta = V_TA_MotivoVta.IdMotivoVta WHERE "
                                   "V_TA_MotivoVta.IdMotivoVta = ") +
                    texto(alinea(eMotivoStock, 4)));
                // With no motive row, cuentaMotivo stays empty and the function returns with no
                // entry and no Fallo.
                if (rs.Bof()) return;
                cuentaMotivo = campo(rs, QStringLiteral("COSTO_MERCADERIA")).trimmed();
                detalle = campo(rs, QStringLiteral("Descripcion"));
                sinCuentaCMV = cuentaMotivo.isEmpty();
            } else {
                Recordset rs = consulta(QStringLiteral("SELECT CUENTACONTABLE, Descripcion FROM V_TA_MOTIVOSTOCK WHERE "
                                                       "IDMOTIVOSTOCK = ") +
                                        texto(alinea(eMotivoStock, 4)));
                if (rs.Bof()) return;
                cuentaMotivo = campo(rs, QStringLiteral("CuentaContable")).trimmed();
                detalle = campo(rs, QStringLiteral("Descripcion"));
            }
        });
        // A cost-of-goods-sold motive without a COSTO_MERCADERIA account only informs the
        // operator; Fallo stays false.
        if (sinCuentaCMV) {
            platform::msgBox(QStringLiteral("No se puede generar el asiento de Costo de mercaderia!.. no esta configurada "
                                            "la cuenta"),
                             platform::mb::OKOnly | platform::mb::Information, QStringLiteral("Aviso al Operador"));
            return;
        }
        if (cuentaMotivo.isEmpty()) return;

        bool existe = false;
        QString tipoReg;
        pasos([&] {
            QString asiento;
            // The check for an existing entry is made only for a whole voucher that is not cost of
            // goods sold.
            if (SoloRegistro == 0 && TipoMov != 99) existe = Stock::ExisteAsientoComprobante(TC, Suc, Nro, Letra, asiento);
        });
        if (existe) return;
        const QString tipoCpte = TipoMov == 99 ? QStringLiteral("CMV") : TC;
        tipoReg = ast::ObtieneTipoRegCont(tipoCpte);
        if (tipoReg.isEmpty()) {
            // Only a failure the operator was told of leaves it empty (no register is four blanks).
            if (Fallo) *Fallo = true;
            return;
        }

        // The articles with their amounts (the amount column times the quantity).
        QStringList codigos;
        std::map<QString, Currency> importes;
        pasos([&] {
            codigos.clear();
            importes.clear();
            const Utiles u;
            // Example: SoloRegistro 3 reads only row 3; SoloRegistro 0 reads rows 1 to rows-1,
            // skipping the header row 0.
            const int desde = SoloRegistro == 0 ? 1 : SoloRegistro;
            const int hasta = SoloRegistro == 0 ? Grid.rows() - 1 : SoloRegistro;
            for (int r = desde; r <= hasta; ++r) {
                const QString codigo = Grid.textMatrix(r, ColArt::Codigo).trimmed();
                if (codigo.isEmpty()) continue;
                const QString clave = alinea(codigo, 25);
                const Currency importe =
                    redondeo::importe(u.TextoAMoneda(Grid.textMatrix(r, columna)).toDouble() *
                                      u.TextoAMoneda(Grid.textMatrix(r, ColArt::Cantidad)).toDouble());
                // codigos keeps each article once, in the order of first appearance, while
                // importes adds up the amounts of repeated articles.
                if (!importes.count(clave.toUpper())) codigos << clave;
                importes[clave.toUpper()] += importe;
            }
        });
        if (codigos.isEmpty()) return;

        std::map<QString, Currency> porCuenta; // accounts in ascending order
        pasos([&] {
            porCuenta.clear();
            const auto cuentas = cuentasDeArticulos(codigos);
            // Articles without an account add to no account and so are left out of the total.
            for (const auto& [codigo, cuenta] : cuentas) porCuenta[cuenta] += importes[codigo];
        });

        // The motive line carries the total; each account the opposite side. An account whose
        // amount is negative goes on the motive's side, and so does the total's opposite when
        // it is negative, so the entry always balances.
        const QString ladoMotivo = EsDebito ? QStringLiteral("D") : QStringLiteral("H");
        const QString ladoCuentas = EsDebito ? QStringLiteral("H") : QStringLiteral("D");
        int secuencia = Secuencia ? *Secuencia : 1;
        Currency total;
        QList<LineaAsiento> lineas;
        const int secuenciaMotivo = secuencia;
        for (const auto& [cuenta, importe] : porCuenta) {
            ++secuencia;
            total += importe;
            if (importe == Currency()) continue;
            lineas << LineaAsiento{cuenta, secuencia, importe > Currency() ? importe : -importe,
                                   importe > Currency() ? ladoCuentas : ladoMotivo};
        }
        // A zero total writes no motive line, but the account lines remain.
        if (total != Currency())
            lineas.prepend(LineaAsiento{cuentaMotivo, secuenciaMotivo, total > Currency() ? total : -total,
                                        total > Currency() ? ladoMotivo : ladoCuentas});
        if (lineas.isEmpty()) return;

        // The voucher of the cost of goods sold takes its own number.
        if (TipoMov == 99) {
            QString suc, nro, letra;
            // The CMV number replaces TC, Suc, Nro and Letra, so the caller gets back the voucher
            // that was actually written.
            if (!Stock::ReservarNumeroComprobante(QStringLiteral("CMV"), suc, nro, letra)) {
                if (Fallo) *Fallo = true;
                return;
            }
            TC = QStringLiteral("CMV");
            Suc = suc;
            Nro = nro;
            Letra = letra;
        }
        const auto dia = stockdb::fecha(fecha);
        if (!dia) throw platform::Error(platform::err::TypeMismatch, QStringLiteral("No coinciden los tipos (fecha ") + fecha + QLatin1Char(')'));
        // A new entry number is reserved for a whole voucher, for its first row, or when there is
        // none yet; later single-row calls reuse mUltimoAsiento, so all their lines share one
        // entry.
        if (SoloRegistro <= 1 || mUltimoAsiento == 0)
            mUltimoAsiento =
                ast::ReservarNumeroAsiento(dia->month(), ModGlobal::gPeriodo, tipoReg, TC, Suc + Nro + Letra);
        if (mUltimoAsiento == 0) {
            if (Fallo) *Fallo = true;
            return;
        }

        const Valor fechaAsiento = Valor::fecha(fecha);
        const Valor grabado = Valor::fecha(DB_Dll::isoDateText(ModGlobal::AhoraAlMinuto()));
        const QString caja = ModGlobal::gCaja.trimmed();
        stockdb::Sentencias lineasAsiento;
        for (const LineaAsiento& l : lineas) {
            pasos([&] {
                // In single-row mode, an existing line with the same account and side has the
                // amount added to it instead of getting a second line.
                if (SoloRegistro != 0) {
                    // The voucher's line on this account and side, whatever width its type was
                    // stored in.
                    const QString linea = QStringLiteral(" WHERE ") + tipoIgual(QStringLiteral("TC"), TC) +
                                          QStringLiteral(" AND SUCURSAL = ") + texto(Suc) +
                                          QStringLiteral(" AND NUMERO = ") + texto(Nro) +
                                          QStringLiteral(" AND LETRA = ") + texto(Letra) +
                                          QStringLiteral(" AND CUENTA = ") + texto(l.cuenta) +
                                          QStringLiteral(" AND [DEBE-HABER] = ") + texto(l.lado);
                    Recordset rs =
                        consulta(QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock) ") + linea);
                    if (!rs.Bof()) {
                        lineasAsiento.texto(QStringLiteral("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + ") +
                                            numero(l.importe) + linea);
                        return;
                    }
                }
                Fila fila(QStringLiteral("INSERT INTO MV_ASIENTOS "));
                fila.agrega("Cuenta", Valor::texto(l.cuenta));
                fila.agrega("Secuencia", Valor::entero(l.secuencia));
                fila.agrega("Mes_Operativo", Valor::entero(dia->month()));
                fila.agrega("[Numero Asiento]", Valor::entero(mUltimoAsiento));
                fila.agrega("Fecha", fechaAsiento);
                fila.agrega("FechaSubDiario", fechaAsiento);
                fila.agrega("Detalle", Valor::texto(detalle));
                fila.agrega("TC", Valor::texto(tc4(TC)));
                fila.agrega("SUCURSAL", Valor::texto(Suc));
                fila.agrega("NUMERO", Valor::texto(Nro));
                fila.agrega("LETRA", Valor::texto(Letra));
                fila.agrega("PERIODO", Valor::entero(ModGlobal::gPeriodo));
                fila.agrega("Tipo_Reg", Valor::texto(tipoReg));
                fila.agrega("[DEBE-HABER]", Valor::texto(l.lado));
                fila.agrega("FechaHora_Grabacion", grabado);
                fila.agrega("USUARIO_LOGEADO", Valor::texto(ModGlobal::gUsuarioLogeado));
                fila.agrega("Importe", Valor::numero(l.importe));
                fila.agrega("Moneda", Valor::texto(QStringLiteral("   1")));
                fila.agrega("Cotizacion", Valor::entero(1));
                // Each line carries the absolute total and the motive account as the entry's
                // header.
                fila.agrega("CABImporte", Valor::numero(total > Currency() ? total : -total));
                fila.agrega("CABCuenta", Valor::texto(cuentaMotivo));
                fila.agrega("CABNombre", Valor::texto(eMotivoStock));
                // The text "Null" as business unit is written as an empty value.
                fila.agrega("Unegocio", ModGlobal::gUNegocio.trimmed().compare(QLatin1String("Null"),
                                                                               Qt::CaseInsensitive) == 0
                                            ? Valor()
                                            : Valor::texto(ModGlobal::gUNegocio));
                fila.agrega("IdCajas", caja.isEmpty() ? Valor() : Valor::texto(alinea(caja, 4)));
                if (TipoMov == 99) {
                    fila.agrega("TC_ORIGEN", Valor::texto(tc4(tcOrigen)));
                    fila.agrega("CPTE_ORIGEN", Valor::texto(cpteOrigen));
                }
                // Each line an INSERT of its own.
                lineasAsiento.fila(std::move(fila), false);
            });
        }
        // The lines reach Salida only after all of them are built, so a failure partway leaves
        // Salida unchanged.
        Salida.agrega(lineasAsiento);
        // Secuencia is returned as one past the last sequence used.
        if (Secuencia) *Secuencia = qint16(secuencia + 1);
    } catch (const platform::PasoAbandonado&) {
        if (Fallo) *Fallo = true;
        return;
    } catch (const YaAvisado&) {
        if (Fallo) *Fallo = true;
        return;
    }
}
