// The loader of a stored voucher: its frame (arguments, settings, sources, the repair of stored
// orders, the order of the phases) and the helpers the phases share.
#include "carga.h"

#include "grillas.h"

#include "articulos/buscaarticulo.h"
#include "articulos/redondeo.h"
#include "data/modglobal.h"
#include "data/transaccion.h"
#include "platform/error.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "shell/globales.h"
#include "vouchers/stock/acceso.h"
#include "vouchers/stock/stock.h"

#include <QRegularExpression>

#include <cmath>

using platform::Currency;
using platform::trimBlanks;

namespace cptes {

// Every later step runs through paso_, which was built from pasosAviso with the same name the
// repair's transaction uses. A step that gives up ends the whole load in the catch of ejecutar.
Carga::Carga(ClsCmnCptes& cls, Argumentos a)
    : cls_(cls), a_(std::move(a)), paso_(pasosAviso(QStringLiteral("AsignarDatosPresupuesto"))) {
    // The letter starts as the caller's destination letter, or empty when no pointer was given.
    // abrirFuentes may default it to "A" and write that back to the caller.
    letra_ = a_.LetraDestino ? *a_.LetraDestino : QString();
}

// ---- field and cell helpers

QVariant Carga::campo(Recordset& rs, const char* nombre) {
    // An article row taken from the rows read beforehand shares their field list.
    const bool articuloLeido = &rs == &articulo_ && rs.State() != 0 && !leidos_.campos().isEmpty() &&
                               rs.fieldInfos().constData() == leidos_.campos().constData();
    // Only the lines, the header and an article row built on the pre-read field list get an index
    // cache. The caches are keyed by the char pointer, not its text, so a name reaches its cached
    // index only when the same literal is passed.
    QHash<const char*, int>* columnas = &rs == &lineas_     ? &columnasLinea_
                                        : &rs == &cabecera_ ? &columnasCabecera_
                                        : articuloLeido     ? &columnasArticulo_
                                                            : nullptr;
    // Any other recordset, such as a local one or an article row read on its own, is looked up by
    // name on every call.
    if (!columnas) return rs.value(QLatin1String(nombre));
    auto it = columnas->constFind(nombre);
    if (it == columnas->constEnd()) {
        // The index is resolved once, on the first read of a name, and reused for later results of
        // the same recordset. It holds only while those results keep the same column order.
        const int i = rs.indexOf(QLatin1String(nombre));
        if (i < 0) return rs.value(QLatin1String(nombre)); // raises the missing field
        it = columnas->insert(nombre, i);
    }
    return rs.value(*it);
}

bool Carga::nulo(Recordset& rs, const char* nombre) {
    // Null is tested on the raw field, before any text or number conversion.
    return campo(rs, nombre).isNull();
}

QString Carga::texto(Recordset& rs, const char* nombre) {
    return platform::standardText(u_.ValorCampo(campo(rs, nombre)));
}

QString Carga::recortado(Recordset& rs, const char* nombre) {
    return trimBlanks(texto(rs, nombre));
}

double Carga::numero(Recordset& rs, const char* nombre) {
    const QVariant v = campo(rs, nombre);
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) return u_.TextoADoble(v);
    return v.toDouble();
}

// The helpers always address the grid's last row. Adding or removing a row therefore changes which
// row every later celda and monto touches.
int Carga::filaArt() const {
    return a_.articulos->rows() - 1;
}

QString Carga::celda(int col) const {
    return a_.articulos->textMatrix(filaArt(), col);
}

void Carga::celda(int col, const QString& valor) {
    a_.articulos->setTextMatrix(filaArt(), col, valor);
}

Currency Carga::monto(int col) const {
    // The cell's text is parsed as a currency amount, so an empty cell compares as zero.
    return u_.TextoAMoneda(celda(col));
}

bool Carga::aKilos() {
    // An empty kilogram setting names no unit: no line is converted then.
    const QString kg = trimBlanks(ModGlobal::gUnidadKG);
    // Conversion needs all of these: an order line (TC "NP"), a base unit equal to the kilogram
    // unit, a line unit that is not kilograms, a load that is not a modification, and the
    // NoConvertirBLaKG setting off. identidad then shows the base unit and CANT_KG.
    return !kg.isEmpty() && igual(linea("TC"), QStringLiteral("NP")) && igual(linea("IdUnidadBase"), kg) &&
           !igual(linea("IdUnidad"), kg) && !a_.esModificacion && !noConvertirKg_;
}

