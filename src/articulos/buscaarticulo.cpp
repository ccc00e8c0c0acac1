#include "articulos/buscaarticulo.h"

#include "articulos/etiquetabalanza.h"
#include "articulos/leidos.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/globales.h"

#include "platform/blanks.h"
#include "platform/db/dberrors.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QCoreApplication>

namespace ModGlobal {

using platform::Currency;
using platform::trimBlanks;
using platform::db::Recordset;

namespace {

ProgramasBuscaArticulo& programas() {
    static ProgramasBuscaArticulo lista{
        {QStringLiteral("articulos"), QStringLiteral("abmarticulos")},
        {QStringLiteral("ventas"), QStringLiteral("ventasmostrador"), QStringLiteral("ventastactil"),
         QStringLiteral("facturaremitos")},
    };
    return lista;
}

bool esPrograma(const QStringList& nombres) {
    return platform::environment::runsAs(nombres);
}

bool esNumerico(const QString& texto) {
    return !texto.isEmpty() && platform::parseNumber(texto).has_value();
}

// Every query of one call, on the caller's recordset.
class Consultas {
public:
    Consultas(Recordset& rs, bool soloLectura, QString& unidad, const articulos::Leidos* leidos)
        : rs_(rs), soloLectura_(soloLectura), unidad_(unidad), leidos_(leidos) {}

