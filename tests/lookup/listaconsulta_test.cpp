/*
 * Tests ListaConsulta, an in-memory table of columns with widths and rows of cells. lista() builds
 * three columns and four rows, and the tests then check prefix search, column lookup by name, left
 * offsets, sorting that keeps the selected row, and cell access out of range. Rows count from 1,
 * with 0 meaning no row.
 */
#include "lookup/listaconsulta.h"

#include "support/impresion.h"

#include <gtest/gtest.h>

namespace {

ListaConsulta lista() {
    ListaConsulta l;
    l.columnas = {
        {QStringLiteral("CODIGO"), 1000}, {QStringLiteral(" Nombre "), 2000}, {QStringLiteral("X"), 500}};
    const char* filas[][2] = {{"3", "  beta"}, {"1", "Abeja"}, {"2", "abrojo"}, {"4", "Gama"}};
    QList<ListaConsulta::Fila> dadas;
    for (const auto& f : filas)
        dadas.append({QStringList{QString::fromUtf8(f[0]), QString::fromUtf8(f[1])}, false, false, -1});
    l.filas.llenar(dadas);
    return l;
}

TEST(ListaConsulta, BusquedaPorComienzoSinMayusculasNiBlancos) {
    ListaConsulta l = lista();
    // busqueda counts columns from 0, so 1 is the name column; "ab" first matches Abeja in row 2,
    // and the match ignores case.
    EXPECT_EQ(l.busqueda(1, QStringLiteral("ab")), 2);
    EXPECT_EQ(l.busqueda(1, QStringLiteral("ABR")), 3);
    EXPECT_EQ(l.busqueda(1, QStringLiteral("be")), 1); // leading blanks of the cell ignored
    EXPECT_EQ(l.busqueda(1, QString()), 1);            // empty text: the first row
    EXPECT_EQ(l.busqueda(1, QStringLiteral("zz")), 0);
    EXPECT_EQ(l.busqueda(0, QStringLiteral("4")), 4);
    // Column -1 gives the same result as column 0 here, the code column.
    EXPECT_EQ(l.busqueda(-1, QStringLiteral("2")), 3);
}

TEST(ListaConsulta, IndiceColumnaYIzquierdas) {
    const ListaConsulta l = lista();
    // indiceColumna counts from 1, ignores case and blanks around the name, and returns 0 when no
    // column matches.
    EXPECT_EQ(l.indiceColumna(QStringLiteral("nombre")), 2);
    EXPECT_EQ(l.indiceColumna(QStringLiteral("codigo ")), 1);
    EXPECT_EQ(l.indiceColumna(QStringLiteral("otra")), 0);
    EXPECT_EQ(l.izquierda(1), 0);
    // izquierda of column 3 is the sum of the widths before it, 1000 plus 2000.
    EXPECT_EQ(l.izquierda(3), 3000);
}

TEST(ListaConsulta, OrdenComoTextoConservaLaSeleccion) {
    ListaConsulta l = lista();
    l.seleccionada = 2; // Abeja
    l.ordenar = true;
    l.columnaOrden = 1;
    // Sorting by code moves Abeja from row 2 to row 1, and seleccionada follows it.
    l.ordenarFilas();
    EXPECT_EQ(l.valor(1, 1), QStringLiteral("1"));
    EXPECT_EQ(l.valor(4, 1), QStringLiteral("4"));
    EXPECT_EQ(l.valor(l.seleccionada, 2), QStringLiteral("Abeja"));
    l.descendente = true;
    l.columnaOrden = 2;
    l.ordenarFilas();
    // "  beta" sorts first ascending because of its blanks; descending it is last.
    EXPECT_EQ(l.valor(1, 2), QStringLiteral("Gama"));
    EXPECT_EQ(l.valor(4, 2), QStringLiteral("  beta"));
    EXPECT_EQ(l.valor(l.seleccionada, 2), QStringLiteral("Abeja"));
}

TEST(ListaConsulta, SinOrdenPropioQuedaElDeLaConsulta) {
    ListaConsulta l = lista();
    // With ordenar left off, the rows keep the order they were given.
    l.ordenarFilas();
    EXPECT_EQ(l.valor(1, 1), QStringLiteral("3"));
}

TEST(ListaConsulta, ValoresFueraDeLaListaYEdiciones) {
    ListaConsulta l = lista();
    EXPECT_EQ(l.valor(0, 1), QString());
    EXPECT_EQ(l.valor(5, 1), QString());
    EXPECT_EQ(l.valor(1, 3), QString());
    l.setValor(1, 3, QStringLiteral("1.0"));
    EXPECT_EQ(l.valor(1, 3), QStringLiteral("1.0"));
    // Writing to a row past the end changes nothing and adds no row.
    l.setValor(9, 1, QStringLiteral("nada"));
    EXPECT_EQ(l.cantidadFilas(), 4);
}

} // namespace