bool Carga::buscaArticulo(qint16& marca) {
    // The stored code is right-aligned to 25 characters before the lookup, as the loader does
    // wherever it queries by article code.
    QString codigo = u_.AlineaDerecha(linea("IdArticulo"), 25);
    bool primero = false;
    QString descripcion, unidad, lote;
    double cantidad = 0;
    Currency precio;
    // Only the article row in articulo_, the returned flag and marca are kept; the other outputs
    // are discarded. The distinct codes of the voucher are passed along, read once per load.
    return ModGlobal::BuscaArticulo(codigo, articulo_, true, primero, descripcion, QString(), unidad,
                                    QString(), cantidad, precio, lote, QString(), marca, &leidos());
}

// A read that does not open has been told by the database class, and ends the load.
const articulos::Leidos& Carga::leidos() {
    // The query runs on the first call only; every later call returns the same list.
    if (!leidos_.leido())
        leidos_.lee(QStringLiteral("SELECT DISTINCT IdArticulo FROM ") + prefijo_ +
                    QStringLiteral("MV_CPTEINSUMOS  ") + filtro_);
    return leidos_;
}

QString Carga::letra() {
    // The client's letter comes from the company's CONDIVA setting and the header's CondicionIva.
    // It is computed once and kept for the rest of the load.
    if (!letraCliente_)
        letraCliente_ = Stock::LetraComprobante(ModGlobal::Cfg(QStringLiteral("CONDIVA")),
                                                texto(cabecera_, "CondicionIva"));
    return *letraCliente_;
}

QString Carga::descripcionTipo(const QString& tipo) {
    // Each type code is looked up in the table at most once per load, and an empty description is
    // cached like any other.
    const auto it = tipos_.find(tipo);
    if (it != tipos_.end()) return it->second;
    const QString d = ModGlobal::gDB
                          .DatosTabla(QStringLiteral("V_TA_TipoArticulo"), tipo,
                                      QStringLiteral("Descripcion"), QStringLiteral("IdTipo"), 8)
                          .toString();
    tipos_[tipo] = d;
    return d;
}

// ---- frame

void Carga::leerAjustes() {
    // The settings are read once per load, before any query, and every phase reads these fields.
    bultosApp_ = bandera(QStringLiteral("PideBultosAPP"));
    noConvertirKg_ = bandera(QStringLiteral("NoConvertirBLaKG"));
    facturaPreparadas_ = bandera(QStringLiteral("FacturaNPPreparadas"));
    preciosFinales_ = bandera(QStringLiteral("PreciosFinales"));
    descargaRemitos_ = bandera(QStringLiteral("DescargaStockRemitos"));
}

// The complement goes into the filter bare, so it must be a whole number: anything else names no
// voucher (SQL Server would refuse the comparison, error 245).
bool Carga::complementoEsNumero() const {
    // An optional sign and then digits only, checked after trimming. "12" and "-3" pass; "", "1 2"
    // and "A1" do not.
    static const QRegularExpression entero(QStringLiteral("^[-+]?[0-9]+$"));
    return entero.match(trimBlanks(a_.IdComplemento)).hasMatch();
}

QString Carga::complemento() const {
    return trimBlanks(a_.IdComplemento);
}

void Carga::noEncontrado() const {
    platform::msgBox(QStringLiteral("No se encontró el comprobante ") + trimBlanks(a_.TC) + QLatin1Char(' ') +
                         trimBlanks(a_.SucNroLetra) + QLatin1Char('.'),
                     platform::mb::OKOnly | platform::mb::Exclamation, QStringLiteral("Aviso al operador"));
}

QString Carga::consultaLineas() const {
    // No order and no extra filter are added; each caller appends the ones it needs.
    return QStringLiteral("SELECT * FROM ") + prefijo_ + QStringLiteral("MV_CPTEINSUMOS  ") + filtro_;
}

