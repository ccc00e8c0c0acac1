// The article price lookup of the pricing: source row, offers, currency, VAT, purchase
// discounts and surcharges, voucher surcharge.
#include "articulos/precios.h"

#include "articulos/redondeo.h"

#include "articulos/buscaarticulo.h"
#include "articulos/cotizacion.h"
#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/clock.h"
#include "platform/db/dberrors.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/fechahora.h"
#include "platform/grid/grid.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"
#include "shell/dll_display.h"
#include "shell/globales.h"

#include <QDateTime>

#include <cmath>
#include <optional>

using platform::Currency;
using platform::db::Recordset;

namespace {

// Name of the routine that the lookup's step runner is built with.
const QString kRutina = QStringLiteral("ImporteLista");
const QString kErrorDeCarga = QStringLiteral("Error de Carga!!!");
const QString kAviso = QStringLiteral("Aviso al operador");

// Grid columns of the articles grid that the lookup reads or writes.
constexpr int kColDescuentoLinea = 13;
// Three purchase discount percentages, read from the current grid row and applied one after
// another.
constexpr int kColDescuentosCompra = 49; // 49 to 51
// Nine consecutive columns, written in the order Dto4, Dto5, Dto6, Dto7, Dto8, Dto9, Rec1, Rec2,
// Rec3.
constexpr int kColDtoYRecargos = 52;     // 52 to 60: Dto4 to Dto9, Rec1 to Rec3
// Both offer quantity columns are written from the list row whenever a grid is given, whether or
// not an offer applies.
constexpr int kColCantidadOf2 = 103;
constexpr int kColCantidadOf3 = 104;

QVariant campo(Recordset& fila, const QString& nombre) {
    return Utiles().ValorCampo(fila.value(nombre));
}

// A flag column (bit, number or text).
bool verdadero(const QVariant& v) {
    return ModGlobal::LogicoGuardado(v, ModGlobal::OtroTexto::Falso);
}

// A date column or a date text; nothing for Null, blanks or what is no date.
std::optional<QDateTime> fechaDe(const QVariant& v) {
    // Null gives nothing before any type is looked at, so a Null date column never reaches the
    // text parse.
    if (v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        const QDateTime d = platform::fechaHoraDe(v);
        return d.isValid() ? std::optional<QDateTime>(d) : std::nullopt;
    }
    // Any other type is taken as text, and the parser decides whether it is a date.
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return std::nullopt;
    return platform::parseDateTime(t);
}

// Gives the server's date when it is valid, else the local clock. Used for the default voucher
// date and for the purchase discount validity check.
QDateTime ahoraEnServidor() {
    const QDateTime ahora = ModGlobal::FechaServidor();
    return ahora.isValid() ? ahora : platform::clock::now();
}

// Class 0 reads COSTO; class n reads PRECIOn, so 3 gives "PRECIO3". The offer classes 9 and 10
// give PRECIO9 and PRECIO10.
QString columnaPrecio(qint16 clase) {
    return clase == 0 ? QStringLiteral("COSTO") : QStringLiteral("PRECIO") + QString::number(clase);
}

double redondeado(double x) {
    return std::fabs(x) < 9.0e18 ? std::nearbyint(x) : 0;
}

// The rate of a currency on a day. A lookup that failed is no rate: a query that did not open
// has been told and the lookup leaves; any other failure goes to the step's routine.
Currency cotizacionDe(const QString& moneda, const QString& fecha) {
    QString codigo = moneda;
    QString dia = fecha;
    Cotizaciones::FalloCotizacion fallo;
    const Currency tasa = ModGlobal::ObtieneCotizacion(codigo, dia, &fallo);
    // PasoAbandonado is not handled by the step runner. ImporteLista catches it, stops the whole
    // lookup with the price reached so far, and marks it failed.
    if (fallo.informado)
        throw platform::PasoAbandonado{platform::Error(platform::db::code::ObjectClosed,
                                                       QStringLiteral("No se pudo leer la cotización."))};
    // Rethrown inside the step, so the step runner offers Retry or Ignore for it.
    if (fallo.error) throw *fallo.error;
    return tasa;
}

} // namespace

