/*
 * Exercises PreciosArticulos on the demo company that Totales sets up. It covers the VAT and
 * discount arithmetic, the conversion of amounts by stored exchange rates, and ImporteLista, which
 * picks an article's price from the master or from a price list. Tests write the rows and settings
 * they need through sql and ajuste before they build the PreciosArticulos. Each check covers the
 * returned Currency and the in/out arguments: class, code, rate, row id, date, VAT-included amount
 * and grid cells. Sent statements are gathered in enviadas, so tests can count TA_COTIZACION
 * queries or inspect their text, and ScriptedOperator scripts and records every operator message.
 */
#include "articulos/precios.h"

#include "preciosdemo.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/globales.h"

#include "platform/grid/grid.h"

#include "platform/regional.h"

#include "support/dbsandbox.h"
#include "support/regionales.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using platform::Currency;
using testsupport::ScriptedOperator;

// Builds both the inputs and the expected amounts of the case tables from plain doubles, so a
// result and its expectation go through the same conversion.
Currency cur(double v) {
    return Currency::fromDouble(v);
}
// Left-pads a code with blanks to 25 characters, the width in which article codes are stored: "M0"
// becomes 23 blanks followed by "M0". Rows are inserted with it, and CostoDelMaestroEnMonedaLocal
// checks that ImporteLista hands codes back this way.
QString a25(const char* code) {
    return QString::fromUtf8(code).rightJustified(25, QLatin1Char(' '));
}
// Turns UTF-8 literals that carry accents, such as the expected operator messages, into QString.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// ---- amount arithmetic

TEST_F(Totales, AritmeticaDeImportes) {
    PreciosArticulos t; // no connection needed: a closed database reads every setting as empty
    enum Metodo { ConIva, SinIva, PorcDto, MenosDto };
    struct Caso {
        Metodo metodo;
        double importe, porcentaje, esperado;
    };
    // Traced: SinIva 1 at 21 is 1 / 1.21 = 0.826446…, kept as 0.8264. PorcDto 33.33 at 33.33 is
    // 11.108889, kept as 11.1089. ConIva 0.05 at 21 adds 0.0105 to give 0.0605. MenosDto with -10
    // takes off a negative discount, so 100 becomes 110.
    const Caso casos[] = {
        {ConIva, 100, 21, 121},        {ConIva, 0.05, 21, 0.0605}, {ConIva, 100, 0, 100},
        {ConIva, 0.0001, 50, 0.0001}, // VAT of 0.00005 rounds to even (0) before it is added
        {SinIva, 121, 21, 100},        {SinIva, 100, 0, 100},      {SinIva, 1, 21, 0.8264},
        {PorcDto, 100, 0, 0},          {PorcDto, 0, 10, 0},        {PorcDto, 33.33, 33.33, 11.1089},
        {PorcDto, 0.0003, 50, 0.0002}, // 0.00015: half to even
        {MenosDto, 100, 10, 90},       {MenosDto, 100, -10, 110},  {MenosDto, 0, 10, 0},
    };
    for (const Caso& c : casos) {
        Currency r;
        switch (c.metodo) {
        case ConIva:
            r = t.ImporteConIva(cur(c.importe), c.porcentaje);
            break;
        case SinIva:
            r = t.ImporteSinAlicIva(cur(c.importe), c.porcentaje);
            break;
        case PorcDto:
            r = t.ImportePorcentajeDto(cur(c.importe), c.porcentaje);
            break;
        case MenosDto:
            r = t.ImporteMenosPorcDto(cur(c.importe), c.porcentaje);
            break;
        }
        // The enum streams as its number, so a failure names the method by its position in Metodo.
        EXPECT_EQ(r, cur(c.esperado))
            << "method " << c.metodo << " on " << c.importe << " at " << c.porcentaje;
    }
}

