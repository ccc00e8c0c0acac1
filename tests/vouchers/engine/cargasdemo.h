#pragma once

// The demo vouchers loaded into freshly laid-out grids and compared, cell by cell, with the grids
// worked out by hand in cargas/<case>/caso.txt (the format is in cargas/README.md). A test that
// goes on from a loaded voucher (to its totals, its posting) starts from the same case:
//
//     const cargasdemo::Caso k = cargasdemo::leeCaso(QStringLiteral("remito_a_credito"));
//     cargasdemo::Cargado c(k);   // settings written, grids laid out, voucher loaded
//     cargasdemo::comparaGrillas(k, c.grillas);
//
// Needs the demo company open (testsupport::EmpresaDemo).

#include "vouchertestsupport.h"

#include "platform/db/recordset.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <map>
#include <utility>

namespace cargasdemo {

// ---- the names of the grids' columns, as the case files use them

inline const std::map<QString, int>& columnasTareas() {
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

inline const std::map<QString, int>& columnasArticulos() {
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

inline const std::map<QString, int>& columnasOtros() {
    static const std::map<QString, int> m = {
        {QStringLiteral("Detalle"), ColOtros::Detalle},
        {QStringLiteral("ImporteSinIva"), ColOtros::ImporteSinIva},
        {QStringLiteral("Importe"), ColOtros::Importe},
        {QStringLiteral("Cuenta"), ColOtros::Cuenta},
    };
    return m;
}

// One case file: the settings, the loader's arguments and the expected grids.
struct Caso {
    std::map<QString, QString> args;
    std::map<QString, QString> ajustes; // settings of group DATOS written before the load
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

inline QString celdaDelArchivo(const QString& c) {
    return c.size() >= 2 && c.startsWith(QLatin1Char('"')) && c.endsWith(QLatin1Char('"'))
               ? c.mid(1, c.size() - 2)
               : c;
}

inline Caso leeCaso(const QString& nombre) {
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
            const QString clave = linea.left(igual).trimmed();
            const QString valor = linea.mid(igual + 1).trimmed();
            if (clave.startsWith(QLatin1String("ajuste.")))
                k.ajustes[clave.mid(7)] = valor;
            else
                k.args[clave] = valor;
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

// ---- the load and the comparison

// The case's voucher as a voucher program loads it: its settings written, the grids laid out for
// the type it becomes (or its own) and the stored voucher loaded with the case's arguments. The
// start-up globals are the caller's (vouchertest::GlobalesDeLaDemo); the timber mode is the
// case's while this lives.
struct Cargado {
    ClsCmnCptes cptes;
    vouchertest::Grillas grillas;
    platform::db::Recordset cabecera;
    QString letra;      // LetraDestino as the loader leaves it
    qint16 reparto = 0; // IdRepartoRM as the loader leaves it

    explicit Cargado(const Caso& k) : madereraAntes_(ModGlobal::gMaderera) {
        for (const auto& [clave, valor] : k.ajustes)
            vouchertest::ajuste(clave.toLatin1().constData(), valor.toUtf8().constData());
        ModGlobal::gMaderera = k.si("Maderera");
        // Made after the settings: its set-up reads the general VAT rate.
        cptes = ClsCmnCptes();
        const QString destino = k.arg("CpteDestino");
        grillas.disponer(cptes, destino.isEmpty() ? k.arg("TC") : destino);
        letra = k.arg("LetraDestino");
        reparto = qint16(k.arg("IdRepartoRM").toInt());
        cptes.AsignarDatosComprobante(k.arg("TC"), k.arg("SucNroLetra"), k.arg("IdComplemento"),
                                      &grillas.tareas, &grillas.articulos, &grillas.otros, QVariant(),
                                      &cabecera, k.si("Compras"), k.arg("Proveedor"), &reparto,
                                      k.si("ConvertirMoneda"), QString(), destino, &letra);
    }
    ~Cargado() { ModGlobal::gMaderera = madereraAntes_; }
    Cargado(const Cargado&) = delete;
    Cargado& operator=(const Cargado&) = delete;

private:
    bool madereraAntes_;
};

// Every grid the case lists: its row count, the listed cells of its rows, and the rows it does not
// list empty.
inline void comparaGrillas(const Caso& k, const vouchertest::Grillas& g) {
    const std::map<QString, std::pair<const platform::Grid*, const std::map<QString, int>*>> grillas = {
        {QStringLiteral("tareas"), {&g.tareas, &columnasTareas()}},
        {QStringLiteral("articulos"), {&g.articulos, &columnasArticulos()}},
        {QStringLiteral("otros"), {&g.otros, &columnasOtros()}},
    };
    for (const auto& [nombre, tabla] : k.grillas) {
        SCOPED_TRACE(nombre.toStdString());
        ASSERT_TRUE(grillas.count(nombre));
        const platform::Grid& grilla = *grillas.at(nombre).first;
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
}

} // namespace cargasdemo
