#include "articulos/precios.h"

#include "articulos/redondeo.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/clock.h"
#include "platform/db/dberrors.h"
#include "platform/db/recordset.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"
#include "shell/globales.h"

#include <QDateTime>

#include <cmath>
#include <initializer_list>
#include <limits>

using platform::Currency;
using platform::db::Recordset;

namespace {

// Whether a read of the settings met an error since it was last cleared (the read that failed
// has told the operator; its error is on the main connection's list).
bool falloLectura = false;

void vigilarLectura() {
    if (!ModGlobal::gDB.gCnn().errors().isEmpty()) falloLectura = true;
}

QString cfg(const QString& clave) {
    const QString valor = ModGlobal::Cfg(clave);
    vigilarLectura();
    return valor;
}

bool esSi(const QString& clave) {
    return cfg(clave).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

double tasa(const QString& clave) {
    return Utiles().TextoAMoneda(cfg(clave)).toDouble();
}

// Wide enough for the product of two amounts' counts of ten-thousandths.
__extension__ typedef __int128 Entero128;

bool esUnoDe(std::initializer_list<const char*> nombres) {
    const QString exe = platform::environment::executableName();
    for (const char* n : nombres)
        if (exe.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

PreciosArticulos::PreciosArticulos() {
    falloLectura = false;
    const double clase = DB_Dll::leadingNumber(cfg(QStringLiteral("ClasePrecioOferta")));
    // A class far out of range is no class a price column could have.
    mClasePrecioOferta = std::fabs(clase) < 32767 ? qint16(std::nearbyint(clase)) : qint16(0);
    mOfertaCantidadPrecioUnitario = esSi(QStringLiteral("OfertaCantidadPrecioUnitario"));
    mOfertaPorDescuento = esSi(QStringLiteral("OfertaPorDescuento"));

    VerAlicIVA();

    mUsaMultiplesDescuentosCompras = esSi(QStringLiteral("UsaMultiplesDescuentosCompras"));
    mClase2ConIVA = esSi(QStringLiteral("Clase2ConIVA"));
    mMaestroArticuloConIVA = esSi(QStringLiteral("MaestroArticuloConIVA"));
    mCompraSoloLoDeLista = esSi(QStringLiteral("CompraSoloLoDeLista"));
    mPreciosFinales = esSi(QStringLiteral("PreciosFinales"));
    mPreciosFinalesPerc = esSi(QStringLiteral("PreciosFinalesPerc"));
    mPreciosFinalesNeto = esSi(QStringLiteral("PreciosFinalesNeto"));

    // Purchases never work with final prices; the points of sale always do.
    if (esProgramaCompras())
        mPreciosFinales = false;
    else if (esProgramaPuntoDeVenta())
        mPreciosFinales = true;

    mCompraImporteListaBruto = esSi(QStringLiteral("CompraImporteListaBruto"));
    mFalloConfiguracion = falloLectura;
}

void PreciosArticulos::VerAlicIVA() {
    mCondicionIvaEmpresa = ModGlobal::CondicionIvaEmpresa(mUnegocio);
    vigilarLectura();
    const bool sinIva = vendeSinIva();
    gAlicIVA = sinIva ? 0 : tasa(QStringLiteral("PIVA"));
    gAlicIvaRec = sinIva ? 0 : tasa(QStringLiteral("PIVARec"));
}

bool PreciosArticulos::vendeSinIva() const {
    // Conditions 5 and 7 sell without VAT but buy with it.
    return ModGlobal::VendeSinIva(mCondicionIvaEmpresa) && !esProgramaCompras() && !mEsProveedores;
}

// ---- amount methods

Currency PreciosArticulos::ImporteConIva(Currency Importe, double Alic) const {
    return redondeo::conIva(Importe, Alic);
}

Currency PreciosArticulos::ImporteSinAlicIva(Currency Importe, double Alic) const {
    return redondeo::sinIva(Importe, Alic);
}

Currency PreciosArticulos::ImportePorcentajeDto(Currency Importe, double PorcDto) const {
    if (PorcDto == 0 || Importe == Currency()) return Currency();
    return redondeo::porcentaje(Importe, PorcDto);
}

Currency PreciosArticulos::ImporteMenosPorcDto(Currency Importe, double PorcDto) const {
    return redondeo::menosPorcentaje(Importe, PorcDto);
}

Currency PreciosArticulos::ImporteMoneda(Currency Importe, bool& lHayError, const QString& Moneda,
                                         Currency* Cotizacion, qint32* IdCotizacion, QString* fecha) {
    Currency cotizacionLocal = Currency::fromInteger(-1);
    qint32 idLocal = 0;
    QString fechaLocal;
    Currency& cotizacion = Cotizacion ? *Cotizacion : cotizacionLocal;
    qint32& id = IdCotizacion ? *IdCotizacion : idLocal;
    QString& dia = fecha ? *fecha : fechaLocal;
    const Utiles u;

    // The rates are kept one row per day at midnight: the server's day, not its time of day,
    // is what finds today's row.
    if (dia.trimmed().isEmpty()) {
        QDateTime ahora = ModGlobal::FechaServidor();
        if (!ahora.isValid()) ahora = platform::clock::now();
        dia = platform::formatDate(ahora.date());
    }
    // The code names a column of the rate table, so its alignment blanks go.
    const QString codigo = Moneda.trimmed();
    if (codigo == QLatin1String("1")) cotizacion = Currency::fromInteger(1);
    if (cotizacion != Currency::fromInteger(-1) || codigo == QLatin1String("1"))
        return producto(Importe, cotizacion);

    // The day as the workstation writes it; a text it cannot read never reaches the statement.
    const auto leida = platform::parseDateTime(dia);
    if (!leida) throw platform::notADate(dia);
    Recordset rs;
    ModGlobal::gDB.AbrirRecordset(
        QStringLiteral("SELECT * FROM TA_COTIZACION  with(nolock)  WHERE FECHA_HORA = ") +
            DB_Dll::dateLiteral(*leida) + QLatin1Char(' '),
        rs, nullptr, platform::db::cursor::ForwardOnly, platform::db::lock::ReadOnly);
    if (sinFilas(rs)) {
        ModGlobal::gDB.CierraRecordset(rs);
        id = 0;
        const QString descripcion =
            ModGlobal::gDB
                .DatosTabla(QStringLiteral("TA_MONEDAS"), codigo, QStringLiteral("DESCRIPCION"),
                            QStringLiteral("CODIGO"), 8, QString(), true)
                .toString();
        platform::msgBox(QStringLiteral("No se ha informado la cotización de ") + descripcion +
                             QStringLiteral(", para el dia ") + dia +
                             QStringLiteral(" por favor carguelo y vuelvalo a intentar!!!"),
                         platform::mb::Critical, QStringLiteral("Aviso al operador!!!"));
        lHayError = true;
        return Currency();
    }
    // A rate never stored (Null) reads as 0 and leaves the amount as it is, like a rate of 0.
    cotizacion = u.TextoAMoneda(u.ValorCampo(rs.value(QStringLiteral("MONEDA") + codigo)));
    if (cotizacion == Currency()) cotizacion = Currency::fromInteger(1);
    id = qint32(u.TextoAEntero(rs.value(QStringLiteral("id"))));
    ModGlobal::gDB.CierraRecordset(rs);
    return producto(Importe, cotizacion);
}

Currency PreciosArticulos::producto(Currency a, Currency b) {
    const Entero128 p = static_cast<Entero128>(a.raw()) * b.raw();
    Entero128 q = p / Currency::Scale;
    const Entero128 r = p % Currency::Scale;
    const Entero128 dos = (r < 0 ? -r : r) * 2;
    if (dos > Currency::Scale || (dos == Currency::Scale && (q % 2 != 0))) q += (p < 0 ? -1 : 1);
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        throw platform::Error(platform::err::Overflow, QStringLiteral("Desbordamiento"));
    return Currency::fromRaw(qint64(q));
}

bool PreciosArticulos::sinFilas(Recordset& rs) {
    if (rs.State() == 0)
        throw platform::Error(
            platform::db::code::ObjectClosed,
            QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."));
    return rs.Bof();
}

bool PreciosArticulos::esProgramaCompras() {
    return esUnoDe({"COMPRAS"});
}
bool PreciosArticulos::esProgramaPuntoDeVenta() {
    return esUnoDe({"PUNTOVENTA", "PUNTOVENTA2"});
}
bool PreciosArticulos::esProgramaDeArticulos() {
    return esUnoDe({"ARTICULOS", "ARTICULOS2", "FICHAARTICULO", "FICHAARTICULO2"});
}