TEST_F(Totales, ImporteMonedaConvierteAlaCotizacionDelDia) {
    // Adds two days of rates to the demo's. On 12/12 currency 2 has rate 0 and currency 3 has
    // none; on 14/12 they are 900 and 1000. The last case relies on the server's day being 14/12.
    sql(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda2, Moneda3) VALUES "
                       "('2026-12-12T00:00:00', 0, NULL), ('2026-12-14T00:00:00', 900, 1000)"));
    PreciosArticulos t;
    struct Caso {
        const char* moneda;
        std::optional<double> cotizacion; // given by the caller
        const char* fecha;
        double esperado;
        double cotizacionFinal;
        qint32 id;
        const char* fechaFinal;
    };
    // A nullopt rate means ImporteMoneda must look it up. The expected id is the TA_COTIZACION row
    // read, or 0 when none is read. Traced: currency 2 on 11/12 finds 1043.5, so 100 becomes
    // 104350. On 12/12 both the stored 0 and the NULL fall back to rate 1, yet id still reports
    // row 18.
    const Caso casos[] = {
        {"1", std::nullopt, "11/12/2026", 100, 1, 0, "11/12/2026"},
        {"2", 3, "11/12/2026", 300, 3, 0, "11/12/2026"},
        {"2", 0, "11/12/2026", 0, 0, 0, "11/12/2026"}, // a rate given is used as it is
        {"2", std::nullopt, "11/12/2026", 104350, 1043.5, 17, "11/12/2026"},
        {"   3", std::nullopt, "11/12/2026", 120245, 1202.45, 17, "11/12/2026"}, // stored alignment
        {"2", std::nullopt, "12/12/2026", 100, 1, 18, "12/12/2026"},             // rate 0
        {"3", std::nullopt, "12/12/2026", 100, 1, 18, "12/12/2026"},             // no rate stored
        {"2", std::nullopt, "", 90000, 900, 19, "14/12/2026"}, // the server's day, not its time
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.moneda) + " " + c.fecha);
        enviadas.clear();
        bool error = false;
        // -1 asks for a lookup; any other value, 0 included, is taken as the caller's rate and
        // written back unchanged.
        Currency cotizacion = c.cotizacion ? cur(*c.cotizacion) : Currency::fromInteger(-1);
        qint32 id = 0;
        QString fecha = QLatin1String(c.fecha);
        EXPECT_EQ(t.ImporteMoneda(cur(100), error, QLatin1String(c.moneda), &cotizacion, &id, &fecha),
                  cur(c.esperado));
        EXPECT_FALSE(error);
        EXPECT_EQ(cotizacion, cur(c.cotizacionFinal));
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(fecha, QLatin1String(c.fechaFinal));
        // Exactly one query reaches TA_COTIZACION when a rate is looked up. None is sent when the
        // caller gives the rate or the currency is "1", which converts at 1 without reading.
        EXPECT_EQ(consultasA("TA_COTIZACION"),
                  c.cotizacion || QLatin1String(c.moneda) == QLatin1String("1") ? 0 : 1);
    }
}

TEST_F(Totales, ImporteMonedaSinCotizacionDelDiaAvisa) {
    // This test adds no rate rows, so 13/12 has no rate. ImporteMoneda warns the operator naming
    // the currency, sets error, resets id from 5 to 0 and returns zero.
    PreciosArticulos t;
    const QString fecha = QStringLiteral("13/12/2026");
    ScriptedOperator op;
    // The scripted answer 1 is what the message box returns to ImporteMoneda.
    op.expectMsgBox(QStringLiteral("No se ha informado la cotización de DOLAR, para el dia ") + fecha, 1);
    bool error = false;
    qint32 id = 5;
    QString dia = fecha;
    EXPECT_EQ(t.ImporteMoneda(cur(100), error, QStringLiteral("2"), nullptr, &id, &dia), Currency());
    EXPECT_TRUE(error);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(op.shown.at(0).title, QStringLiteral("Aviso al operador!!!"));
    EXPECT_EQ(op.shown.at(0).buttons, platform::mb::Critical);
}

// A day the workstation cannot read (another order, a day that does not exist, a text that
// would widen the condition) is refused naming the form it expects, and no statement gets it.
TEST_F(Totales, ImporteMonedaRefusesADayTheWorkstationCannotRead) {
    PreciosArticulos t;
    // The texts are, in order: day and month in the other order, a 31 February, month 13, and a
    // text carrying a quote. Each must be refused with a thrown error before any statement is
    // sent.
    for (const char* texto : {"12/31/2026", "31/02/2026", "13/13/2026", "11/12/2026' OR '1'='1"}) {
        SCOPED_TRACE(texto);
        enviadas.clear();
        ScriptedOperator op;
        bool error = false;
        QString dia = QLatin1String(texto);
        // Reaching the line after the call means nothing was thrown, so the case fails; the catch
        // checks the error number and the exact message.
        try {
            t.ImporteMoneda(cur(100), error, QStringLiteral("2"), nullptr, nullptr, &dia);
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), platform::err::TypeMismatch);
            EXPECT_EQ(e.description(),
                      QStringLiteral("La fecha \"") + QLatin1String(texto) +
                          QStringLiteral("\" no es una fecha válida: escríbala como dd/mm/aaaa."));
        }
        EXPECT_EQ(consultasA("TA_COTIZACION"), 0);
        EXPECT_TRUE(op.shown.empty());
    }
}

