/*
 * Adapts a query recordset to CacheFilas::Origen: counts and reads go to the recordset, and each
 * row becomes its column texts plus the tick, bold and colour that the dialog's settings call for.
 */
#include "lookup/filasconsulta.h"

#include "lookup/sqlconsulta.h"

#include "platform/error.h"
#include "platform/regional.h"
#include "platform/utiles.h"

namespace {

QString textoDe(const QVariant& v) {
    return platform::standardText(Utiles().ValorCampo(v));
}

} // namespace

FilasConsulta::FilasConsulta(const platform::db::Recordset& rs, Ajustes ajustes)
    : rs_(rs), ajustes_(std::move(ajustes)) {
    // A field the query does not return gives no pre-check, or no colour.
    campoDevuelto_ = rs_.indexOf(ajustes_.campoDevuelto);
    puntoPedido_ = rs_.indexOf(QStringLiteral("PUNTOPEDIDO"));
    stock_ = rs_.indexOf(QStringLiteral("Stock"));
}

int FilasConsulta::leidas() const {
    // A recordset in state 0 counts as having no rows and as complete, so the cache stops reading.
    return rs_.State() != 0 ? int(rs_.rowsFetched()) : 0;
}

bool FilasConsulta::leerMas(int filas) {
    return rs_.State() != 0 && rs_.fetchMore(filas);
}

bool FilasConsulta::completa() const {
    return rs_.State() == 0 || rs_.fetchedAll();
}

QString FilasConsulta::texto(int i, int col) {
    const QString t = textoDe(rs_.valueAt(i, col));
    return col == 0 ? t.trimmed() : Utiles().AlineaDerecha(t);
}

QString FilasConsulta::clave(int i, int col) {
    // A text is its own standard text: read where it is, without a copy.
    const QVariant& v = rs_.storedAt(i, col);
    // Date-typed fields take the general path even when they are stored as text.
    if (v.typeId() == QMetaType::QString && !platform::db::isDateType(rs_.fieldInfos()[col].type))
        return static_cast<const QString*>(v.constData())->trimmed();
    return textoDe(rs_.valueAt(i, col)).trimmed();
}

qint32 FilasConsulta::colorStock(int i) {
    if (puntoPedido_ < 0 || stock_ < 0) return platform::kDefaultColor;
    const Utiles util;
    const double p = util.TextoAMoneda(util.ValorCampo(rs_.valueAt(i, puntoPedido_))).toDouble();
    const double s = util.TextoAMoneda(util.ValorCampo(rs_.valueAt(i, stock_))).toDouble();
    // stkNivel holds four entries, so the level from nivelStock is taken as 1 to 4 and shifted
    // down to an index.
    const QVariant& nivel = ajustes_.stkNivel[SqlConsulta::nivelStock(p, s) - 1];
    // A blank level leaves the row in the default colour and, through fila, not bold.
    if (nivel.toString().trimmed().isEmpty()) return platform::kDefaultColor;
    return qint32(nivel.toLongLong());
}

CacheFilas::Fila FilasConsulta::fila(int i) {
    CacheFilas::Fila f;
    for (int j = 0; j < rs_.FieldCount(); ++j)
        f.textos.append(texto(i, j));
    if (ajustes_.checkBoxes && campoDevuelto_ >= 0) {
        const QString v = textoDe(rs_.valueAt(i, campoDevuelto_)).trimmed();
        // contains is a case-insensitive substring test on the whole default-values text.
        f.marcada = ajustes_.valoresDefault.contains(v, Qt::CaseInsensitive);
    }
    if (ajustes_.esArticulos && ajustes_.muestraStock) {
        qint32 color = platform::kDefaultColor;
        // The colouring passes over its own errors.
        try {
            color = colorStock(i);
        } catch (const platform::Error&) {
        }
        // Only a colour other than the default makes the row bold.
        if (color != platform::kDefaultColor) {
            f.negrita = true;
            f.color = color;
        }
    }
    return f;
}
