#include "lookup/cachefilas.h"
#include "lookup/listaconsulta.h"

#include "support/impresion.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A source of `total` rows of two columns ("name", "code") that counts what it is asked.
struct Contador {
    int lecturas = 0;
    int filasFormateadas = 0;
    int celdas = 0;
    int claves = 0; // search texts
};

class OrigenDePrueba final : public CacheFilas::Origen {
public:
    OrigenDePrueba(QStringList nombres, Contador& c) : nombres_(std::move(nombres)), c_(c) {}
    int leidas() const override { return leidas_; }
    bool leerMas(int filas) override {
        ++c_.lecturas;
        const int antes = leidas_;
        leidas_ = std::min(int(nombres_.size()), leidas_ + filas);
        return leidas_ > antes;
    }
    bool completa() const override { return leidas_ == nombres_.size(); }
    CacheFilas::Fila fila(int i) override {
        EXPECT_LT(i, leidas_) << "a row not read yet was formatted";
        ++c_.filasFormateadas;
        return {{nombres_[i], QString::number(i)}, i % 2 == 0, false, platform::kDefaultColor};
    }
    QString texto(int i, int col) override {
        EXPECT_LT(i, leidas_) << "a row not read yet was asked for";
        ++c_.celdas;
        return col == 0 ? nombres_[i] : QString::number(i);
    }
    QString clave(int i, int col) override {
        EXPECT_LT(i, leidas_) << "a row not read yet was searched";
        ++c_.claves;
        return (col == 0 ? nombres_[i] : QString::number(i)).trimmed();
    }

private:
    QStringList nombres_;
    int leidas_ = 0;
    Contador& c_;
};

QStringList nombres(int n) {
    QStringList r;
    for (int i = 0; i < n; ++i)
        r << QStringLiteral("fila %1").arg(i, 6, 10, QLatin1Char('0'));
    return r;
}

class Cache : public ::testing::Test {
protected:
    void con(const QStringList& filas) { cache.fijarOrigen(std::make_unique<OrigenDePrueba>(filas, contador)); }
    Contador contador;
    CacheFilas cache;
};

TEST_F(Cache, LeeSoloHastaLaFilaPedidaYFormateaSoloLaQueSeMuestra) {
    con(nombres(100000));
    EXPECT_EQ(cache.cantidad(), 0);
    EXPECT_EQ(cache.fila(0).textos.first(), QStringLiteral("fila 000000"));
    EXPECT_EQ(contador.lecturas, 1);
    EXPECT_EQ(cache.cantidad(), CacheFilas::kTramo);
    EXPECT_EQ(contador.filasFormateadas, 1);
    // The first row again is the kept one.
    EXPECT_TRUE(cache.fila(0).marcada);
    EXPECT_EQ(contador.filasFormateadas, 1);
    // A row further on reads the pieces up to it, and nothing past it.
    ASSERT_TRUE(cache.asegurar(1000));
    EXPECT_EQ(cache.cantidad(), (1000 / CacheFilas::kTramo + 1) * CacheFilas::kTramo);
    EXPECT_FALSE(cache.completa());
    EXPECT_EQ(cache.fila(1000).textos.value(1), QStringLiteral("1000"));
    EXPECT_EQ(cache.formateadas(), 2);
}

TEST_F(Cache, ElTextoDeUnaCeldaNoFormateaLaFila) {
    con(nombres(10));
    ASSERT_TRUE(cache.asegurar(9));
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(cache.texto(r, 1), QString::number(r));
    EXPECT_EQ(contador.filasFormateadas, 0);
    EXPECT_EQ(contador.celdas, 10);
    // Once formatted and edited, the row's text is the edited one.
    cache.editable(3).textos[1] = QStringLiteral("editada");
    EXPECT_EQ(cache.texto(3, 1), QStringLiteral("editada"));
    EXPECT_EQ(cache.fila(3).textos[1], QStringLiteral("editada"));
    EXPECT_EQ(cache.texto(3, 7), QString());
}