// The day typed in the workstation's order finds that day's rate under every order, and the
// statement does not carry it in that order.
TEST_F(Totales, ImporteMonedaFindsTheDayTypedUnderEveryDateOrder) {
    sql(QStringLiteral(
        "INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda2) VALUES ('2026-12-14T00:00:00', 900)"));
    PreciosArticulos t;
    const struct {
        QDate dia;
        double tasa;
        qint32 id;
    } dias[] = {{QDate(2026, 12, 14), 900, 18}, {QDate(2026, 12, 3), 1035.5, 13}};
    // For each of the three regional settings, RegionalDelCaso applies r.ajustes for one
    // iteration, so formatDate types the day as that workstation writes it.
    for (const testsupport::Regional& r : testsupport::tresRegionales()) {
        for (const auto& d : dias) {
            SCOPED_TRACE(std::string(r.nombre) + " " + d.dia.toString(Qt::ISODate).toStdString());
            const testsupport::RegionalDelCaso ajustes(r.ajustes);
            enviadas.clear();
            ScriptedOperator op;
            bool error = false;
            Currency cotizacion = Currency::fromInteger(-1);
            qint32 id = 0;
            QString fecha = platform::formatDate(d.dia);
            EXPECT_EQ(t.ImporteMoneda(cur(100), error, QStringLiteral("2"), &cotizacion, &id, &fecha),
                      cur(100 * d.tasa));
            EXPECT_FALSE(error);
            EXPECT_EQ(cotizacion, cur(d.tasa));
            EXPECT_EQ(id, d.id);
            EXPECT_EQ(fecha, platform::formatDate(d.dia)); // shown as the workstation writes it
            EXPECT_TRUE(op.shown.empty());
            ASSERT_EQ(consultasA("TA_COTIZACION"), 1);
            // No sent statement may carry the day in the workstation's form, so the query text is
            // the same whatever order the workstation uses.
            for (const QString& s : enviadas)
                EXPECT_FALSE(testsupport::conFechaRegional(s, d.dia)) << s.toStdString();
        }
    }
}

// ---- article price lookup

// The call the cost recalculation makes: the article master's cost in local currency.
Currency costoLocal(PreciosArticulos& t, const QString& articulo, const QString& fecha) {
    qint16 clase = 0;
    QString codigo = articulo;
    bool tieneIva = false;
    Currency conIva;
    QString dia = fecha;
    QString codArtPro;
    Currency precioLista;
    // Class 0 with an empty list reads the article master's cost, as
    // OfertaDelMaestroReemplazaSoloPreciosDeVenta shows. Voucher currency "   1" asks for it in
    // local currency, converted by the rate of the given day.
    return t.ImporteLista(QString(), clase, codigo, &tieneIva, &conIva, QStringLiteral("V"), 0, &dia, 0,
                          QStringLiteral("   1"), &codArtPro, &precioLista, false, nullptr, false, 0,
                          nullptr);
}

