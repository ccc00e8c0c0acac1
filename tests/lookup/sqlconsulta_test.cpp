/*
 * Checks the SqlConsulta free functions that edit a query's text: finding its table, adding a
 * filter on a column, adding a date order and ranking stock levels. agregarFiltro is fed whole
 * query strings and compared character for character, so the exact blanks it writes, two before
 * where or and and one after the pattern, are part of what is checked.
 */
#include "lookup/sqlconsulta.h"

#include <gtest/gtest.h>

namespace {

using SqlConsulta::agregarFiltro;

TEST(SqlConsulta, TablaEsLaPalabraDespuesDeFrom) {
    EXPECT_EQ(
        SqlConsulta::tablaConsulta(QStringLiteral("SELECT TOP 1000 CODIGO FROM VT_CLIENTES with(nolock) ")),
        QStringLiteral("VT_CLIENTES"));
    EXPECT_EQ(SqlConsulta::tablaConsulta(QStringLiteral("select * from v_ta_Rubros ")),
              QStringLiteral("v_ta_Rubros"));
    // With no FROM there is no table and the result is empty.
    EXPECT_EQ(SqlConsulta::tablaConsulta(QStringLiteral("SELECT 1 ")), QString());
}

TEST(SqlConsulta, FiltroAgregaCondicionesYConservaLaCola) {
    struct Caso {
        const char* sql;
        const char* campo;
        const char* texto;
        bool like;
        const char* esperado;
    };
    // The first filter opens a where and a later one joins with and; with like set the pattern
    // gets a leading % and each blank becomes %, so casa roja gives '%casa%roja%'; a * becomes %;
    // the condition goes before ORDER BY and GROUP BY; a column written qualified in the select
    // list is qualified in the filter; a name with a blank is bracketed.
    const Caso casos[] = {
        {"SELECT * FROM T ", "NOMBRE", "ab", false, "SELECT * FROM T  where NOMBRE like 'ab%' "},
        {"SELECT * FROM T  where NOMBRE like 'ab%' ", "CODIGO", "1", false,
         "SELECT * FROM T  where NOMBRE like 'ab%'  and CODIGO like '1%' "},
        {"SELECT * FROM T ", "NOMBRE", "casa roja", true,
         "SELECT * FROM T  where NOMBRE like '%casa%roja%' "},
        {"SELECT * FROM T ", "NOMBRE", "a*b", false, "SELECT * FROM T  where NOMBRE like 'a%b%' "},
        {"SELECT * FROM T ORDER BY NOMBRE ", "NOMBRE", "x", false,
         "SELECT * FROM T  where NOMBRE like 'x%' ORDER BY NOMBRE "},
        {"SELECT A, COUNT(*) FROM T GROUP BY A ORDER BY A ", "A", "x", false,
         "SELECT A, COUNT(*) FROM T  where A like 'x%' GROUP BY A ORDER BY A "},
        {"SELECT stk_ma_articulos.Stock, v_ma_articulos.IDARTICULO FROM V_MA_ARTICULOS ", "IDARTICULO", "1",
         false,
         "SELECT stk_ma_articulos.Stock, v_ma_articulos.IDARTICULO FROM V_MA_ARTICULOS  where "
         "v_ma_articulos.IDARTICULO like '1%' "},
        // What the operator types is matched as typed: quotes are doubled, pattern characters
        // stand for themselves.
        {"SELECT * FROM T ", "NOMBRE", "O'Brien", false, "SELECT * FROM T  where NOMBRE like 'O''Brien%' "},
        {"SELECT * FROM T ", "NOMBRE", "50%_[x", false,
         "SELECT * FROM T  where NOMBRE like '50[%][_][[]x%' "},
        {"SELECT * FROM T ", "NOMBRE", "x' OR '1'='1", true,
         "SELECT * FROM T  where NOMBRE like '%x''%OR%''1''=''1%' "},
        {"SELECT * FROM T ", "Fecha DESDE", "1", false, "SELECT * FROM T  where [Fecha DESDE] like '1%' "},
    };
    for (const Caso& c : casos) {
        const auto f = agregarFiltro(QString::fromUtf8(c.sql), QString::fromUtf8(c.campo),
                                     QString::fromUtf8(c.texto), c.like);
        EXPECT_EQ(f.sql, QString::fromUtf8(c.esperado)) << c.sql << " / " << c.texto;
        // For every case the filtered text is also expected as the new base.
        EXPECT_EQ(f.sqlBase, f.sql);
    }
}

TEST(SqlConsulta, OrdenPorFechaSoloSinOrden) {
    // FechaHora gets an order with no direction, FechaHoraFinRomaneo a descending one with a
    // trailing blank, and a query that already has ORDER BY gets nothing.
    EXPECT_EQ(SqlConsulta::ordenarPorFecha(QStringLiteral("SELECT * FROM T "), QStringLiteral("FechaHora")),
              QStringLiteral("SELECT * FROM T  order by FechaHora"));
    EXPECT_EQ(SqlConsulta::ordenarPorFecha(QStringLiteral("SELECT * FROM T "),
                                           QStringLiteral("FechaHoraFinRomaneo")),
              QStringLiteral("SELECT * FROM T  order by FechaHoraFinRomaneo desc "));
    EXPECT_FALSE(
        SqlConsulta::ordenarPorFecha(QStringLiteral("SELECT * FROM T ORDER BY A"), QStringLiteral("Fecha")));
}

TEST(SqlConsulta, NivelesDeStock) {
    struct Caso {
        double p, s;
        int nivel;
    };
    // Each row is first value, second value and level: 0 with 5 gives 1, 10 with 11 gives 2, 10
    // with 3 gives 3, and equal values, two zeros or a negative first value give 4.
    for (const Caso& c :
         {Caso{0, 5, 1}, Caso{10, 11, 2}, Caso{10, 3, 3}, Caso{10, 10, 4}, Caso{0, 0, 4}, Caso{-1, 5, 4}})
        EXPECT_EQ(SqlConsulta::nivelStock(c.p, c.s), c.nivel) << c.p << "," << c.s;
}

} // namespace
