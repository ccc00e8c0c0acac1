#include "articulos/buscaarticulo.h"

#include "articulos/etiquetabalanza.h"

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
#include <QFileInfo>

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
    const QString exe = QFileInfo(platform::environment::executableName()).completeBaseName();
    for (const QString& n : nombres)
        if (QFileInfo(n).completeBaseName().compare(exe, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool esNumerico(const QString& texto) {
    return !texto.isEmpty() && platform::parseNumber(texto).has_value();
}

// Every query of one call, on the caller's recordset.
class Consultas {
public:
    Consultas(Recordset& rs, bool soloLectura, QString& unidad)
        : rs_(rs), soloLectura_(soloLectura), unidad_(unidad) {}

    // The open step: true when the query returned a row, whose base unit is then the article's.
    bool abre(const QString& sql) {
        QString texto = sql;
        gDB.AbrirRecordset(texto, rs_, nullptr, soloLectura_ ? 0 : 2, soloLectura_ ? 1 : 3, -1, true);
        // A query the operator did not get to run leaves the set closed: that ends the search.
        if (rs_.State() == 0)
            throw platform::Error(
                platform::db::code::ObjectClosed,
                QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."));
        if (rs_.Bof()) return false;
        unidad_ = Utiles().ValorCampo(rs_.value(QStringLiteral("UdBase"))).toString();
        return true;
    }

    // The article code of the current row; a row without one is no article.
    QString idArticulo() {
        const QVariant v = rs_.value(QStringLiteral("IdArticulo"));
        if (v.isNull()) throw platform::Error(94, QStringLiteral("Uso no válido de Null"));
        return v.toString();
    }

private:
    Recordset& rs_;
    const bool soloLectura_;
    QString& unidad_;
};

// Codes and barcodes are stored right-aligned in 25 characters.
QString clave(const QString& codigo) {
    return DB_Dll::SQLValue(Utiles().AlineaDerecha(codigo, 25));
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
                   QString& LoteArt, const QString& TipoCpte, qint16& AvisoUNegocio) {
    if (trimBlanks(CodigoBuscado).isEmpty()) return false;

    const double divisor = balanza::Divisor(gDecimalesBalanza);
    balanza::Estado etiqueta;
    UnidadArt.clear();
    Consultas q(RsArticulo, AbreSoloLectura, UnidadArt);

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
        if (q.abre(kPorCodigo + clave(CodigoBuscado)) || q.abre(kPorBarra + clave(CodigoBuscado))) {
            encontrado = true;
            CodigoBuscado = q.idArticulo();
            etiqueta.candidato = false;
        }
    }

    if (!encontrado) {
        balanza::Decodifica(CodigoBuscado, etiqueta, CantidadArt, PrecioArt, gPlantillaBalanza, divisor);

        const QString k = clave(CodigoBuscado);
        auto conUnidad = [&k](const QString& unidad, const QString& columna) -> QString {
            return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(") + unidad +
                   QStringLiteral(",IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS WHERE ") + columna +
                   QStringLiteral(" = ") + k;
        };
        const QString segunda[] = {
            BuscaCodigoPrimero ? QString(kPorBarra + k)
                               : QString(kArticulo + QStringLiteral("IDARTICULO = ") + k),
            kArticulo + QStringLiteral("codigobarra =  ") + k,
            conUnidad(QStringLiteral("UD_TTE"), QStringLiteral("CODIGOBARRADUN")),
            conUnidad(QStringLiteral("UMCB1"), QStringLiteral("CODIGOBARRA1")),
            conUnidad(QStringLiteral("UMCB2"), QStringLiteral("CODIGOBARRA2")),
            conUnidad(QStringLiteral("UMCB3"), QStringLiteral("CODIGOBARRA3")),
            conUnidad(QStringLiteral("UMCB4"), QStringLiteral("CODIGOBARRA4")),
            kArticulo + QStringLiteral("IDARTICULO = ") + k,
        };
        for (const QString& sql : segunda) {
            if (q.abre(sql)) {
                encontrado = true;
                CodigoBuscado = q.idArticulo();
                break;
            }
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
                    hit = q.abre(kArticulo + QStringLiteral("idarticulo = ") + clave(CodigoBuscado));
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
        DescripcionArt = Utiles().ValorCampo(RsArticulo.value(QStringLiteral("Descripcion"))).toString();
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
