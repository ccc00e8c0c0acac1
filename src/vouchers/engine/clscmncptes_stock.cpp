// Stock posting of a voucher: the checks, the passes, the movements of each line, and the run
// of all its statements in one transaction (or their hand-over to the caller).
#include "clscmncptes.h"

#include "grillas.h"
#include "posteostock.h"

#include "articulos/redondeo.h"

#include "vouchers/stock/acceso.h"
#include "vouchers/stock/stock.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/grid/grid.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include "shell/dll_display.h"
#include "shell/globales.h"
#include "shell/modglobal.h"

#include <cmath>

using platform::Currency;
using namespace stockdb;

namespace posteo {

namespace {

const QChar kSeparador(0xFF); // between a lot and its serial in a choice list

// Trimmed, case-insensitive match with "SI"; a missing or empty setting counts as off.
bool cfgSI(const char* clave) {
    return ModGlobal::Cfg(QString::fromLatin1(clave))
               .trimmed()
               .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// The items of a pipe list, trimmed, in order; "-" is an empty item, a bare text one item.
QStringList itemsLista(const QString& lista) {
    // Example: "|A| - |B" loses its leading pipe, becomes "A| - |B|", splits into "A", " - ", "B"
    // and a trailing empty piece, and ends as "A", "", "B".
    QString t = lista.trimmed();
    if (t.startsWith(QLatin1Char('|'))) t = t.mid(1);
    if (t.trimmed().isEmpty()) return {};
    // A bare "-" gives a one-item list holding an empty string, not an empty list.
    if (!t.contains(QLatin1Char('|'))) return {t.trimmed() == QLatin1String("-") ? QString() : t.trimmed()};
    if (!t.endsWith(QLatin1Char('|'))) t += QLatin1Char('|');
    QStringList items = t.split(QLatin1Char('|'));
    // The split of a text ending in '|' leaves one trailing empty piece, removed here; inner empty
    // items stay, so every item keeps its position, which movimientosDeLinea relies on when it
    // pairs lots and serials by index.
    items.removeLast();
    for (QString& i : items) {
        i = i.trimmed();
        if (i == QLatin1String("-")) i.clear();
    }
    return items;
}

// A lot or serial as stored: right-aligned to 25, the first 25 characters of a longer one.
QString a25(const QString& texto) {
    // An empty or blank text stays empty instead of being padded.
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    return alinea(t, 25).left(25);
}

// True only when at least one item is non-empty and every non-empty item parses as a number; an
// empty list or one with only empty items gives false.
bool todosNumeros(const QStringList& items) {
    bool alguno = false;
    for (const QString& i : items) {
        if (i.isEmpty()) continue;
        if (!platform::parseNumber(i)) return false;
        alguno = true;
    }
    return alguno;
}

QString cantidadTexto(double v) {
    return redondeo::importe(v).toString();
}

} // namespace

QString Posteo::celda(int fila, int col) const {
    return g_.textMatrix(fila, col).trimmed();
}

Currency Posteo::importe(int fila, int col) const {
    // What TextoAMoneda makes of a text, without wrapping the cell in a variant.
    return Currency::parse(g_.textMatrix(fila, col)).value_or(Currency());
}

double Posteo::doble(int fila, int col) const {
    return importe(fila, col).toDouble();
}

// A grid flag cell is read through LogicoGuardado with the Verdadero text.
bool Posteo::bandera(int fila, int col) const {
    return ModGlobal::LogicoGuardado(celda(fila, col), ModGlobal::OtroTexto::Verdadero);
}

// Reads the settings, checks the voucher's identity and resolves the "ELDELGRID" markers; it must
// run before any other step of ejecutar, since signoDePasada, lineaEnPasada, the movements and the
// rows all read the fields it sets. It also rewrites several fields of p_ into quoted SQL literals
// or NULL.
void Posteo::preparar() {
    const Utiles u;
    confirmaUDEquiv_ = cfgSI("ConfirmaUDEquiv");
    asignaLoteING_ = cfgSI("AsignacionAutomaticaDeLoteING");
    asignaLoteINGOP_ = cfgSI("AsignacionAutomaticaDeLoteINGOP");
    const QString ir = ModGlobal::Cfg(QStringLiteral("IR_Oblig")).trimmed();
    // Anything other than empty or "NO" makes the IR mandatory.
    irObligatorio_ = !ir.isEmpty() && ir.compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
    // The description length and general VAT rate the class read when it was created.
    lenDesc_ = cls_.gLenDesc > 0 ? cls_.gLenDesc : 100;
    piva_ = cls_.PIVA();
    esOP_ = igual(TC_, "OP");

    if (TC_.trimmed().isEmpty() || SucNroLetra_.trimmed().isEmpty())
        throw Rechazo{QStringLiteral("Falta el tipo o el número del comprobante: no se grabó el stock")};
    // An empty complement becomes "0"; one that is not an integer, such as "A1", stops the posting
    // before anything is written.
    complemento_ = IdComplemento_.trimmed().isEmpty() ? QStringLiteral("0") : IdComplemento_.trimmed();
    bool entero = false;
    complemento_.toLongLong(&entero);
    if (!entero)
        throw Rechazo{QStringLiteral("El complemento del comprobante (") + IdComplemento_ +
                      QStringLiteral(") no es un número: no se grabó el stock")};

    // The origin of the movements: from each line, none, or the voucher given.
    const QString tcOrigen = p_.TcOrigen.trimmed();
    // "ELDELGRID" leaves the origin to each line; empty becomes the SQL literal NULL; any other
    // text is cleaned, aligned to 4 and quoted.
    if (igual(tcOrigen, "ELDELGRID")) {
        tcOrigenGrilla_ = true;
    } else if (tcOrigen.isEmpty()) {
        p_.TcOrigen = QStringLiteral("NULL");
    } else {
        tcOrigen_ = u.LimpiaTexto(tcOrigen);
        p_.TcOrigen = texto(alinea(tcOrigen_, 4));
    }
    // tipoMovimiento later classifies the movement from this value.
    ultimoTcOrigen_ = tcOrigen_;
    if (igual(p_.ComprobanteOrigen, "ELDELGRID")) {
        cpteOrigenGrilla_ = true;
    } else if (p_.ComprobanteOrigen.trimmed().isEmpty()) {
        p_.ComprobanteOrigen = QStringLiteral("NULL");
    } else {
        cpteOrigen_ = p_.ComprobanteOrigen;
        p_.ComprobanteOrigen = texto(cpteOrigen_);
    }

    opConSPNL_ = esOP_ && cls_.TieneSPNL(TC_.trimmed(), SucNroLetra_);

    // A remote sign overrides the voucher type: for example, 5 becomes 1 and -3 becomes -1.
    if (p_.SignoRemota != 0) {
        signo_ = p_.SignoRemota > 0 ? 1 : -1;
    } else {
        signo_ = cls_.ObtieneSignoComprobante(TC_);
        // An unknown type has been told to the operator; it is never posted as an exit.
        if (signo_ == 0) throw Abandono{};
    }

    // The voucher type counts as purchasing only when a row exists and its SISTEMA is "COMPRAS".
    Recordset tipo = consulta(
        QStringLiteral("SELECT SISTEMA FROM V_TA_CPTE  with(nolock)  WHERE LTRIM(RTRIM(Codigo)) = ") +
        texto(TC_.trimmed()));
    esCompras_ = !tipo.Bof() && igual(campo(tipo, QStringLiteral("SISTEMA")), "COMPRAS");

    const QString defecto = ModGlobal::Cfg(QStringLiteral("DepositoDefault")).trimmed();
    // With "ELDELGRID" the deposit comes from the lines, and the configured default is kept in
    // deposito_.
    if (igual(p_.IdDeposito, "ELDELGRID")) {
        depositoGrilla_ = true;
        deposito_ = defecto;
    } else {
        deposito_ = p_.IdDeposito.trimmed().isEmpty() ? defecto : p_.IdDeposito.trimmed();
        if (!deposito_.isEmpty()) p_.IdDeposito = texto(alinea(deposito_, 4));
    }
    const QString motivoDefecto = ModGlobal::Cfg(QStringLiteral("MotivoStockDefault")).trimmed();
    if (igual(p_.IdMotivoStock, "ELDELGRID")) {
        motivoGrilla_ = true;
        motivo_ = motivoDefecto;
    } else {
        // Quotes are removed before trimming, so an already quoted motive is not quoted twice.
        const QString m = QString(p_.IdMotivoStock).remove(QLatin1Char('\'')).trimmed();
        motivo_ = m.isEmpty() ? motivoDefecto : m;
        if (!motivo_.isEmpty()) p_.IdMotivoStock = texto(alinea(motivo_, 4));
    }
    destino_ = p_.IdDepositoDestino.trimmed();
    p_.IdDepositoDestino = destino_.isEmpty() ? QStringLiteral("NULL") : texto(alinea(destino_, 4));
    // A transfer needs a destination, because its second pass is the entry into that deposit.
    if (p_.EsTransferencia && destino_.isEmpty())
        throw Rechazo{QStringLiteral("La transferencia no tiene depósito de destino: no se grabó el stock")};

    // A fixed sequence of 0 or below means counting from 0.
    secuencia_ = p_.SecuenciaFija > 0 ? p_.SecuenciaFija : 0;
    if (esOP_) {
        // A production order goes on after the movements it already has.
        Recordset rs =
            consulta(QStringLiteral("SELECT MAX(SECUENCIA) AS MAX_SECUENCIA FROM V_MV_STOCK WHERE ") +
                     tipoIgual(QStringLiteral("TC"), TC_) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                     texto(SucNroLetra_));
        // Example: if the existing movements end at 7, secuencia_ becomes 8; no rows or a maximum
        // of 0 give 0. ejecutar adds 1 before each row it writes.
        const double mayor = rs.Bof() ? 0 : u.TextoADoble(rs.value(0));
        secuencia_ = float(mayor == 0 ? 0 : mayor + 1);
    }
    cuentaMov_ = p_.Cuenta.trimmed();

    // fijos_ holds the values every stock row shares, built once here rather than once per line.
    fijos_.tc = Valor::texto(TC_.trimmed());
    fijos_.comprobante = Valor::texto(SucNroLetra_);
    fijos_.complemento = Valor::escrito(complemento_);
    fijos_.fecha = Valor::fecha(fecha_);
    const QString caja = QString(ModGlobal::gCaja).remove(QLatin1Char('\'')).trimmed();
    fijos_.hayCaja = !caja.isEmpty();
    if (fijos_.hayCaja) fijos_.caja = Valor::texto(alinea(caja, 4));
    const QString tecnico = p_.IdTecnico.trimmed();
    // The text "NULL" is treated the same as no technician.
    fijos_.hayTecnico = !tecnico.isEmpty() && !igual(tecnico, "NULL");
    if (fijos_.hayTecnico) fijos_.tecnico = Valor::texto(alinea(tecnico, 4));
    fijos_.vendedor = Valor::texto(p_.IdVendedor);
    fijos_.unegocio = Valor::texto(alinea(ModGlobal::gUNegocio.trimmed(), 4));
    fijos_.artMoneda = Valor::texto(alinea(p_.ArtMoneda, 4));
    fijos_.artCotizacion = Valor::numero(p_.ArtCotizacion);
}

// A production order enters its marked lines in pass 1 and takes its other lines out in pass 2; a
// transfer takes stock out in pass 1 and enters it in pass 2; any other voucher has a single pass
// with its own sign.
qint16 Posteo::signoDePasada(int pasada) const {
    if (esOP_) return pasada == 1 ? 1 : -1;
    if (p_.EsTransferencia) return pasada == 1 ? -1 : 1;
    return signo_;
}

// A line takes part only with an article code and a non-zero quantity or package count; in a
// production order, lines whose CantidadInsumo is "-1" belong to pass 1 and all the others to pass
// 2.
bool Posteo::lineaEnPasada(int fila, int pasada) const {
    if (celda(fila, ColArt::Codigo).isEmpty()) return false;
    if (importe(fila, ColArt::Cantidad) == Currency() && importe(fila, ColArt::CantidadBultos) == Currency())
        return false;
    if (esOP_) {
        const bool marcada = celda(fila, ColArt::CantidadInsumo) == QLatin1String("-1");
        return pasada == 1 ? marcada : !marcada;
    }
    return true;
}

// The Rechazo thrown here reaches the operator as a critical notice through ejecutar, before
// anything has been written.
void Posteo::validarLinea(int fila) const {
    const QString linea = QStringLiteral("La línea ") + QString::number(fila) +
                          QStringLiteral(" (artículo ") + celda(fila, ColArt::Codigo) + QStringLiteral(") ");
    if (depositoDeLinea(fila).isEmpty())
        throw Rechazo{
            linea +
            QStringLiteral("no tiene depósito y no hay un depósito por defecto: no se grabó el stock")};
    if (motivoDeLinea(fila).isEmpty())
        throw Rechazo{
            linea +
            QStringLiteral("no tiene motivo de stock y no hay un motivo por defecto: no se grabó el stock")};
}

// Picks one shape in this order: a perishable entry, an entry with serials, a line with no lots,
// or a line with a lot list. The movements always go through conPartes, which splits the line's
// other quantity columns among them.
QList<Movimiento> Posteo::movimientosDeLinea(int f, int pasada, qint16 s) const {
    const double linea = doble(f, ColArt::Cantidad);
    const bool talle = bandera(f, ColArt::PideTalle);
    const bool serie = bandera(f, ColArt::PideSerie);
    const QStringList lotes = itemsLista(g_.textMatrix(f, ColArt::NroLote));
    const QStringList col24 = itemsLista(g_.textMatrix(f, ColArt::NroSerie));
    const QString lineaTexto = QStringLiteral("La línea ") + QString::number(f) +
                               QStringLiteral(" (artículo ") + celda(f, ColArt::Codigo) +
                               QStringLiteral(") ");

    QList<Movimiento> out;
    auto agrega = [&](const QString& item, double cantidad) {
        Movimiento m;
        m.fila = f;
        m.pasada = pasada;
        m.signo = s;
        // An item is split at kSeparador into lot and serial; for example "L1", separator, "S9"
        // gives lot L1 and serial S9. A size line keeps only the lot part.
        const qsizetype corte = item.indexOf(kSeparador);
        m.lote = a25(corte < 0 ? item : item.left(corte));
        m.serie = (corte < 0 || talle) ? QString() : a25(item.mid(corte + 1));
        m.cantidad = cantidad;
        out << m;
    };
    auto noSuma = [&](double suma) {
        return Rechazo{lineaTexto + QStringLiteral("tiene lotes o series por ") + cantidadTexto(suma) +
                       QStringLiteral(" y su cantidad es ") + cantidadTexto(linea) +
                       QStringLiteral(": no se grabó el stock")};
    };

    // This shape, like the serial one below, applies only to entering, non-transfer stock; exits
    // and transfers go on to the lot list.
    if (s > 0 && !p_.EsTransferencia && bandera(f, ColArt::Perecedero)) {
        // A perishable line has one lot: the whole text of its lot column.
        agrega(QString(g_.textMatrix(f, ColArt::NroLote)).remove(QLatin1Char('|')), linea);
        return conPartes(f, out);
    }

    if (s > 0 && !p_.EsTransferencia && serie) {
        QStringList series;
        QList<int> posiciones;
        for (int i = 0; i < col24.size(); ++i)
            if (!col24[i].isEmpty()) {
                series << col24[i];
                posiciones << i;
            }
        if (!series.isEmpty()) {
            // Each serial number is one unit.
            QStringList vistos;
            for (const QString& n : series) {
                if (vistos.contains(n, Qt::CaseInsensitive))
                    throw Rechazo{lineaTexto + QStringLiteral("repite el número de serie ") + n +
                                  QStringLiteral(": no se grabó el stock")};
                vistos << n;
            }
            // Example: three serials against a quantity of 2 raise a Rechazo reporting 3.
            if (std::fabs(double(series.size()) - linea) > 1e-9) throw noSuma(double(series.size()));
            for (int k = 0; k < series.size(); ++k) {
                // A serial without its own lot takes the lot at the same position in the lot
                // column, keeping only the part before the separator.
                const QString lote = posiciones[k] < lotes.size() ? lotes[posiciones[k]] : QString();
                const QString item = series[k].contains(kSeparador)
                                         ? series[k]
                                         : lote.section(kSeparador, 0, 0) + kSeparador + series[k];
                agrega(item, 1);
            }
            return conPartes(f, out);
        }
    }

    QList<int> conTexto;
    // A lot made only of separators and blanks counts as empty.
    for (int i = 0; i < lotes.size(); ++i)
        if (!lotes[i].isEmpty() && !QString(lotes[i]).remove(kSeparador).trimmed().isEmpty()) conTexto << i;
    if (conTexto.isEmpty()) {
        agrega(QString(), linea);
        return conPartes(f, out);
    }

    // Items with their quantities (sizes, lots chosen from stock, lots with a quantity each),
    // or a list of one item per unit, grouped into lot and count.
    QStringList claves;
    QList<double> cantidades;
    // Keys are compared in upper case, so "a1" and "A1" merge under the first spelling. agrega
    // with 0 keeps out in step with claves, so cantidades[k] belongs to out[k].
    auto suma = [&](const QString& item, double cantidad) {
        const QString clave = item.toUpper();
        const qsizetype k = claves.indexOf(clave);
        if (k < 0) {
            claves << clave;
            cantidades << cantidad;
            agrega(item, 0);
        } else {
            cantidades[k] += cantidad;
        }
    };
    // Example: lots "A", "B" with "2", "3" in the serial column and a quantity of 5 give A 2 and B
    // 3; a quantity of 6 is rejected.
    const bool conCantidades = todosNumeros(col24) || (talle && !col24.isEmpty());
    double total = 0;
    if (conCantidades) {
        for (int i : conTexto) {
            const double c = i < col24.size() ? Utiles().TextoADoble(col24[i]) : 0;
            total += c;
            suma(lotes[i], c);
        }
        if (std::fabs(total - linea) > 1e-6) throw noSuma(total);
    } else {
        for (int i : conTexto)
            suma(lotes[i], 1);
        // Each item counts as one unit: "A", "A", "B" with a quantity of 3 gives A 2 and B 1. If
        // every item is the same lot, the whole quantity goes to it, so "A", "A" with a quantity
        // of 10 gives A 10.
        total = double(conTexto.size());
        if (claves.size() == 1) {
            cantidades[0] = linea; // one lot for the whole line
        } else if (std::fabs(total - linea) > 1e-9) {
            throw noSuma(total);
        }
    }
    QList<Movimiento> finales;
    for (int k = 0; k < out.size(); ++k) {
        // Lots whose quantity comes to zero write no movement.
        if (cantidades[k] == 0) continue;
        Movimiento m = out[k];
        m.cantidad = cantidades[k];
        finales << m;
    }
    return conPartes(f, finales);
}

// The weights are the movements' own quantities. Each of the five columns is split separately and
// stored in partes under its column number.
QList<Movimiento> Posteo::conPartes(int f, QList<Movimiento> movs) const {
    // Shared by quantity, each share a whole number of ten-thousandths: rounding each share
    // alone would lose a little of the line with every split.
    QList<Currency> pesos;
    for (const Movimiento& m : movs)
        pesos << Currency::fromDouble(m.cantidad);
    for (int col : {ColArt::CantidadUnidades, ColArt::CantidadEquiv, ColArt::CantidadBultos,
                    ColArt::CantidadKg, ColArt::CantidadM3}) {
        const QList<Currency> partes = platform::reparte(importe(f, col), pesos);
        for (qsizetype i = 0; i < movs.size(); ++i)
            movs[i].partes.insert(col, partes[i]);
    }
    return movs;
}

// Codes for GeneraAsientoStock: 5 is a receipt against a purchase order, 4 an IR coming from an
// RM, 2 a loan, 3 a distribution-centre remito, 1 any other RM, 0 all other vouchers. The IR cases
// depend on the last origin type.
qint16 Posteo::tipoMovimiento() const {
    const QString origen = Utiles().LimpiaTexto(ultimoTcOrigen_);
    if (igual(TC_, "IR") && igual(origen, "OC")) return 5;
    if (igual(TC_, "RMC")) return 5;
    if (igual(TC_, "IR") && igual(origen, "RM")) return 4;
    if (igual(TC_, "RM")) {
        if (esComodato_) return 2;
        if (ModGlobal::Cfg(QStringLiteral("CuentaCtroDist"))
                .trimmed()
                .compare(cuentaMov_.trimmed(), Qt::CaseInsensitive) == 0)
            return 3;
        return 1;
    }
    return 0;
}

// Order: preparar, every movement built and checked, the lot assigned, the articles loaded, the
// rows, the purchase-order update, the input discharge and the accounting entry. Only then are the
// statements run or handed to the caller. A Rechazo becomes a critical notice; an Abandono was
// already told where it was raised.
void Posteo::ejecutar() {
    Dll_Display& cartel = gDisplay();
    // The notice goes however the posting ends.
    struct Cierre {
        Dll_Display& c;
        ~Cierre() { c.CartelCerrar(); }
    } cierre{cartel};
    try {
        preparar();

        if (p_.MuestraCartel) {
            // Shown once: the posting lets no window events run while it works.
            cartel.CartelInicio(QStringLiteral("Grabando Stock...."), 0);
            bool cancelado = false;
            cartel.CartelMostrar(cancelado, QVariant(QStringLiteral("Grabando Stock...")), QVariant(),
                                 QVariant(QString::number(g_.rows() - 1) + QStringLiteral(" líneas")));
        }

        // The movements of every pass and line, checked before anything is reserved or written.
        const int pasadas = (p_.EsTransferencia || esOP_) && !(esOP_ && opConSPNL_) ? 2 : 1;
        for (int pasada = 1; pasada <= pasadas; ++pasada) {
            const qint16 s = signoDePasada(pasada);
            for (int f = 1; f < g_.rows(); ++f) {
                if (!lineaEnPasada(f, pasada)) continue;
                validarLinea(f);
                QList<Movimiento> movs = movimientosDeLinea(f, pasada, s);
                bool negativo = false;
                for (const Movimiento& m : movs)
                    negativo = negativo || m.cantidad < 0;
                if (esOP_ && opConSPNL_ && negativo) continue;
                movimientos_ += movs;
            }
        }

        // Entering items without lot take the fixed lot, or an automatic one.
        auto sinLote = [&](const Movimiento& m) {
            return m.signo > 0 && m.lote.isEmpty() && !bandera(m.fila, ColArt::PideTalle);
        };
        bool faltaLote = false;
        for (const Movimiento& m : movimientos_)
            faltaLote = faltaLote || sinLote(m);
        // An automatic lot is asked for only on an entering voucher that has an entering movement
        // without a lot; an empty answer stops the posting.
        if (((esOP_ && asignaLoteINGOP_) || asignaLoteING_) && signo_ > 0 && faltaLote) {
            const QString lote = cls_.ObtieneLoteAutomatico();
            if (lote.isEmpty()) throw Abandono{};
            p_.LoteFijo = lote;
        }
        // The fixed lot, whether given by the caller or assigned just above, fills only entering
        // movements that have no lot and are not size lines.
        if (!p_.LoteFijo.trimmed().isEmpty())
            for (Movimiento& m : movimientos_)
                if (sinLote(m)) m.lote = a25(p_.LoteFijo);

        QStringList codigos;
        // Every coded line is loaded, including lines left out of every pass.
        for (int f = 1; f < g_.rows(); ++f)
            if (!celda(f, ColArt::Codigo).isEmpty()) codigos << alinea(celda(f, ColArt::Codigo), 25);
        cargarArticulos(codigos);

        for (const Movimiento& m : movimientos_) {
            // The sequence goes up before each row, so rows count on from the value preparar left.
            secuencia_ += 1;
            agregaFila(filaStock(m));
        }

        // The reception date of the purchase order an invoice or delivery note comes from.
        if ((igual(TC_, "FCC") || igual(TC_, "RMC")) && igual(tcOrigen_, "OC") && !irObligatorio_)
            sentencias_.texto(QStringLiteral("UPDATE c_mv_cpte SET FechaRecepcion = ") +
                              fijos_.fecha.literal() + QStringLiteral(" WHERE TC = ") +
                              texto(alinea(tcOrigen_, 4)) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                              texto(cpteOrigen_) + QStringLiteral(" AND FechaRecepcion IS NULL"));

        descargarInsumos();

        // The voucher's stock entry, the same in both modes.
        QString motivo = ultimoMotivo_.isEmpty() ? motivo_ : ultimoMotivo_;
        // The voucher number is laid out as 4 characters of branch, 8 of number and 1 letter.
        QString tc = TC_, suc = SucNroLetra_.mid(0, 4), nro = SucNroLetra_.mid(4, 8),
                letra = SucNroLetra_.mid(12, 1);
        bool esDebito = true;
        bool fallo = false;
        qint16 secuenciaAsiento = 1;
        cls_.GeneraAsientoStock(sentencias_, g_, motivo, tc, suc, nro, letra, fecha_, esDebito,
                                tipoMovimiento(), 0, &secuenciaAsiento, &fallo);
        if (fallo) throw Abandono{};

        // With GeneraSentenciaSQL, each statement is appended to SQLTemp after a carriage return,
        // and nothing is run here.
        if (p_.GeneraSentenciaSQL) {
            for (const QString& s : sentencias_.escritas())
                p_.SQLTemp += QLatin1Char('\r') + s;
            return;
        }
        sentencias_.ejecutar();
    } catch (const Rechazo& r) {
        throw Aviso{r.mensaje, platform::mb::OKOnly | platform::mb::Critical,
                    QStringLiteral("Aviso al operador")};
    } catch (const Abandono&) {
        // Told where it was found.
        throw YaAvisado{};
    }
}

void Posteo::agregaFila(Fila fila) {
    sentencias_.fila(std::move(fila), true);
}

} // namespace posteo

// Without a business unit the operator is told, and HayError is set with nothing posted.
void ClsCmnCptes::ActualizaStock(platform::Grid& MSFlexGrid2, const QString& TC, const QString& SucNroLetra,
                                 const QString& IdComplemento, const QString& fecha,
                                 ParametrosStock& Parametros) {
    Parametros.HayError = false;
    if (ModGlobal::gUNegocio.trimmed().isEmpty()) {
        platform::msgBox(
            QStringLiteral("ERROR EN ASIGNACION DE UNIDAD DE NEGOCIO\r\nVerifique si el usuario tiene "
                           "asignado una unidad de negocio"),
            platform::mb::OKOnly | platform::mb::Critical, QStringLiteral("Atencion!"));
        Parametros.HayError = true;
        return;
    }
    // The whole posting, its reads and the numbers it takes, is one transaction: a failure
    // anywhere takes everything back and is told once. Retry starts again from the caller's
    // arguments.
    const ParametrosStock dados = Parametros;
    const bool hecho = stockdb::enTransaccion(QStringLiteral("ActualizaStock"), [&](stockdb::Connection&) {
        // Each attempt starts from the caller's parameters, because preparar and ejecutar rewrite
        // fields of Parametros, such as the origin, deposit, motive, fixed lot and SQLTemp.
        Parametros = dados;
        posteo::Posteo posteo(*this, MSFlexGrid2, TC, SucNroLetra, IdComplemento, fecha, Parametros);
        posteo.ejecutar();
    });
    // A transaction that did not complete leaves HayError set.
    Parametros.HayError = !hecho;
}