// State shared by ImporteLista and its helpers across the steps of one lookup. The helpers read
// the row through fila and leave the offer and VAT decisions here.
struct PreciosArticulos::Consulta {
    // The lookup's steps: Retry runs a failing step again, Ignore goes on with the next one,
    // anything else leaves with the price worked out so far.
    platform::Pasos paso = pasosAvisoEnTransaccion(kRutina);
    Recordset rs;              // the row this lookup opened
    // Points at the caller's RsArt23 when one is given, otherwise at rs. The fallback to the
    // article master re-points it at rs.
    Recordset* fila = nullptr; // the row priced: rs or the caller's
    bool hayFila = false;
    // VAT rate in percent. It stays 0 unless the caller passes a nonzero TasaIVA.
    double alic = 0;
    bool exento = false;
    // Units per pack that dividirOferta divides the prices by. A value of 0 or 1 leaves them as
    // they are.
    qint64 divisor = 0;
    // Set together with divisor by a quantity offer. dividirOferta acts only when both are set.
    bool oferta = false;
};

// Price of an article for price class ClasePR, from a price list when IdLista is given, else from
// the article master. The offer helpers may raise ClasePR to the offer class, 9 or 10. Results go
// through the optional pointers, and falloImporteLista_ tells whether a step failed or the lookup
// was abandoned.
Currency PreciosArticulos::ImporteLista(const QString& IdLista, qint16& ClasePR, QString& CodArticulo,
                                        bool* TieneIVA, Currency* PrecioConIVA, const QString& TipoLista,
                                        double TasaIVA, QString* FechaCPte, double PorcRecargo,
                                        const QString& MonedaCpte, QString* CodArtPro, Currency* Precio_Lista,
                                        bool esproveedores, platform::Grid* MsFlexGrid, bool SinMensajeError,
                                        double CantidadOferta, Recordset* RsArt23) {
    bool tieneIvaPropio = false;
    Currency precioConIvaPropio;
    QString fechaPropia;
    QString codArtProPropio;
    Currency precioListaPropio;
    // Each missing output pointer is bound to a local, so the body can write every output without
    // checking for null.
    bool& tieneIva = TieneIVA ? *TieneIVA : tieneIvaPropio;
    Currency& precioConIva = PrecioConIVA ? *PrecioConIVA : precioConIvaPropio;
    QString& fecha = FechaCPte ? *FechaCPte : fechaPropia;
    QString& codArtPro = CodArtPro ? *CodArtPro : codArtProPropio;
    Currency& precioLista = Precio_Lista ? *Precio_Lista : precioListaPropio;

    const Utiles u;
    Currency precio;
    Consulta c;
    // Reset on each call, so the flag only ever describes the latest lookup.
    falloImporteLista_ = false;
    try {
        // A blank date is filled with the server's now and, when FechaCPte is given, handed back
        // to the caller.
        if (fecha.trimmed().isEmpty()) fecha = platform::formatDateTime(ahoraEnServidor());
        // A blank code returns 0 with no message and without marking a failure.
        if (CodArticulo.trimmed().isEmpty()) return Currency();
        codArtPro.clear();
        // A TasaIVA of 0 means no rate was given, so alic stays 0.
        if (TasaIVA != 0) c.alic = TasaIVA;
        // The caller may only ask for classes 0 to 8. Classes 9 and 10 come only from list offers.
        if (ClasePR < 0 || ClasePR > 8) {
            platform::msgBox(
                QStringLiteral(
                    "La Clase de Precio informada no es válida!!! (Debe ser de 1 a 8) y 0 para el costo"),
                platform::mb::Critical, kErrorDeCarga);
            return Currency();
        }

        // With a list, the row is the VT_MA_PRECIOS_ARTICULOS row matching the article, list and
        // list type. Without one, it is the article master row, taken from RsArt23 or found
        // through BuscaArticulo.
        const bool conLista = !IdLista.trimmed().isEmpty();
        if (!conLista) {
            c.paso([&] {
                if (RsArt23) {
                    c.fila = RsArt23;
                } else {
                    // Only the row matters; the finder's other results are not used.
                    bool codigoPrimero = false;
                    QString descripcion, unidad, lote;
                    double cantidad = 0;
                    Currency precioArt;
                    qint16 aviso = 0;
                    c.fila = &c.rs;
                    ModGlobal::BuscaArticulo(CodArticulo, c.rs, true, codigoPrimero, descripcion, QString(),
                                             unidad, QString(), cantidad, precioArt, lote, QString(), aviso);
                }
                c.hayFila = !sinFilas(*c.fila);
            });
            // May replace the asked class with the master's offer class before the price column is
            // chosen.
            if (c.hayFila) ofertaMaestro(c, ClasePR);
        } else {
            c.paso([&] {
                c.fila = &c.rs;
                // The code and the list id are passed through AlineaDerecha with widths 25 and 4
                // before being quoted.
                ModGlobal::gDB.AbrirRecordset(
                    QStringLiteral(
                        "SELECT * FROM VT_MA_PRECIOS_ARTICULOS  with(nolock)  WHERE IDARTICULO = ") +
                        DB_Dll::SQLValue(u.AlineaDerecha(CodArticulo.trimmed(), 25)) +
                        QStringLiteral(" AND IDLISTA = ") + DB_Dll::SQLValue(u.AlineaDerecha(IdLista, 4)) +
                        QStringLiteral(" AND TIPOLISTA = ") + DB_Dll::SQLValue(TipoLista),
                    c.rs, nullptr, platform::db::cursor::ForwardOnly, platform::db::lock::ReadOnly);
                c.hayFila = !sinFilas(c.rs);
            });
            if (c.hayFila) {
                c.paso([&] { codArtPro = campo(*c.fila, QStringLiteral("IDARTICULOPROVEEDOR")).toString(); });
                // Runs before columnaPrecio, so an offer class it sets decides which price column
                // is read.
                ofertasLista(c, ClasePR, fecha, MsFlexGrid, CantidadOferta);
            }
        }
        // Worked out after the offer helpers, so ClasePR 9 reads PRECIO9.
        const QString columna = columnaPrecio(ClasePR);

        if (c.hayFila) {
            Recordset& fila = *c.fila;
            QString moneda;
            c.paso([&] {
                moneda =
                    campo(fila, conLista ? QStringLiteral("IdMoneda") : QStringLiteral("Moneda")).toString();
                // A stored currency of "0" is treated as currency "1".
                if (moneda.trimmed() == QLatin1String("0")) moneda = QStringLiteral("1");
            });
            c.paso([&] { c.exento = verdadero(fila.value(QStringLiteral("Exento"))); });
            c.paso([&] { precio = u.TextoAMoneda(campo(fila, columna)); });

            if (ModGlobal::gUsaMultiplesMonedas)
                c.paso([&] {
                    // A voucher in a foreign currency keeps the price in its own.
                    if (DB_Dll::leadingNumber(MonedaCpte) > 1) return;
                    // The comparison is trimmed and case-insensitive. A price already in the
                    // voucher's currency is not converted.
                    if (moneda.trimmed().compare(MonedaCpte.trimmed(), Qt::CaseInsensitive) == 0) return;
                    const Currency cotizacion = cotizacionDe(moneda, fecha);
                    // A rate of zero or less leaves the price in its own currency.
                    if (cotizacion > Currency()) precio = producto(precio, cotizacion);
                });

            // With final prices configured, the row's Impuestos amount is taken off before VAT is
            // handled.
            if (mPreciosFinales)
                c.paso([&] { precio -= u.TextoAMoneda(campo(fila, QStringLiteral("Impuestos"))); });

            c.paso([&] {
                // List rows split out VAT only when ConIva is set and the class is not the cost. A
                // row without ConIva leaves tieneIva and precioConIva as the caller passed them.
                if (conLista) {
                    if (verdadero(fila.value(QStringLiteral("ConIva"))) && ClasePR != 0) {
                        if (!c.exento) {
                            precioConIva = precio;
                            precio = ImporteSinAlicIva(precio, c.alic);
                            tieneIva = true;
                        } else {
                            tieneIva = false;
                            precioConIva = Currency();
                        }
                    }
                    return;
                }
                // Master prices include VAT for class 2 when mClase2ConIVA is set. Outside the
                // purchases program they also include it under mMaestroArticuloConIVA, except for
                // a supplier return.
                const bool incluyeIva =
                    (ClasePR == 2 && mClase2ConIVA) ||
                    (!esProgramaCompras() && mMaestroArticuloConIVA && !gDevolucionProveedor);
                if (!incluyeIva || c.exento) {
                    tieneIva = false;
                    precioConIva = Currency();
                } else if (ClasePR > 0) {
                    precioConIva = precio;
                    precio = ImporteSinAlicIva(precio, c.alic);
                    tieneIva = true;
                }
            });
        } else {
            // The article is not in the source: its price comes from elsewhere or is 0, and it
            // counts as not exempt.
            c.exento = false;
            // Without a list there is nothing to fall back on: the call returns 0 without marking
            // a failure.
            if (!conLista) {
                platform::msgBox(QStringLiteral("El Artículo informado no existe!!!"), platform::mb::Critical,
                                 kErrorDeCarga);
                return Currency();
            }
            // When purchases may only use list prices, a supplier price missing from the list is
            // 0. SinMensajeError only silences the question.
            if (esproveedores && mCompraSoloLoDeLista) {
                precio = Currency();
                if (!SinMensajeError)
                    platform::msgBox(
                        QStringLiteral("El Artículo informado no existe en la lista de precios especificada"),
                        platform::mb::Question, kAviso);
            } else {
                // Falls back to the article master row. From here c.fila points at that row, so
                // the purchase discounts below read it.
                c.paso([&] {
                    c.fila = &c.rs;
                    ModGlobal::gDB.AbrirRecordset(
                        QStringLiteral("SELECT * FROM V_MA_ARTICULOS  with(nolock)  WHERE IDARTICULO = ") +
                            DB_Dll::SQLValue(u.AlineaDerecha(CodArticulo.trimmed(), 25)),
                        c.rs, nullptr, platform::db::cursor::ForwardOnly, platform::db::lock::ReadOnly);
                    c.hayFila = !sinFilas(c.rs);
                });
                // With no master row either, the price stays 0 and the later steps run on 0.
                if (!c.hayFila) {
                    platform::msgBox(QStringLiteral("El Artículo informado no existe!!!"),
                                     platform::mb::Critical, kErrorDeCarga);
                } else if (SinMensajeError) {
                    precio = Currency();
                } else {
                    gDisplay().CartelCerrar();
                    platform::msgBox(QStringLiteral("El Artículo informado no existe en la lista de precios "
                                                    "especificada, se tomaran los precios de la lista base"),
                                     platform::mb::Question, kAviso);
                    c.paso([&] {
                        // Unlike the main flow, this fallback price is rounded to the shown
                        // decimals through FmtMoneda. Its VAT outputs are never set.
                        precio = u.TextoAMoneda(
                            ModGlobal::FmtMoneda(platform::standardText(campo(c.rs, columna)), -1, false));
                    });
                    if (ModGlobal::gUsaMultiplesMonedas)
                        c.paso([&] {
                            const QString moneda = campo(c.rs, QStringLiteral("Moneda")).toString();
                            // Converts only a master currency numbered above 1, and only for a
                            // voucher in currency 1 or below. It never compares the two codes.
                            if (DB_Dll::leadingNumber(moneda) <= 1 || DB_Dll::leadingNumber(MonedaCpte) > 1)
                                return;
                            // As in the main flow: without a rate the price stays as it is.
                            const Currency cotizacion = cotizacionDe(moneda, fecha);
                            if (cotizacion > Currency()) precio = producto(precio, cotizacion);
                        });
                }
            }
        }

        // Supplier prices of 0 skip the discounts. A false return, in gross list mode, ends the
        // lookup right there, before the surcharge, the offer division and the VAT-inclusive
        // price.
        if (esproveedores && precio != Currency())
            if (!descuentosCompra(c, precio, precioLista, MsFlexGrid)) return precio;

        if (PorcRecargo > 0)
            c.paso([&] {
                // The surcharge is applied to both the net and the VAT-inclusive price, so the two
                // stay consistent.
                precio += ImportePorcentajeDto(precio, PorcRecargo);
                precioConIva += ImportePorcentajeDto(precioConIva, PorcRecargo);
            });

        // Runs after the surcharge, so a pack price is surcharged whole and then split into a unit
        // price.
        c.paso([&] { dividirOferta(c, precio, precioConIva); });

        // Suppliers get a VAT-inclusive price worked out from the net when none was set and the
        // article is not exempt.
        if (esproveedores && precioConIva == Currency() && !c.exento)
            c.paso([&] { precioConIva = ImporteConIva(precio, c.alic); });
    } catch (const platform::PasoAbandonado&) {
        falloImporteLista_ = true;
    }
    // A step that failed and was not retried successfully also marks the lookup as failed, even
    // though the price is still returned.
    if (c.paso.ultimoError()) falloImporteLista_ = true;
    return precio;
}