// Orders of branch 9999 are corrected before they are loaded: taxes taken from the article,
// prices made final for letter A, quantities to invoice cut to what was prepared. The updates
// touch only the lines table of the voucher's own prefix and are written together or not at all.
void Carga::reparar() {
    // The SQL is only collected while the lines are walked, so nothing is written until the loop
    // has ended.
    QStringList cambios;
    // The header and lines are opened with the same filter abrirFuentes uses later. Because
    // abrirFuentes reopens both after the repair, the rows loaded into the grid show the updated
    // values.
    paso_([&] {
        abrir(QStringLiteral("SELECT * FROM ") + prefijo_ + QStringLiteral("MV_CPTE  ") + filtro_ + orden_,
              cabecera_);
    });
    paso_([&] { abrir(consultaLineas(), lineas_); });
    // A lines query that did not open, or an empty one, leaves nothing to repair and starts no
    // transaction.
    if (lineas_.State() == 0 || lineas_.Bof()) return;
    const QString tabla = prefijo_.toLower() + QStringLiteral("mv_cpteinsumos");
    // Each correction becomes its own update keyed by the line's id. A line that needs several
    // corrections therefore yields several statements.
    auto actualiza = [&](const QString& asignaciones) {
        cambios << QStringLiteral("update ") + tabla + QStringLiteral(" set ") + asignaciones +
                       QStringLiteral(" where id = ") +
                       DB_Dll::SQLValue(campo(lineas_, "id"), QStringLiteral("@"));
    };
    auto numeroSql = [](const QVariant& v) { return DB_Dll::SQLValue(v, QStringLiteral("@")); };
    while (!lineas_.Eof()) {
        paso_([&] {
            qint16 marca = 0;
            // A line whose article is not found gets no tax correction.
            if (!buscaArticulo(marca)) return;
            const double impuestos = numero(articulo_, "Impuestos");
            // Taxes are copied only when the article has a positive value and the line has zero. A
            // line's nonzero tax is never overwritten.
            if (impuestos > 0 && numero(lineas_, "Impuestos") == 0)
                actualiza(QStringLiteral("impuestos = ") + numeroSql(campo(articulo_, "Impuestos")));
        });
        paso_([&] {
            // Only lines that are not exempt are corrected, and only under the PreciosFinales
            // setting; a Null exemption flag also skips the line.
            if (!preciosFinales_ || nulo(lineas_, "Exento") || campo(lineas_, "Exento").toBool()) return;
            if (!igual(letra(), QStringLiteral("A"))) return;
            const Currency sinIva = Currency::fromDouble(numero(lineas_, "Importe_S_IVA"));
            // Only lines whose price with VAT equals the price without VAT are corrected. For
            // example, 100 at alicIva 21 gives 121, and with a Cantidad of 3 the total is 363.
            if (sinIva != Currency::fromDouble(numero(lineas_, "Importe"))) return;
            const Currency conIva =
                redondeo::importe(sinIva.toDouble() * (1 + numero(lineas_, "alicIva") / 100));
            const Currency total = redondeo::importe(conIva.toDouble() * numero(lineas_, "Cantidad"));
            actualiza(QStringLiteral("IMPORTE = ") + conIva.toSqlText() + QStringLiteral(", TOTAL = ") +
                      total.toSqlText());
        });
        paso_([&] {
            // Only order lines with the FacturaNPPreparadas setting on, and never when the voucher
            // is being modified.
            if (!facturaPreparadas_ || !igual(linea("TC"), QStringLiteral("NP")) || a_.esModificacion) return;
            Recordset prep;
            abrir(QStringLiteral("select * from MV_PREPARACION_DETALLES  where tc = ") +
                      literal(texto(lineas_, "TC")) + QStringLiteral(" and idcomprobante = ") +
                      literal(texto(lineas_, "IdComprobante")) + QStringLiteral(" and idarticulo = ") +
                      literal(texto(lineas_, "IdArticulo")),
                  prep);
            // A line with no preparation row keeps its quantity to invoice.
            if (prep.Bof()) return;
            // The quantity to invoice is only ever lowered: 4 prepared against 6 to invoice writes
            // 4, while 8 prepared leaves it at 6.
            if (numero(prep, "Cantidadpreparada") < numero(lineas_, "CANTIDADAFACTURAR"))
                actualiza(QStringLiteral("cantidadafacturar = ") +
                          numeroSql(campo(prep, "Cantidadpreparada")));
        });
        // The move to the next line also runs as a step, so a failure here abandons the load like
        // any other step.
        paso_([&] { lineas_.MoveNext(); });
    }
    // With no corrections, no transaction is opened.
    if (cambios.isEmpty()) return;
    // A failure is told once and nothing is written: the order loads as it is stored.
    ModGlobal::enTransaccion(QStringLiteral("AsignarDatosPresupuesto"), [&](platform::db::Connection&) {
        // The statements run in the order they were collected, inside the one transaction.
        for (const QString& sql : cambios)
            stockdb::ejecutaDirecta(sql);
    });
}