TEST_F(Totales, CostoDelMaestroEnMonedaLocal) {
    // Adds a rate of 0 for currency 2 on 5/12, and an article M0 whose currency is '   0' and
    // whose cost is 7.
    sql(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda2) VALUES ('2026-12-05T00:00:00', 0);"
                       "INSERT INTO V_MA_ARTICULOS (IDARTICULO, MONEDA, COSTO) VALUES ('") +
        a25("M0") + QStringLiteral("', '   0', 7)"));
    PreciosArticulos t;
    struct Caso {
        const char* articulo;
        const char* fecha;
        double esperado;
    };
    // Traced: 4.80 dollars at 1043.50 is 5008.8. 13/12 has no rate and, per its case note, takes
    // the last earlier one, 1043.50 again. 05/12 finds rate 0, so 4.80 is returned unconverted.
    const Caso casos[] = {
        {"1001", "11/12/2026", 5008.8}, // 4.80 dollars at 1043.50
        {"1001", "13/12/2026", 5008.8}, // a day without rates takes the last one before it
        {"1001", "05/12/2026", 4.8},    // rate 0: unconverted
        {"1002", "11/12/2026", 350},    // pesos
        {"M0", "11/12/2026", 7},        // currency 0 is the local currency
    };
    for (const Caso& c : casos)
        EXPECT_EQ(costoLocal(t, QLatin1String(c.articulo), QLatin1String(c.fecha)), cur(c.esperado))
            << c.articulo << " " << c.fecha;

    // A voucher in dollars keeps the dollar price.
    qint16 clase = 0;
    QString codigo = QStringLiteral("1001");
    QString dia = QStringLiteral("11/12/2026");
    // Voucher currency "2" is the article's own currency, so the 4.80 comes back unconverted.
    // codigo is passed by reference and is overwritten with the stored 25-character code.
    EXPECT_EQ(t.ImporteLista(QString(), clase, codigo, nullptr, nullptr, QStringLiteral("V"), 0, &dia, 0,
                             QStringLiteral("2")),
              cur(4.8));
    EXPECT_EQ(codigo, a25("1001")); // the finder hands back the stored code
}

TEST_F(Totales, ArticuloEnBlancoYClaseInvalida) {
    PreciosArticulos t;
    ScriptedOperator op;
    // Cleared so the next check proves a blank code sends no statement at all.
    enviadas.clear();
    qint16 clase = 1;
    QString blanco = QStringLiteral("   ");
    QString fecha = QStringLiteral("11/12/2026");
    // A code of blanks returns zero at once, with no statement and no message, whatever the class.
    EXPECT_EQ(t.ImporteLista(QString(), clase, blanco, nullptr, nullptr, QStringLiteral("V"), 0, &fecha),
              Currency());
    EXPECT_TRUE(enviadas.isEmpty());

    op.expectMsgBox(QStringLiteral("La Clase de Precio informada no es válida!!!"), 1);
    // Class 9 is refused with the scripted message and a zero result; op.shown confirms exactly
    // one message.
    clase = 9;
    QString codigo = QStringLiteral("1002");
    EXPECT_EQ(t.ImporteLista(QString(), clase, codigo, nullptr, nullptr, QStringLiteral("V"), 0, &fecha),
              Currency());
    EXPECT_EQ(op.shown.size(), 1u);
}

TEST_F(Totales, OfertaDelMaestroReemplazaSoloPreciosDeVenta) {
    // Written before any PreciosArticulos exists, since settings are read when an instance is
    // created.
    ajuste("ClasePrecioOferta", "3");
    struct Caso {
        double precio3;
        qint16 clasePedida;
        double esperado;
        qint16 claseFinal;
    };
    // With class 1 asked and PRECIO3 at 80, the offer replaces the price and clase comes back as
    // 3. Class 0 ignores the offer and returns the cost, 350. With PRECIO3 at 0 there is no offer,
    // so the class 1 price, 520, stays.
    const Caso casos[] = {
        {80, 1, 80, 3},
        {80, 0, 350, 0}, // the cost stays the cost
        {0, 1, 520, 1},
    };
    for (const Caso& c : casos) {
        // The row is updated first and a fresh instance is built each pass, so each case sees its
        // own PRECIO3.
        sql(QStringLiteral("UPDATE V_MA_ARTICULOS SET PRECIO3 = ") +
            DB_Dll::SQLValue(c.precio3, QStringLiteral("@")) + QStringLiteral(" WHERE IDARTICULO = '") +
            a25("1002") + QLatin1Char('\''));
        PreciosArticulos t;
        qint16 clase = c.clasePedida;
        QString codigo = QStringLiteral("1002");
        QString fecha = QStringLiteral("11/12/2026");
        EXPECT_EQ(t.ImporteLista(QString(), clase, codigo, nullptr, nullptr, QStringLiteral("V"), 0, &fecha),
                  cur(c.esperado));
        EXPECT_EQ(clase, c.claseFinal);
    }
}