void PreciosArticulos::ofertaMaestro(Consulta& c, qint16& ClasePR) const {
    // The cost is what the article costs: an offer replaces a sale price only.
    if (esProgramaDeArticulos() || mClasePrecioOferta == 0 || ClasePR == 0) return;
    c.paso([&] {
        // The offer class is taken only when its column holds a positive price, so an empty offer
        // price never replaces the asked one.
        if (Utiles().TextoAMoneda(campo(*c.fila, columnaPrecio(mClasePrecioOferta))) > Currency())
            ClasePR = mClasePrecioOferta;
    });
}

void PreciosArticulos::ofertasLista(Consulta& c, qint16& ClasePR, const QString& FechaCPte,
                                    platform::Grid* grid, double CantidadOferta) const {
    const Utiles u;
    Recordset& fila = *c.fila;

    // The list's offer period; without an offer class the class asked stays.
    c.paso([&] {
        // A period needs a start. A missing end leaves the offer open, and both bounds are
        // inclusive. Example: start 1 March, no end, voucher on 1 March gives the offer class.
        if (mClasePrecioOferta == 0) return;
        const auto desde = fechaDe(fila.value(QStringLiteral("fhofertadesde")));
        if (!desde) return;
        const auto dia = platform::parseDateTime(FechaCPte.trimmed());
        if (!dia) return;
        const auto hasta = fechaDe(fila.value(QStringLiteral("fhofertahasta")));
        if (*dia >= *desde && (!hasta || *dia <= *hasta)) ClasePR = mClasePrecioOferta;
    });

    // Writes to the grid's current row, which the caller must have positioned on the article's
    // line.
    if (grid)
        c.paso([&] {
            grid->setTextMatrix(grid->row(), kColCantidadOf2,
                                platform::standardText(campo(fila, QStringLiteral("cantidadof2"))));
            grid->setTextMatrix(grid->row(), kColCantidadOf3,
                                platform::standardText(campo(fila, QStringLiteral("cantidadof3"))));
        });

    // Written as a negation so that NaN also skips the quantity offers.
    if (!(CantidadOferta > 0)) return;
    c.paso([&] {
        const double of2 = u.TextoAMoneda(campo(fila, QStringLiteral("cantidadof2"))).toDouble();
        const double of3 = u.TextoAMoneda(campo(fila, QStringLiteral("cantidadof3"))).toDouble();
        if (mOfertaCantidadPrecioUnitario) {
            // The second tier is checked after the first, so when both thresholds are reached,
            // class 10 wins. Example: of2 6, of3 12, quantity 12 gives class 10. Divisor 1 means
            // the price is not divided.
            if (of2 > 0 && of2 <= CantidadOferta) {
                c.divisor = 1;
                ClasePR = 9;
                c.oferta = true;
            }
            if (of3 > 0 && of3 <= CantidadOferta) {
                c.divisor = 1;
                ClasePR = 10;
                c.oferta = true;
            }
        } else if (mOfertaPorDescuento) {
            // The offer reaches the line only as its discount percentage.
            if (of2 > 0 && of2 <= CantidadOferta && grid)
                grid->setTextMatrix(grid->row(), kColDescuentoLinea,
                                    u.TextoAMoneda(campo(fila, QStringLiteral("precio9"))).toString());
            // When both tiers are reached, precio10 overwrites precio9. ClasePR is left as it is.
            if (of3 > 0 && of3 <= CantidadOferta && grid)
                grid->setTextMatrix(grid->row(), kColDescuentoLinea,
                                    u.TextoAMoneda(campo(fila, QStringLiteral("precio10"))).toString());
        } else {
            // Packs: the quantity must be a whole number of packs. A pack that rounds to no
            // unit, or a quantity that rounds to none, is no offer.
            const auto cantidad = qint64(redondeado(CantidadOferta));
            const auto pack2 = qint64(redondeado(of2));
            const auto pack3 = qint64(redondeado(of3));
            // Example: quantity 12 with packs 6 and 4 first gives class 9 with divisor 6, then
            // class 10 with divisor 4. Quantity 10 with pack 4 leaves 2 over, so there is no
            // offer.
            if (cantidad > 0 && pack2 > 0 && cantidad % pack2 == 0) {
                c.divisor = pack2;
                ClasePR = 9;
                c.oferta = true;
            }
            if (cantidad > 0 && pack3 > 0 && cantidad % pack3 == 0) {
                c.divisor = pack3;
                ClasePR = 10;
                c.oferta = true;
            }
        }
    });
}