// Opens the four sources the phases read: the header, task lines, article lines and observations.
// The article lines may be opened twice, with the second query replacing the first.
void Carga::abrirFuentes() {
    paso_([&] {
        abrir(QStringLiteral("SELECT * FROM ") + prefijo_ + QStringLiteral("MV_CPTE  ") + filtro_ + orden_,
              cabecera_);
    });
    paso_([&] {
        abrir(QStringLiteral("SELECT * FROM ") + prefijo_ + QStringLiteral("MV_CPTETAREAS  ") + filtro_ +
                  a_.WhrTareas + orden_,
              lineasTareas_);
    });
    paso_([&] {
        const bool ordenPorCodigo =
            igual(ModGlobal::Cfg(QStringLiteral("OrdenaPorCodigo")), QStringLiteral("SI"));
        // The choice is kept for the second open of the lines below, which does not read the
        // setting again.
        ordenaPorCodigo_ = ordenPorCodigo;
        // With preparations being invoiced from an order on the sales side, the lines go by ID and
        // the caller's WhrInsumos filter is not applied.
        if (facturaPreparadas_ && igual(a_.TC, QStringLiteral("NP")) && !sistemaCompras_)
            abrir(consultaLineas() + QStringLiteral(" ORDER BY  ID"), lineas_);
        else if (ordenPorCodigo)
            abrir(consultaLineas() + a_.WhrInsumos + QStringLiteral(" ORDER BY IDARTICULO "), lineas_);
        else
            abrir(consultaLineas() + a_.WhrInsumos + orden_, lineas_);
    });
    // For an order being invoiced as FC or FP, the lines are reopened. This replaces the query
    // above and also drops WhrInsumos.
    if (igual(a_.TC, QStringLiteral("NP")) &&
        (igual(a_.CpteDestino, QStringLiteral("FC")) || igual(a_.CpteDestino, QStringLiteral("FP")))) {
        // With no letter given, "A" is used and written back through the caller's pointer when
        // there is one.
        if (letra_.isEmpty()) {
            letra_ = QStringLiteral("A");
            if (a_.LetraDestino) *a_.LetraDestino = letra_;
        }
        paso_([&] {
            // With preparations being invoiced, only lines with Cantidad >= 0 and a positive
            // CANTIDADAFACTURAR are loaded.
            if (facturaPreparadas_)
                abrir(consultaLineas() +
                          QStringLiteral(" AND ((Cantidad >= 0 AND CANTIDADAFACTURAR  > 0 )) ORDER BY ID "),
                      lineas_);
            else if (ordenaPorCodigo_)
                abrir(consultaLineas() + QStringLiteral(" ORDER BY IDARTICULO"), lineas_);
            else
                abrir(consultaLineas() + QStringLiteral(" ORDER BY ID"), lineas_);
        });
    }
    paso_([&] {
        // Only observations of type 'OC' are read.
        abrir(QStringLiteral("SELECT * FROM ") + prefijo_ + QStringLiteral("MV_CPTE_Observ  ") + filtro_ +
                  QStringLiteral(" AND TIPO_OBS ='OC' ") + orden_,
              observ_);
    });
}

QString Carga::listaConIva() {
    // The key is the upper-cased, trimmed code and list joined by "|", so "abc " with "l1" becomes
    // "ABC|L1".
    auto clave = [](const QString& articulo, const QString& lista) -> QString {
        return trimBlanks(articulo).toUpper() + QLatin1Char('|') + trimBlanks(lista).toUpper();
    };
    // One query reads every article and list pair of the voucher's lines the first time a row
    // asks. Later rows only look up the cached pairs.
    if (!listasConIva_) {
        QHash<QString, bool> listas;
        Recordset rs;
        abrir(QStringLiteral(
                  "SELECT IDARTICULO, IDLISTA, CONIVA FROM  VT_MA_PRECIOS_ARTICULOS WHERE TIPOLISTA = 'V' "
                  "AND IDARTICULO IN (SELECT IdArticulo FROM ") +
                  prefijo_ + QStringLiteral("MV_CPTEINSUMOS  ") + filtro_ + QLatin1Char(')'),
              rs);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString k = clave(rs.value(0).toString(), rs.value(1).toString());
            // When a pair appears more than once, the first row read is kept.
            if (!listas.contains(k)) listas.insert(k, rs.value(2).toBool());
        }
        ModGlobal::gDB.CierraRecordset(rs);
        listasConIva_ = listas;
    }
    // The result is a flag cell: "-1" when the pair is priced with VAT, and "0" otherwise,
    // including when the pair is not found.
    return listasConIva_->value(clave(linea("IdArticulo"), linea("IdLista")), false) ? QStringLiteral("-1")
                                                                                     : QStringLiteral("0");
}

