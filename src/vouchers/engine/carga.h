#pragma once

// The loader of a stored voucher into the voucher grids: the state one load shares between its
// phases (frame, task lines, article lines, other concepts). Internal to the engine.

#include "clscmncptes.h"
#include "internos.h"

#include "articulos/leidos.h"
#include "data/pasos.h"
#include "platform/currency.h"
#include "platform/db/recordset.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace cptes {

class Carga {
public:
    // The loader's arguments, as AsignarDatosComprobante receives them.
    struct Argumentos {
        QString TC, SucNroLetra, IdComplemento;
        platform::Grid* tareas = nullptr;
        platform::Grid* articulos = nullptr;
        platform::Grid* otros = nullptr;
        platform::db::Recordset* LrcsCpte = nullptr;
        bool Compras = false;
        QString Proveedor;
        qint16* IdRepartoRM = nullptr;
        bool ConvertirMoneda = false;
        QString WhrTareas, CpteDestino;
        QString* LetraDestino = nullptr;
        bool esModificacion = false;
        QString WhrInsumos;
    };

    Carga(ClsCmnCptes& cls, Argumentos a);
    // Runs the whole load; the operator's answers to its failures decide how far it goes.
    void ejecutar();

private:
    using Recordset = platform::db::Recordset;

    // ---- frame (clscmncptes_carga.cpp)
    void leerAjustes();
    void reparar();
    void abrirFuentes();
    QString consultaLineas() const;
    bool complementoEsNumero() const;
    QString complemento() const;
    // The operator is told that the voucher asked for is not there.
    void noEncontrado() const;
    void avisarAlFinal();
    // The articles of the voucher's lines and their unit equivalences, read at the first look-up
    // of an article; the finder and the packaging quantities take from it what it holds.
    const articulos::Leidos& leidos();
    // Whether the line's price list includes VAT: "-1", or "0" (also when the list has no
    // price for the article). The lists of the voucher's articles are read once.
    QString listaConIva();

    // ---- task lines (clscmncptes_carga_tareas.cpp)
    void cargarTareas();

    // ---- article lines (clscmncptes_carga_articulos.cpp)
    void cargarArticulos();
    // False when the line takes no row (repeated in a delivery run, another business unit).
    bool iniciarFila();
    void cantidadesEntregadas();
    double cantidadAplicada();
    void llenarFila();

    // ---- the rest of an article row (clscmncptes_carga_fila.cpp)
    void identidad();
    void precios();
    void unidades();
    void importes();
    void lotes();
    void totales();
    void resto();

    // ---- measures, packaging and marks, and the merge (clscmncptes_carga_medidas.cpp)
    void medidas();
    // The earlier row the new one was folded into, or -1.
    int fusionar();
    void empaque(int fila, bool sumar);
    void marcas();

    // ---- other concepts (clscmncptes_carga_otros.cpp)
    void cargarOtros();

    // ---- field and cell helpers
    QVariant campo(Recordset& rs, const char* nombre);
    QString texto(Recordset& rs, const char* nombre);     // the value as text ("" for Null)
    QString recortado(Recordset& rs, const char* nombre); // the same, trimmed
    double numero(Recordset& rs, const char* nombre);     // Null, blank or no number read as 0
    bool nulo(Recordset& rs, const char* nombre);
    QString linea(const char* nombre) { return recortado(lineas_, nombre); }
    double lineaNum(const char* nombre) { return numero(lineas_, nombre); }
    int filaArt() const;
    QString celda(int col) const;
    void celda(int col, const QString& texto);
    platform::Currency monto(int col) const; // a cell read as an amount
    double cotizacion() { return numero(cabecera_, "Cotizacion"); }
    // Whether the order's kilogram conversion applies to the line.
    bool aKilos();
    bool buscaArticulo(qint16& marca);
    // The letter of the voucher for the company's and the customer's VAT conditions; the same
    // for every line of the load, so it is worked out once.
    QString letra();
    // The description of an article type, looked up once per type in a load.
    QString descripcionTipo(const QString& tipo);

    ClsCmnCptes& cls_;
    Argumentos a_;
    const Utiles u_{};
    platform::Pasos paso_;

    // settings
    bool bultosApp_ = false, noConvertirKg_ = false, facturaPreparadas_ = false, preciosFinales_ = false;
    bool descargaRemitos_ = false, entregaParcial_ = true, ordenaPorCodigo_ = false, pideDeposito_ = false;
    QString condIva_;
    bool inversion_ = false;
    qint16 limiteHoja_ = 9999;
    QString prefijo_, filtro_, orden_;
    bool sistemaCompras_ = false;
    QString letra_;
    std::optional<QString> letraCliente_;
    std::map<QString, QString> tipos_;
    // Column numbers of the line, header and article fields by name: the loader reads some sixty
    // fields of every line. The article's are those of the rows read beforehand.
    QHash<const char*, int> columnasLinea_, columnasCabecera_, columnasArticulo_;
    articulos::Leidos leidos_;
    std::optional<QHash<QString, bool>> listasConIva_; // by article "|" list, trimmed, in capitals

    Recordset cabecera_, lineasTareas_, lineas_, observ_;

    // article phase
    int contador_ = 0;
    bool reusar_ = false;
    qint16 marcaUNeg_ = 0;
    QStringList listaReparto_;
    double entregado_ = 0, pendiente_ = 0, aplicado_ = 0;
    Recordset articulo_;
    bool articuloEncontrado_ = false;

    // the row being filled, cleared when the operator leaves the load half-way
    platform::Grid* grillaEnCurso_ = nullptr;
    int filaEnCurso_ = -1;

    // what the operator is told at the end
    QStringList lineasQueQuedan_;
    QStringList articulosFaltantes_;
};

} // namespace cptes