TEST_F(Cache, MasAllaDelFinNoHayFila) {
    con(nombres(300));
    EXPECT_TRUE(cache.asegurar(299));
    EXPECT_FALSE(cache.asegurar(300));
    EXPECT_TRUE(cache.completa());
    EXPECT_EQ(cache.cantidad(), 300);
    EXPECT_THROW(cache.fila(300), std::out_of_range);
    con({});
    EXPECT_FALSE(cache.asegurar(0));
    EXPECT_EQ(cache.cantidad(), 0);
    EXPECT_TRUE(cache.completa());
}

TEST_F(Cache, OrdenComoTextoEstableYSigueLaFilaElegida) {
    con({QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("c"), QStringLiteral("a"),
         QStringLiteral("B")});
    // Sorting reads everything, even from an untouched source.
    EXPECT_EQ(cache.ordenar(0, false, -1), -1);
    EXPECT_TRUE(cache.completa());
    QStringList vistos;
    for (int r = 0; r < cache.cantidad(); ++r)
        vistos << cache.texto(r, 0);
    // Rows that compare equal keep the order they had.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b"),
                                   QStringLiteral("B"), QStringLiteral("c")}));
    // Descending from that order: row 1 ("a") is followed to its new place.
    EXPECT_EQ(cache.ordenar(0, true, 1), 4);
    vistos.clear();
    for (int r = 0; r < cache.cantidad(); ++r)
        vistos << cache.texto(r, 0);
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("B"),
                                   QStringLiteral("A"), QStringLiteral("a")}));
    // The source rows stay what they were: row "c" was source row 2.
    EXPECT_EQ(cache.fila(0).textos.value(1), QStringLiteral("2"));
}

// The search reads rows as far as its walk goes and asks the source for each cell's search text
// once, as its row is read, however often the operator types; a row edited in the list counts
// with its edit.
TEST_F(Cache, LaBusquedaPideCadaTextoUnaVez) {
    ListaConsulta l;
    QStringList filas = nombres(1000);
    filas[3] = QStringLiteral("   Sin ceros");
    l.filas.fijarOrigen(std::make_unique<OrigenDePrueba>(filas, contador));
    EXPECT_EQ(l.busqueda(0, QStringLiteral("FILA 000500 ")), 501);
    const int leidas = (500 / CacheFilas::kTramo + 1) * CacheFilas::kTramo;
    EXPECT_EQ(l.cantidadFilas(), leidas);
    EXPECT_EQ(contador.claves, leidas);
    for (const char* tecleado : {"f", "fi", "fil", "fila 0005", "fila 000500"})
        EXPECT_EQ(l.busqueda(0, QString::fromUtf8(tecleado)),
                  QString::fromUtf8(tecleado).size() < 5 ? 1 : 501);
    EXPECT_EQ(contador.claves, leidas);
    EXPECT_EQ(contador.celdas, 0);
    EXPECT_EQ(l.busqueda(0, QStringLiteral("sin")), 4);
    EXPECT_EQ(l.busqueda(1, QStringLiteral("7")), 8);
    l.setValor(2, 1, QStringLiteral("  zeta"));
    EXPECT_EQ(l.busqueda(0, QStringLiteral("ZET")), 2);
    EXPECT_EQ(l.busqueda(0, QStringLiteral("no hay")), 0);
    EXPECT_TRUE(l.filas.completa());
    EXPECT_EQ(contador.filasFormateadas, 1);
}

TEST_F(Cache, FilasDadasEnteras) {
    cache.llenar({{{QStringLiteral("uno")}, true, false, platform::kDefaultColor},
                  {{QStringLiteral("dos")}, false, false, platform::kDefaultColor}});
    EXPECT_TRUE(cache.completa());
    EXPECT_EQ(cache.cantidad(), 2);
    EXPECT_FALSE(cache.leerTramo());
    EXPECT_TRUE(cache.fila(0).marcada);
    EXPECT_EQ(cache.texto(1, 0), QStringLiteral("dos"));
    cache.vaciar();
    EXPECT_EQ(cache.cantidad(), 0);
}

} // namespace