TEST_F(Totales, ListaConIvaYRecargoDelComprobante) {
    PreciosArticulos t;
    struct Caso {
        double tasa, recargo;
        double esperado, conIva;
    };
    // Traced: list 1 holds 50820 with VAT. At rate 21 that is 50820 / 1.21 = 42000. A surcharge of
    // 10 makes 46200, and conIva is 46200 × 1.21 = 55902. tieneIva is true in every case.
    const Caso casos[] = {
        {21, 0, 42000, 50820},
        {0, 0, 50820, 50820}, // no rate given: nothing to take out
        {21, 10, 46200, 55902},
    };
    for (const Caso& c : casos) {
        qint16 clase = 1;
        QString codigo = QStringLiteral("2001");
        bool tieneIva = false;
        Currency conIva;
        QString fecha = QStringLiteral("11/12/2026");
        EXPECT_EQ(t.ImporteLista(QStringLiteral("1"), clase, codigo, &tieneIva, &conIva, QStringLiteral("V"),
                                 c.tasa, &fecha, c.recargo),
                  cur(c.esperado));
        EXPECT_TRUE(tieneIva);
        EXPECT_EQ(conIva, cur(c.conIva));
    }
}

// A sales list without VAT holding the thread at 100, with an offer class 4 price of 77, pack
// quantities and offer prices.
class Ofertas : public Totales {
protected:
    void SetUp() override {
        Totales::SetUp();
        sql(QStringLiteral(
                "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, IdMoneda, ConIva) VALUES "
                "('   5', 'V', '   1', 0);"
                "INSERT INTO V_MA_PRECIOS (IDLISTA, TipoLista, IDARTICULO, PRECIO1, PRECIO4, precio9, "
                "precio10, cantidadof2, cantidadof3) VALUES ('   5', 'V', '") +
            a25("1002") + QStringLiteral("', 100, 77, 300, 500, 6, 12)"));
    }
    // A null pointer writes SQL NULL into that end of the offer period; any other text goes in
    // quoted as a literal.
    void periodo(const char* desde, const char* hasta) {
        const auto literal = [](const char* f) {
            return f ? QStringLiteral("'") + QLatin1String(f) + QStringLiteral("'") : QStringLiteral("NULL");
        };
        sql(QStringLiteral("UPDATE V_MA_PRECIOSCAB SET fhofertadesde = ") + literal(desde) +
            QStringLiteral(", fhofertahasta = ") + literal(hasta) +
            QStringLiteral(" WHERE IDLISTA = '   5'"));
    }
    // Builds a fresh PreciosArticulos on each call, so settings changed by ajuste between calls
    // are read again. It asks list "5" for article 1002 in currency "1", and cantidad and grid
    // feed the quantity offers.
    Currency precio(qint16& clase, const QString& fecha, double cantidad = 0,
                    platform::Grid* grid = nullptr) {
        PreciosArticulos t;
        QString codigo = QStringLiteral("1002");
        QString dia = fecha;
        return t.ImporteLista(QStringLiteral("5"), clase, codigo, nullptr, nullptr, QStringLiteral("V"), 0,
                              &dia, 0, QStringLiteral("1"), nullptr, nullptr, false, grid, false, cantidad);
    }
};

TEST_F(Ofertas, PeriodoDeOfertaDeLaLista) {
    struct Caso {
        const char* claseOferta;
        const char* desde;
        const char* hasta;
        const char* fecha;
        double esperado;
        qint16 clase;
    };
    // Only the first case gets the offer: a period open since 1/3 and a day within it. The others
    // fall back to PRECIO1, 100, with class 1, because the day is unreadable, the period is over,
    // no period is set, or no offer class is configured.
    const Caso casos[] = {
        {"4", "2026-03-01T00:00:00", nullptr, "15/03/2026", 77, 4},
        {"4", "2026-03-01T00:00:00", nullptr, "no es fecha", 100, 1},
        {"4", "2026-03-01T00:00:00", "2026-03-10T00:00:00", "15/03/2026", 100, 1},
        {"4", "2026-03-01T00:00:00", "2026-03-15T00:00:00", "15/03/2026 10:00", 100,
         1}, // a period ends at the moment its last day is written with
        {"4", nullptr, nullptr, "15/03/2026", 100, 1},
        {"0", "2026-03-01T00:00:00", nullptr, "15/03/2026", 100, 1}, // no offer class: no offer
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.claseOferta) + " " + c.fecha);
        ajuste("ClasePrecioOferta", c.claseOferta);
        periodo(c.desde, c.hasta);
        // Each case starts at class 1 because ImporteLista overwrites clase with the class it
        // used.
        qint16 clase = 1;
        EXPECT_EQ(precio(clase, QLatin1String(c.fecha)), cur(c.esperado));
        EXPECT_EQ(clase, c.clase);
    }
}

