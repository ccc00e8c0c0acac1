// The loader of stored vouchers: each demo voucher against its hand-worked grids (cases in
// cargas/), then the conversions, limits, repairs and bad input one at a time.
#include "vouchertestsupport.h"

#include "platform/db/recordset.h"
#include "platform/environment.h"
#include "rates/buscaarticulo.h"
#include "shell/globales.h"

#include "support/scriptedoperator.h"

#include <QFile>
#include <QTextStream>

#include <map>

using namespace vouchertest;
using platform::Grid;
using testsupport::ScriptedOperator;

namespace {

// ---- the names of the grids' columns, as the case files use them

const std::map<QString, int>& columnasTareas() {
    using namespace ColTareas;
    static const std::map<QString, int> m = {
        {QStringLiteral("Codigo"), Codigo},
        {QStringLiteral("Descripcion"), Descripcion},
        {QStringLiteral("Cantidad"), Cantidad},
        {QStringLiteral("Importe"), Importe},
        {QStringLiteral("Total"), Total},
        {QStringLiteral("ImporteSinIva"), ImporteSinIva},
        {QStringLiteral("ObservAdic"), ObservAdic},
        {QStringLiteral("FechaInicio"), FechaInicio},
        {QStringLiteral("FechaFin"), FechaFin},
        {QStringLiteral("IdTecnico"), IdTecnico},
        {QStringLiteral("CodigoOriginal"), CodigoOriginal},
        {QStringLiteral("FechaRealInicio"), FechaRealInicio},
        {QStringLiteral("FechaRealFin"), FechaRealFin},
        {QStringLiteral("Prioridad"), Prioridad},
        {QStringLiteral("Usuario"), Usuario},
        {QStringLiteral("FhPresentacion"), FhPresentacion},
        {QStringLiteral("FhEmision"), FhEmision},
        {QStringLiteral("NroExp"), NroExp},
        {QStringLiteral("FhEntrega"), FhEntrega},
    };
    return m;
}

const std::map<QString, int>& columnasArticulos() {
    using namespace ColArt;
    static const std::map<QString, int> m = {
        {QStringLiteral("Codigo"), Codigo},
        {QStringLiteral("Descripcion"), Descripcion},
        {QStringLiteral("Lista"), Lista},
        {QStringLiteral("Espesor"), Espesor},
        {QStringLiteral("Ancho"), Ancho},
        {QStringLiteral("Unidad"), Unidad},
        {QStringLiteral("Cantidad"), Cantidad},
        {QStringLiteral("Coeficiente"), Coeficiente},
        {QStringLiteral("UnidadEquiv"), UnidadEquiv},
        {QStringLiteral("CantidadEquiv"), CantidadEquiv},
        {QStringLiteral("PorcDtoArticulo"), PorcDtoArticulo},
        {QStringLiteral("UnidadPrecio"), UnidadPrecio},
        {QStringLiteral("ImportePorUnidadPrecio"), ImportePorUnidadPrecio},
        {QStringLiteral("Importe"), Importe},
        {QStringLiteral("Total"), Total},
        {QStringLiteral("EsExento"), EsExento},
        {QStringLiteral("PrecioSinIva"), PrecioSinIva},
        {QStringLiteral("TotalFinal"), TotalFinal},
        {QStringLiteral("PideSerie"), PideSerie},
        {QStringLiteral("PideLote"), PideLote},
        {QStringLiteral("NroLote"), NroLote},
        {QStringLiteral("NroSerie"), NroSerie},
        {QStringLiteral("RestoPorAplicar"), RestoPorAplicar},
        {QStringLiteral("ListaConIva"), ListaConIva},
        {QStringLiteral("PrecioConIva"), PrecioConIva},
        {QStringLiteral("TipoCoeficiente"), TipoCoeficiente},
        {QStringLiteral("TasaIva"), TasaIva},
        {QStringLiteral("LoteOrigen"), LoteOrigen},
        {QStringLiteral("LoteAduana"), LoteAduana},
        {QStringLiteral("CostoUnitario"), CostoUnitario},
        {QStringLiteral("CuentaContable"), CuentaContable},
        {QStringLiteral("Impuestos"), Impuestos},
        {QStringLiteral("UnidadBase"), UnidadBase},
        {QStringLiteral("Perecedero"), Perecedero},
        {QStringLiteral("DescripcionTipo"), DescripcionTipo},
        {QStringLiteral("Presentacion"), Presentacion},
        {QStringLiteral("CantidadM3"), CantidadM3},
        {QStringLiteral("CantidadBultos"), CantidadBultos},
        {QStringLiteral("CantidadKg"), CantidadKg},
        {QStringLiteral("UnidadOriginal"), UnidadOriginal},
        {QStringLiteral("CpteOrigenLinea"), CpteOrigenLinea},
        {QStringLiteral("CodArtProveedor"), CodArtProveedor},
        {QStringLiteral("CodigoBarras"), CodigoBarras},
        {QStringLiteral("PrecioSinIvaOriginal"), PrecioSinIvaOriginal},
        {QStringLiteral("PrecioLista"), PrecioLista},
        {QStringLiteral("PideMedidas"), PideMedidas},
        {QStringLiteral("LargoAnterior"), LargoAnterior},
        {QStringLiteral("EnComodato"), EnComodato},
        {QStringLiteral("Itc"), Itc},
        {QStringLiteral("PideEquivalencia"), PideEquivalencia},
        {QStringLiteral("SecuenciaOrigen"), SecuenciaOrigen},
        {QStringLiteral("CodProveedor"), CodProveedor},
    };
    return m;
}

const std::map<QString, int>& columnasOtros() {
    static const std::map<QString, int> m = {
        {QStringLiteral("Detalle"), ColOtros::Detalle},
        {QStringLiteral("ImporteSinIva"), ColOtros::ImporteSinIva},
        {QStringLiteral("Importe"), ColOtros::Importe},
        {QStringLiteral("Cuenta"), ColOtros::Cuenta},
    };
    return m;
}

// One case file: the loader's arguments and the expected grids.
struct Caso {
    std::map<QString, QString> args;
    struct Tabla {
        int filas = 0;
        QStringList columnas;
        std::map<int, QStringList> valores; // by row
    };
    std::map<QString, Tabla> grillas;
    QString error;
    QString arg(const char* k) const {
        const auto it = args.find(QLatin1String(k));
        return it == args.end() ? QString() : it->second;
    }
    bool si(const char* k) const { return arg(k).compare(QLatin1String("si"), Qt::CaseInsensitive) == 0; }
};

QString celdaDelArchivo(const QString& c) {
    return c.size() >= 2 && c.startsWith(QLatin1Char('"')) && c.endsWith(QLatin1Char('"'))
               ? c.mid(1, c.size() - 2)
               : c;
}

Caso leeCaso(const QString& nombre) {
    Caso k;
    QFile f(testsupport::sourceDir() + QStringLiteral("/tests/vouchers/engine/cargas/") + nombre +
            QStringLiteral("/caso.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        k.error = QStringLiteral("no se puede leer ") + f.fileName();
        return k;
    }
    QTextStream in(&f);
    Caso::Tabla* tabla = nullptr;
    bool encabezado = false;
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        if (linea.trimmed().isEmpty() || linea.startsWith(QLatin1Char('#'))) continue;
        if (linea.startsWith(QLatin1Char('['))) {
            const QStringList partes =
                linea.mid(1, linea.indexOf(QLatin1Char(']')) - 1).split(QLatin1Char(' '));
            tabla = &k.grillas[partes.value(0)];
            tabla->filas = partes.value(1).toInt();
            encabezado = true;
            continue;
        }
        if (!tabla) {
            const qsizetype igual = linea.indexOf(QLatin1Char('='));
            k.args[linea.left(igual).trimmed()] = linea.mid(igual + 1).trimmed();
            continue;
        }
        const QStringList celdas = linea.split(QLatin1Char('\t'));
        if (encabezado) {
            tabla->columnas = celdas;
            encabezado = false;
            continue;
        }
        if (celdas.size() != tabla->columnas.size()) {
            k.error = QStringLiteral("fila con ") + QString::number(celdas.size()) +
                      QStringLiteral(" celdas: ") + linea;
            return k;
        }
        QStringList v;
        for (const QString& c : celdas)
            v << celdaDelArchivo(c);
        tabla->valores[v.first().toInt()] = v;
    }
    return k;
}

// ---- the fixture shared by every loader test

class Loader : public testsupport::EmpresaDemo {
protected:
    void SetUp() override {
        EmpresaDemo::SetUp();
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
        ModGlobal::gUnidadKG = QStringLiteral("KG");
        ModGlobal::gUnidadBL = QStringLiteral("BL");
        ModGlobal::gUnidadM3 = QStringLiteral("M3");
        ModGlobal::gMadTiras = QStringLiteral("TI");
    }
    void TearDown() override {
        ModGlobal::gCantidadDecimales.clear();
        ModGlobal::gUnidadKG.clear();
        ModGlobal::gUnidadBL.clear();
        ModGlobal::gUnidadM3.clear();
        ModGlobal::gMadTiras.clear();
        ModGlobal::gMaderera = false;
        ModGlobal::gRazonSocialPorUneg = false;
        ClsCmnCptes::setProgramas({});
        EmpresaDemo::TearDown();
    }