// Runs after every phase, so each message covers the whole load. Each message appears only when
// its list is not empty.
void Carga::avisarAlFinal() {
    const QString titulo = QStringLiteral("Aviso al operador");
    if (!lineasQueQuedan_.isEmpty())
        platform::msgBox(
            QStringLiteral("Quedaron sin cargar, para otro comprobante, estos renglones del pedido: ") +
                lineasQueQuedan_.join(QStringLiteral(", ")) + QLatin1Char('.'),
            platform::mb::OKOnly | platform::mb::Information, titulo);
    if (!articulosFaltantes_.isEmpty())
        platform::msgBox(QStringLiteral("Estos artículos del comprobante ya no existen: ") +
                             articulosFaltantes_.join(QStringLiteral(", ")) +
                             QStringLiteral(". Sus renglones muestran lo que el comprobante tiene guardado."),
                         platform::mb::OKOnly | platform::mb::Exclamation, titulo);
}

// The steps run in a fixed order: settings, inversion, sheet limit, partial delivery, prefix and
// filter, the repair, the system, then the sources and phases. The filter must be built before
// anything that queries the voucher.
void Carga::ejecutar() {
    // A sales voucher whose complement is no number is not there: nothing is asked of the database.
    if (!a_.Compras && !complementoEsNumero()) return noEncontrado();
    try {
        paso_([&] { leerAjustes(); });
        // Inversion starts on only when the caller passed a reparto pointer holding -98. identidad
        // may still switch it on later.
        paso_([&] { inversion_ = a_.IdRepartoRM && *a_.IdRepartoRM == -98; });
        paso_([&] {
            Recordset rs;
            abrir(QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC=") +
                      literal(a_.CpteDestino) + QStringLiteral(" AND LETRA=") + literal(letra_) +
                      QStringLiteral(" ORDER BY ID"),
                  rs);
            // With no print configuration row, the limit is 9999, which cargarArticulos treats as
            // no limit.
            if (rs.Bof()) {
                limiteHoja_ = 9999;
            } else {
                // The stored count is parsed as currency and rounded to the nearest whole number.
                // A value outside the qint16 range raises error 6, which abandons the load.
                const double n =
                    std::nearbyint(u_.TextoAMoneda(u_.ValorCampo(campo(rs, "CantLineas"))).toDouble());
                if (n < -32768 || n > 32767) throw platform::Error(6, QStringLiteral("Desbordamiento"));
                limiteHoja_ = qint16(n);
            }
            ModGlobal::gDB.CierraRecordset(rs);
        });
        paso_([&] {
            QString valor = ModGlobal::Cfg(QStringLiteral("EntregaParcialRemito"));
            // The setting is read as a logical value; it decides the partial-delivery case of
            // cantidadesEntregadas.
            entregaParcial_ = ModGlobal::ValorLogico(valor, true);
        });
        // The prefix picks the purchase (C_) or sales (V_) tables for every query of the load.
        prefijo_ = a_.Compras ? QStringLiteral("C_") : QStringLiteral("V_");
        // TC is right-aligned to 4 characters. Purchases also match the supplier account, while
        // sales match the numeric complement, written unquoted.
        filtro_ = QStringLiteral(" WHERE TC = ") + literal(u_.AlineaDerecha(trimBlanks(a_.TC), 4)) +
                  QStringLiteral(" AND IDCOMPROBANTE = ") + literal(trimBlanks(a_.SucNroLetra)) +
                  (a_.Compras ? QStringLiteral(" AND CUENTA = ") + literal(a_.Proveedor)
                              : QStringLiteral(" AND IdComplemento = ") + complemento());
        orden_ = QStringLiteral(" ORDER BY ID ");
        // Only orders whose number starts with "9999" are repaired. The repair runs before
        // abrirFuentes so the lines are loaded after the updates.
        if (igual(a_.SucNroLetra.left(4), QStringLiteral("9999")) && igual(a_.TC, QStringLiteral("NP")))
            reparar();
        paso_([&] {
            const QString sistema = ModGlobal::gDB
                                        .DatosTabla(QStringLiteral("V_TA_CPTE"), a_.TC,
                                                    QStringLiteral("SISTEMA"), QStringLiteral("Codigo"), 8)
                                        .toString();
            // This must be known before abrirFuentes, whose choice of line order depends on it.
            sistemaCompras_ = igual(sistema, QStringLiteral("COMPRAS"));
        });
        abrirFuentes();
        // The same columns are read from every result of these queries.
        columnasLinea_.clear();
        columnasCabecera_.clear();
        // Lines without their header are no voucher to load.
        if (cabecera_.State() == 0 || cabecera_.Bof()) {
            // A header query that did not open shows no message here; only an opened, empty result
            // reports the voucher as not found.
            if (cabecera_.State() != 0) noEncontrado();
        } else {
            // The reparto id goes back to the caller only on the sales side, rounded from the
            // leading number of the header's text, and raises error 6 outside the qint16 range.
            if (!sistemaCompras_ && a_.IdRepartoRM)
                paso_([&] {
                    const double id = std::nearbyint(DB_Dll::leadingNumber(texto(cabecera_, "IdReparto")));
                    if (id < -32768 || id > 32767) throw platform::Error(6, QStringLiteral("Desbordamiento"));
                    *a_.IdRepartoRM = qint16(id);
                });
            // Tasks, then articles, then the other grid. The notices follow, and finally the
            // header is assigned to the caller's recordset.
            cargarTareas();
            cargarArticulos();
            cargarOtros();
            avisarAlFinal();
            if (a_.LrcsCpte) *a_.LrcsCpte = cabecera_;
        }
    } catch (const platform::PasoAbandonado&) {
        // A row left half-filled is emptied: it is not taken for a loaded line.
        if (grillaEnCurso_ && filaEnCurso_ > 0 && filaEnCurso_ < grillaEnCurso_->rows())
            for (int c = 0; c < grillaEnCurso_->cols(); ++c)
                grillaEnCurso_->setTextMatrix(filaEnCurso_, c, QString());
    }
    // Runs on both the normal and the abandoned path. The header is not in the list, since it may
    // have been handed to the caller.
    for (Recordset* rs : {&lineasTareas_, &lineas_, &observ_, &articulo_})
        if (rs->State() != 0) rs->Close();
}

} // namespace cptes