TEST_F(Ofertas, OfertasPorCantidad) {
    struct Caso {
        const char* modo; // setting turned on, or none for packs
        double cantidad;
        double esperado;
        qint16 clase;
        const char* descuento; // the line's discount cell afterwards
    };
    // Traced: 6 units fill one pack of 6 at 300, so the unit price is 300 / 6 = 50 with class 9.
    // 12 units give 500 / 12 = 41.6667 with class 10. With OfertaPorDescuento the price stays 100
    // and the pack price 300 goes into the discount cell instead.
    const Caso casos[] = {
        {nullptr, 6, 50, 9, ""},        // a pack of 6 at 300
        {nullptr, 12, 41.6667, 10, ""}, // both packs fit: the second wins, 500 for 12
        {nullptr, 8, 100, 1, ""},       // 8 is no whole number of packs
        {nullptr, 0, 100, 1, ""},
        {"OfertaCantidadPrecioUnitario", 12, 500, 10, ""}, // both apply: the second wins, undivided
        {"OfertaCantidadPrecioUnitario", 7, 300, 9, ""},
        {"OfertaPorDescuento", 7, 100, 1, "300"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modo ? c.modo : "packs") + " " + std::to_string(c.cantidad));
        // Settings live in the database and persist between iterations, so both modes are first
        // turned off and then at most one is turned on.
        ajuste("OfertaCantidadPrecioUnitario", "NO");
        ajuste("OfertaPorDescuento", "NO");
        if (c.modo) ajuste(c.modo, "si");
        // Two rows of 117 columns with row 1 current. Columns 103 and 104 receive the two pack
        // quantities, 6 and 12, whatever the mode.
        platform::Grid grid(2, 117);
        grid.setRow(1);
        qint16 clase = 1;
        EXPECT_EQ(precio(clase, QStringLiteral("11/12/2026"), c.cantidad, &grid), cur(c.esperado));
        EXPECT_EQ(clase, c.clase);
        EXPECT_EQ(grid.textMatrix(1, 13), QLatin1String(c.descuento));
        EXPECT_EQ(grid.textMatrix(1, 103), QStringLiteral("6"));
        EXPECT_EQ(grid.textMatrix(1, 104), QStringLiteral("12"));
    }

    // A pack that rounds to no unit is no offer.
    sql(QStringLiteral(
        "UPDATE V_MA_PRECIOS SET cantidadof2 = 0.4, cantidadof3 = NULL WHERE IDLISTA = '   5'"));
    // The pack of 0.4 rounds to no unit and the second pack is NULL, so 12 units still cost 100 at
    // class 1.
    ajuste("OfertaCantidadPrecioUnitario", "NO");
    ajuste("OfertaPorDescuento", "NO");
    qint16 clase = 1;
    EXPECT_EQ(precio(clase, QStringLiteral("11/12/2026"), 12), cur(100));
    EXPECT_EQ(clase, 1);
}