    // The loader's arguments that the tests change.
    struct Args {
        QString TC, id, complemento = QStringLiteral("0");
        bool compras = false;
        QString proveedor;
        qint16 reparto = 0;
        bool convertir = false;
        QString destino, letra;
        bool modificacion = false;
    };
    void carga(Args& a, const QString& layoutTC = QString()) {
        g.disponer(cptes, layoutTC.isEmpty() ? (a.destino.isEmpty() ? a.TC : a.destino) : layoutTC);
        cptes.AsignarDatosComprobante(a.TC, a.id, a.complemento, &g.tareas, &g.articulos, &g.otros,
                                      QVariant(), &cabecera, a.compras, a.proveedor, &a.reparto, a.convertir,
                                      QString(), a.destino, &a.letra, a.modificacion);
    }
    QString art(int fila, int col) { return g.articulos.textMatrix(fila, col); }
    // Codes of the article rows, "" for an empty row.
    QStringList codigos() {
        QStringList c;
        for (int r = 1; r < g.articulos.rows(); ++r)
            c << art(r, ColArt::Codigo);
        return c;
    }

    ClsCmnCptes cptes;
    Grillas g;
    platform::db::Recordset cabecera;
};

// ---- the demo vouchers, cell by cell

class DemoVoucher : public Loader, public ::testing::WithParamInterface<const char*> {};

TEST_P(DemoVoucher, LoadsTheGridsWorkedOutByHand) {
    const Caso k = leeCaso(QLatin1String(GetParam()));
    ASSERT_TRUE(k.error.isEmpty()) << k.error.toStdString();
    ModGlobal::gMaderera = k.si("Maderera");
    Args a;
    a.TC = k.arg("TC");
    a.id = k.arg("SucNroLetra");
    a.complemento = k.arg("IdComplemento");
    a.compras = k.si("Compras");
    a.proveedor = k.arg("Proveedor");
    a.convertir = k.si("ConvertirMoneda");
    a.destino = k.arg("CpteDestino");
    a.letra = k.arg("LetraDestino");
    a.reparto = qint16(k.arg("IdRepartoRM").toInt());
    ScriptedOperator op;
    carga(a);

    const std::map<QString, std::pair<Grid*, const std::map<QString, int>*>> grillas = {
        {QStringLiteral("tareas"), {&g.tareas, &columnasTareas()}},
        {QStringLiteral("articulos"), {&g.articulos, &columnasArticulos()}},
        {QStringLiteral("otros"), {&g.otros, &columnasOtros()}},
    };
    for (const auto& [nombre, tabla] : k.grillas) {
        SCOPED_TRACE(nombre.toStdString());
        ASSERT_TRUE(grillas.count(nombre));
        const Grid& grilla = *grillas.at(nombre).first;
        const auto& columnas = *grillas.at(nombre).second;
        EXPECT_EQ(grilla.rows(), tabla.filas);
        for (int r = 1; r < grilla.rows(); ++r) {
            const auto fila = tabla.valores.find(r);
            if (fila == tabla.valores.end()) {
                EXPECT_TRUE(grilla.textMatrix(r, 0).isEmpty()) << "row " << r << " should be empty";
                continue;
            }
            for (int i = 1; i < tabla.columnas.size(); ++i) {
                const QString& col = tabla.columnas.at(i);
                ASSERT_TRUE(columnas.count(col)) << "unknown column " << col.toStdString();
                EXPECT_EQ(grilla.textMatrix(r, columnas.at(col)), fila->second.at(i))
                    << "row " << r << ", " << col.toStdString();
            }
        }
    }
    if (!k.arg("salida.LetraDestino").isEmpty()) {
        EXPECT_EQ(a.letra, k.arg("salida.LetraDestino"));
    }
    if (!k.arg("salida.IdRepartoRM").isEmpty()) {
        EXPECT_EQ(a.reparto, k.arg("salida.IdRepartoRM").toInt());
    }
    // The caller receives the header, open on its row.
    ASSERT_EQ(cabecera.State(), 1);
    EXPECT_EQ(cabecera.value(QStringLiteral("IDCOMPROBANTE")).toString(), a.id);
}

INSTANTIATE_TEST_SUITE_P(Cargas, DemoVoucher,
                         ::testing::Values("factura", "pedido_a_factura", "remito_a_credito", "maderera",
                                           "moneda_extranjera"),
                         [](const auto& i) { return std::string(i.param); });

} // namespace