// Turns a pack price into a unit price. Example: 120 with divisor 6 gives 20. Each quotient is
// rounded back to an amount.
void PreciosArticulos::dividirOferta(const Consulta& c, Currency& precio, Currency& precioConIva) const {
    if (c.divisor <= 1 || !c.oferta) return;
    precio = redondeo::importe(precio.toDouble() / double(c.divisor));
    precioConIva = redondeo::importe(precioConIva.toDouble() / double(c.divisor));
}

// Always records the undiscounted price as the list price first. It returns false only in gross
// list mode, where no discount is taken.
bool PreciosArticulos::descuentosCompra(Consulta& c, Currency& precio, Currency& precioLista,
                                        platform::Grid* grid) const {
    const Utiles u;
    Recordset& fila = *c.fila;
    precioLista = precio;
    if (mCompraImporteListaBruto) return false;

    // Each grid discount applies to the price left by the one before, not to the original price.
    if (grid)
        for (int col = kColDescuentosCompra; col < kColDescuentosCompra + 3; ++col)
            c.paso([&] {
                const double dto = u.TextoAMoneda(grid->textMatrix(grid->row(), col)).toDouble();
                precio -= ImportePorcentajeDto(precio, dto);
            });

    // Dto4 to Dto6 count when both dates parse and the server's now lies within them, with the end
    // not before the start. They also count when both are blank. With one blank or one unparsable
    // date they do not count.
    bool vigentes = false;
    c.paso([&] {
        const QVariant vDesde = fila.value(QStringLiteral("FhDtoDesde"));
        const QVariant vHasta = fila.value(QStringLiteral("FhDtoHasta"));
        const auto desde = fechaDe(vDesde);
        const auto hasta = fechaDe(vHasta);
        if (desde && hasta) {
            const QDateTime ahora = ahoraEnServidor();
            const QDateTime fin = *hasta;
            vigentes = fin >= *desde && *desde <= ahora && fin >= ahora;
        } else {
            vigentes = u.ValorCampo(vDesde).toString().trimmed().isEmpty() &&
                       u.ValorCampo(vHasta).toString().trimmed().isEmpty();
        }
    });

    const auto descuento = [&](const char* columna) {
        c.paso([&] {
            const double dto = u.TextoADoble(campo(fila, QLatin1String(columna)));
            precio -= ImportePorcentajeDto(precio, dto);
        });
    };
    if (vigentes)
        for (const char* col : {"Dto4", "Dto5", "Dto6"})
            descuento(col);
    // Dto7 to Dto9 have no validity period; only NoCalculaDescuentos turns them off.
    if (!NoCalculaDescuentos)
        for (const char* col : {"Dto7", "Dto8", "Dto9"})
            descuento(col);
    for (const char* col : {"Rec1", "Rec2", "Rec3"})
        c.paso([&] {
            const double recargo = u.TextoADoble(campo(fila, QLatin1String(col)));
            // Each surcharge multiplies the price left so far. Example: 100 with Rec1 at 10 gives
            // 110. A surcharge of 0 leaves the price unchanged.
            precio = redondeo::importe(precio.toDouble() * (recargo / 100 + 1));
        });

    // Writes all nine figures whether or not the discounts were applied, so the grid shows the
    // row's terms even outside their validity period.
    if (grid) {
        int col = kColDtoYRecargos;
        for (const char* nombre : {"Dto4", "Dto5", "Dto6", "Dto7", "Dto8", "Dto9", "Rec1", "Rec2", "Rec3"}) {
            c.paso([&] {
                grid->setTextMatrix(
                    grid->row(), col,
                    platform::formatNumber(u.TextoADoble(campo(fila, QLatin1String(nombre)))));
            });
            ++col;
        }
    }
    return true;
}