TEST_F(Totales, ArticuloQueFaltaEnLaLista) {
    // Adds rate 0 for currency 2 on 12/12. CompraSoloLoDeLista is written before t is built, since
    // t reads settings once.
    sql(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda2) VALUES ('2026-12-12T00:00:00', 0)"));
    ajuste("CompraSoloLoDeLista", "SI");
    PreciosArticulos t;
    struct Caso {
        const char* lista;
        const char* articulo;
        const char* fecha;
        bool silencio, compras;
        const char* mensaje; // nothing: no message
        double esperado;
    };
    const char* kBase = "se tomaran los precios de la lista base";
    // silencio suppresses every message. compras marks a purchase, which with CompraSoloLoDeLista
    // gives zero instead of falling back to the base list. The quoted list code "1'" must behave
    // exactly like "1".
    const Caso casos[] = {
        {"1", "1002", "11/12/2026", true, false, nullptr, 0},
        {"1", "1002", "11/12/2026", false, false, kBase, 520},
        {"1", "1001", "11/12/2026", false, false, kBase, 0},    // PRECIO1 0 of the fabric
        {"1'", "1002", "11/12/2026", false, false, kBase, 520}, // the list code cannot change the query
        {"1", "9999", "11/12/2026", false, false, "El Artículo informado no existe!!!", 0},
        {"1", "1002", "11/12/2026", false, true, "no existe en la lista de precios especificada", 0},
        {"1", "1002", "11/12/2026", true, true, nullptr, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.lista) + " " + c.articulo);
        ScriptedOperator op;
        // Each case gets a fresh ScriptedOperator. The expected message, when there is one, is
        // scripted with answer 1 and checked by count afterwards.
        if (c.mensaje) op.expectMsgBox(s(c.mensaje), 1);
        qint16 clase = 1;
        QString codigo = QLatin1String(c.articulo);
        QString fecha = QLatin1String(c.fecha);
        EXPECT_EQ(t.ImporteLista(QLatin1String(c.lista), clase, codigo, nullptr, nullptr, QStringLiteral("V"),
                                 0, &fecha, 0, QStringLiteral("1"), nullptr, nullptr, c.compras, nullptr,
                                 c.silencio),
                  cur(c.esperado));
        EXPECT_EQ(op.shown.size(), c.mensaje ? 1u : 0u);
    }

    // A dollar price of the base list, on a day whose dollar rate is 0, stays as it is.
    sql(QStringLiteral("UPDATE V_MA_ARTICULOS SET PRECIO1 = 3.10 WHERE IDARTICULO = '") + a25("1005") +
        QLatin1Char('\''));
    ScriptedOperator op;
    op.expectMsgBox(s(kBase), 1);
    qint16 clase = 1;
    QString codigo = QStringLiteral("1005");
    QString fecha = QStringLiteral("12/12/2026");
    // On 12/12 the dollar rate is 0, so the 3.10 from the base list is returned unconverted.
    EXPECT_EQ(
        t.ImporteLista(QStringLiteral("1"), clase, codigo, nullptr, nullptr, QStringLiteral("V"), 0, &fecha),
        cur(3.10));
    fecha = QStringLiteral("11/12/2026");
    op.expectMsgBox(s(kBase), 1);
    // Traced: 3.10 × 1043.50 = 3234.85. The same operator needs a second expectMsgBox, since each
    // call shows the base-list message again.
    EXPECT_EQ(
        t.ImporteLista(QStringLiteral("1"), clase, codigo, nullptr, nullptr, QStringLiteral("V"), 0, &fecha),
        cur(3234.85)); // 3.10 at 1043.50
}