void ClsCmnCptes::AsignarDatosComprobante(const QString& TC, const QString& SucNroLetra,
                                          const QString& IdComplemento, platform::Grid* MSFlexGrid1,
                                          platform::Grid* MSFlexGrid2, platform::Grid* MSFlexGrid3,
                                          const QVariant& Inicializar, platform::db::Recordset* LrcsCpte,
                                          bool Compras, const QString& Proveedor, qint16* IdRepartoRM,
                                          bool ConvertirMoneda, const QString& WhrTareas,
                                          const QString& CpteDestino, QString* LetraDestino,
                                          const QVariant& esModificacion, const QString& WhrInsumos) {
    // Inicializar plays no part in the load; esModificacion is read as a boolean below.
    Q_UNUSED(Inicializar)
    cptes::Carga::Argumentos a;
    a.TC = TC;
    a.SucNroLetra = SucNroLetra;
    a.IdComplemento = IdComplemento;
    a.tareas = MSFlexGrid1;
    a.articulos = MSFlexGrid2;
    a.otros = MSFlexGrid3;
    a.LrcsCpte = LrcsCpte;
    a.Compras = Compras;
    a.Proveedor = Proveedor;
    a.IdRepartoRM = IdRepartoRM;
    a.ConvertirMoneda = ConvertirMoneda;
    a.WhrTareas = WhrTareas;
    a.CpteDestino = CpteDestino;
    a.LetraDestino = LetraDestino;
    a.esModificacion = esModificacion.toBool();
    a.WhrInsumos = WhrInsumos;
    // A temporary loader holds all of the load's state and ends with this call, so nothing carries
    // over to the next voucher.
    cptes::Carga(*this, std::move(a)).ejecutar();
}