    // The open step: true when the query returned a row, whose base unit is then the article's.
    bool abre(const QString& sql) {
        leida_ = false;
        QString texto = sql;
        gDB.AbrirRecordset(texto, rs_, nullptr, soloLectura_ ? 0 : 2, soloLectura_ ? 1 : 3, -1, true);
        // A query the operator did not get to run leaves the set closed: that ends the search.
        if (rs_.State() == 0)
            throw platform::Error(
                platform::db::code::ObjectClosed,
                QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."));
        return fila();
    }

    // The same for the look-up by code of the aligned code `codigo`, the query `consulta` followed
    // by the code: a read-only set is the row read beforehand, when the caller's read holds it.
    bool porCodigo(const QString& consulta, const QString& codigo) {
        const QVariantList* leida = leidos_ && soloLectura_ ? leidos_->articulo(codigo) : nullptr;
        if (!leida) return abre(consulta + DB_Dll::SQLValue(codigo));
        if (rs_.State() != 0) rs_.Close();
        rs_.attach(platform::db::ResultSet{leidos_->campos(), {*leida}}, &gDB.gCnn());
        leida_ = true;
        return fila();
    }

    // The article code of the current row; a row without one is no article.
    QString idArticulo() {
        const QVariant v = valor(&articulos::Leidos::Columnas::idArticulo, QStringLiteral("IdArticulo"));
        if (v.isNull()) throw platform::Error(94, QStringLiteral("Uso no válido de Null"));
        return v.toString();
    }
    QVariant descripcion() {
        return valor(&articulos::Leidos::Columnas::descripcion, QStringLiteral("Descripcion"));
    }

private:
    bool fila() {
        if (rs_.Bof()) return false;
        unidad_ = Utiles()
                      .ValorCampo(valor(&articulos::Leidos::Columnas::udBase, QStringLiteral("UdBase")))
                      .toString();
        return true;
    }

    // A field of the current row: a row read beforehand has its fields' places found once.
    QVariant valor(int articulos::Leidos::Columnas::*columna, const QString& nombre) {
        const int i = leida_ ? leidos_->columnas().*columna : -1;
        return i >= 0 ? rs_.value(i) : rs_.value(nombre);
    }

    bool leida_ = false;

    Recordset& rs_;
    const bool soloLectura_;
    QString& unidad_;
    const articulos::Leidos* leidos_;
};

// Codes and barcodes are stored right-aligned in 25 characters.
QString alineado(const QString& codigo) {
    return Utiles().AlineaDerecha(codigo, 25);
}
QString clave(const QString& codigo) {
    return DB_Dll::SQLValue(alineado(codigo));
}

const QString kArticulo = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE ");
// The first two lookups, tried before any label decoding.
const QString kPorCodigo =
    QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE idarticulo =  ");
const QString kPorBarra =
    QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE codigobarra =  ");

bool porProveedor(Consultas& q, const QString& codigo, const QString& cuenta) {
    return q.abre(kArticulo + QStringLiteral("CodigoArtProveedor = ") + DB_Dll::SQLValue(codigo) +
                  QStringLiteral(" and CuentaProveedor = ") + DB_Dll::SQLValue(cuenta));
}

} // namespace

const ProgramasBuscaArticulo& programasBuscaArticulo() {
    return programas();
}

ProgramasBuscaArticulo setProgramasBuscaArticulo(const ProgramasBuscaArticulo& nuevos) {
    ProgramasBuscaArticulo viejos = programas();
    programas() = nuevos;
    return viejos;
}

bool BuscaArticulo(QString& CodigoBuscado, Recordset& RsArticulo, bool AbreSoloLectura,
                   bool& BuscaCodigoPrimero, QString& DescripcionArt, const QString& CtaProveedor,
                   QString& UnidadArt, const QString& IdListaProv, double& CantidadArt, Currency& PrecioArt,
                   QString& LoteArt, const QString& TipoCpte, qint16& AvisoUNegocio,
                   const articulos::Leidos* Leidos) {
    if (trimBlanks(CodigoBuscado).isEmpty()) return false;

    const double divisor = balanza::Divisor(gDecimalesBalanza);
    balanza::Estado etiqueta;
    UnidadArt.clear();
    Consultas q(RsArticulo, AbreSoloLectura, UnidadArt, Leidos);

    if (CodigoBuscado.size() <= 3) BuscaCodigoPrimero = false;
    const bool mantenimiento = esPrograma(programas().mantenimientoArticulos);

    // "3*code": a quantity in front of the code.
    const qsizetype asterisco = CodigoBuscado.indexOf(QLatin1Char('*'));
    if (asterisco >= 0 && CodigoBuscado.size() >= 3 && !mantenimiento) {
        CantidadArt = Utiles().TextoAMoneda(CodigoBuscado.left(asterisco)).toDouble();
        if (CantidadArt != 0) {
            CodigoBuscado = trimBlanks(CodigoBuscado.mid(asterisco + 1));
            etiqueta.candidato = false;
        }
    }

    // "12Acode": a lot in front of the code; "Acode" an empty lot.
    if (gAsignaLoteIng || gAsignaLoteIngOP) {
        const qsizetype a = CodigoBuscado.indexOf(QLatin1Char('A'), 0, Qt::CaseInsensitive);
        if (CodigoBuscado.size() >= 3 && a >= 0) {
            const QString antes = CodigoBuscado.left(a);
            const QString despues = CodigoBuscado.mid(a + 1);
            if (esNumerico(antes) && esNumerico(despues)) {
                if (!mantenimiento) {
                    LoteArt = trimBlanks(antes);
                    CodigoBuscado = trimBlanks(despues);
                }
            } else if (a == 0 && esNumerico(despues)) {
                if (!mantenimiento) {
                    LoteArt.clear();
                    CodigoBuscado = trimBlanks(despues);
                }
            }
        }
    }

    // Nothing left to search ("12*"): a blank key would match articles with blank barcodes.
    if (trimBlanks(CodigoBuscado).isEmpty()) return false;

    bool encontrado = false;

    // Code and main barcode before any label decoding.
    if (BuscaCodigoPrimero) {
        if (q.porCodigo(kPorCodigo, alineado(CodigoBuscado)) || q.abre(kPorBarra + clave(CodigoBuscado))) {
            encontrado = true;
            CodigoBuscado = q.idArticulo();
            etiqueta.candidato = false;
        }
    }

    if (!encontrado) {
        balanza::Decodifica(CodigoBuscado, etiqueta, CantidadArt, PrecioArt, gPlantillaBalanza, divisor);

        const QString codigo = alineado(CodigoBuscado);
        const QString k = DB_Dll::SQLValue(codigo);
        auto conUnidad = [&k](const QString& unidad, const QString& columna) -> QString {
            return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(") + unidad +
                   QStringLiteral(",IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS WHERE ") + columna +
                   QStringLiteral(" = ") + k;
        };
        const QString porCodigo = kArticulo + QStringLiteral("IDARTICULO = ");
        // In this order, each query written only when the ones before found nothing.
        if ((BuscaCodigoPrimero ? q.abre(kPorBarra + k) : q.porCodigo(porCodigo, codigo)) ||
            q.abre(kArticulo + QStringLiteral("codigobarra =  ") + k) ||
            q.abre(conUnidad(QStringLiteral("UD_TTE"), QStringLiteral("CODIGOBARRADUN"))) ||
            q.abre(conUnidad(QStringLiteral("UMCB1"), QStringLiteral("CODIGOBARRA1"))) ||
            q.abre(conUnidad(QStringLiteral("UMCB2"), QStringLiteral("CODIGOBARRA2"))) ||
            q.abre(conUnidad(QStringLiteral("UMCB3"), QStringLiteral("CODIGOBARRA3"))) ||
            q.abre(conUnidad(QStringLiteral("UMCB4"), QStringLiteral("CODIGOBARRA4"))) ||
            q.porCodigo(porCodigo, codigo)) {
            encontrado = true;
            CodigoBuscado = q.idArticulo();
        }

        // A supplier's own code for the article, through a purchase list or the article's columns.
        const QString cuenta = trimBlanks(CtaProveedor);
        if (!encontrado && !cuenta.isEmpty()) {
            const QString lista = trimBlanks(IdListaProv);
            bool hit = false;
            if (!lista.isEmpty()) {
                if (q.abre(QStringLiteral(
                               "SELECT IDARTICULO,IDARTICULOPROVEEDOR,idunidad as UdBase FROM V_MA_PRECIOS "
                               "WHERE IDARTICULOPROVEEDOR = ") +
                           k + QStringLiteral(" and IDLISTA = ") +
                           DB_Dll::SQLValue(Utiles().AlineaDerecha(lista, 4)) +
                           QStringLiteral(" AND TIPOLISTA = 'C'"))) {
                    CodigoBuscado = q.idArticulo();
                    hit = q.porCodigo(kArticulo + QStringLiteral("idarticulo = "), alineado(CodigoBuscado));
                } else {
                    hit = porProveedor(q, Utiles().AlineaDerecha(CodigoBuscado, 25), cuenta);
                }
            } else {
                hit = porProveedor(q, Utiles().AlineaDerecha(CodigoBuscado, 25), cuenta);
            }
            if (hit) {
                encontrado = true;
                CodigoBuscado = q.idArticulo();
            } else if (CodigoBuscado.contains(QLatin1Char('.'))) {
                // Some suppliers' codes are stored as typed, not aligned.
                encontrado = porProveedor(q, trimBlanks(CodigoBuscado), cuenta);
            }
        }
    }

    if (!RsArticulo.Bof()) {
        // An article without a description is still the article.
        DescripcionArt = Utiles().ValorCampo(q.descripcion()).toString();
    }

    // The sales programs keep each business unit to its own articles.
    if (encontrado && gRazonSocialPorUneg && esPrograma(programas().ventas)) {
        const QString tc = TipoCpte.toUpper();
        if (tc != QLatin1String("FP") && tc != QLatin1String("NCFP") && tc != QLatin1String("NP")) {
            const QVariant tipo = RsArticulo.value(QStringLiteral("idTipo"));
            if (!tipo.isNull() && tipo.toString().compare(gUNegocio, Qt::CaseInsensitive) != 0) {
                if (AvisoUNegocio == 0) {
                    platform::msgBox(
                        QStringLiteral(
                            "Este articulo pertenece a una unidad de negocio distinta a la seleccionada"),
                        platform::mb::OKOnly, QCoreApplication::applicationName());
                    encontrado = false;
                } else if (AvisoUNegocio == 1) {
                    AvisoUNegocio = 2;
                }
            }
        }
    }

    balanza::CorrigeCantidad(CantidadArt, etiqueta, gPlantillaBalanza, UnidadArt, gUnidadKG);
    return encontrado;
}

} // namespace ModGlobal