// A purchase of an article at 100 (class 1 of the master) with the supplier's discounts and
// surcharges. The clock stands at 14/12/2026 10:30:15.
TEST_F(Totales, DescuentosYRecargosDeCompra) {
    // Article P1 with currency '   1' and PRECIO1 100. The loop sets its discount columns, period
    // and Exento for each case.
    sql(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, MONEDA, PRECIO1) VALUES ('") + a25("P1") +
        QStringLiteral("', '   1', 100)"));
    struct Caso {
        const char* desde;
        const char* hasta;
        const char* dto4;
        const char* dto7;
        const char* rec1;
        bool noCalcula;
        const char* grilla; // the line's first two discounts
        bool exento;
        bool bruto;
        double esperado, conIva;
    };
    // Traced: grid discounts 10 and 10 give 100 × 0.9 × 0.9 = 81. Dto4 10 with Dto7 5 gives 85.5,
    // and Rec1 10 on that gives 94.05. NoCalculaDescuentos leaves 90, only the 10 off. A period
    // with no end gives 95: Dto4 drops and only Dto7 applies. conIva is the result × 1.21, or 0
    // for an exempt article and with CompraImporteListaBruto.
    const Caso casos[] = {
        {nullptr, nullptr, "NULL", "NULL", "NULL", false, "10", false, false, 81, 98.01},
        {nullptr, nullptr, "10", "5", "NULL", false, "", false, false, 85.5, 103.455},
        {nullptr, nullptr, "10", "5", "NULL", true, "", false, false, 90, 108.9},
        {nullptr, nullptr, "10", "5", "10", false, "", false, false, 94.05, 113.8005},
        {"2026-12-13T00:00:00", nullptr, "10", "5", "NULL", false, "", false, false, 95, 114.95},
        // Ending today at 00:00 is over by 10:30, as the price lists have it.
        {"2026-12-13T00:00:00", "2026-12-14T00:00:00", "10", "NULL", "NULL", false, "", false, false, 100,
         121},
        {"2026-12-13T00:00:00", "2026-12-14T23:59:00", "10", "NULL", "NULL", false, "", false, false, 90,
         108.9},
        {"2026-12-13T00:00:00", "2026-12-13T00:00:00", "10", "NULL", "NULL", false, "", false, false, 100,
         121},
        {"2026-12-15T00:00:00", "2026-12-13T00:00:00", "10", "NULL", "NULL", false, "", false, false, 100,
         121},
        {nullptr, nullptr, "NULL", "NULL", "NULL", false, "", true, false, 100, 0},
        {nullptr, nullptr, "10", "5", "10", false, "10", false, true, 100, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.desde ? c.desde : "-") + " " + (c.hasta ? c.hasta : "-") + " " + c.dto4 +
                     " " + c.dto7 + " " + c.rec1);
        // Turns a period end into a quoted literal, or NULL for a null pointer.
        const auto fecha = [](const char* f) {
            return f ? QStringLiteral("'%1'").arg(QLatin1String(f)) : QStringLiteral("NULL");
        };
        sql(QStringLiteral(
                "UPDATE V_MA_ARTICULOS SET FhDtoDesde = %1, FhDtoHasta = %2, Dto4 = %3, Dto7 = %4, "
                "Rec1 = %5, Exento = %6 WHERE IDARTICULO = '%7'")
                .arg(fecha(c.desde), fecha(c.hasta), QLatin1String(c.dto4), QLatin1String(c.dto7),
                     QLatin1String(c.rec1), c.exento ? QStringLiteral("1") : QStringLiteral("0"), a25("P1")));
        ajuste("CompraImporteListaBruto", c.bruto ? "SI" : "NO");
        PreciosArticulos t;
        // Set after construction and before the call, since ImporteLista reads it on each call.
        t.NoCalculaDescuentos = c.noCalcula;
        platform::Grid grid(2, 117);
        grid.setRow(1);
        grid.setTextMatrix(1, 49, QLatin1String(c.grilla));
        grid.setTextMatrix(1, 50, QLatin1String(c.grilla));
        qint16 clase = 1;
        QString codigo = QStringLiteral("P1");
        QString fechaCpte = QStringLiteral("14/12/2026");
        Currency conIva;
        // Starts at -1 so the check below proves ImporteLista overwrote it with the list price,
        // 100, in every case.
        Currency precioLista = cur(-1);
        EXPECT_EQ(t.ImporteLista(QString(), clase, codigo, nullptr, &conIva, QStringLiteral("V"), 21,
                                 &fechaCpte, 0, QStringLiteral("1"), nullptr, &precioLista, true, &grid),
                  cur(c.esperado));
        EXPECT_EQ(conIva, cur(c.conIva));
        EXPECT_EQ(precioLista, cur(100));
        // The row's discounts and surcharges go to the grid whether they applied or not.
        const QString dto4 =
            c.bruto ? QString()
                    : QString::fromLatin1(c.dto4).replace(QStringLiteral("NULL"), QStringLiteral("0"));
        EXPECT_EQ(grid.textMatrix(1, 52), dto4);
    }

    // A zero price never reaches the discounts: the list price keeps the caller's value.
    sql(QStringLiteral("UPDATE V_MA_ARTICULOS SET PRECIO1 = 0 WHERE IDARTICULO = '") + a25("P1") +
        QLatin1Char('\''));
    // With PRECIO1 0 the result is zero and precioLista keeps its -1, so it is written only when
    // there is a price to discount.
    PreciosArticulos t;
    qint16 clase = 1;
    QString codigo = QStringLiteral("P1");
    QString fechaCpte = QStringLiteral("14/12/2026");
    Currency precioLista = cur(-1);
    EXPECT_EQ(t.ImporteLista(QString(), clase, codigo, nullptr, nullptr, QStringLiteral("V"), 21, &fechaCpte,
                             0, QStringLiteral("1"), nullptr, &precioLista, true),
              Currency());
    EXPECT_EQ(precioLista, cur(-1));
}

} // namespace
