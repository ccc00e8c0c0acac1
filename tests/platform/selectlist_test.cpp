#include "platform/db/selectlist.h"

#include <gtest/gtest.h>

namespace {

using platform::db::readSelectList;
using platform::db::SelectItem;

// What the write-back reads of a statement: each item as "c:COLUMN", "*" or "e", and the one
// table it reads from; "none" when the statement is no single SELECT.
struct Lectura {
    const char* nombre;
    const char* sql;
    const char* items;
    const char* from;
};

void PrintTo(const Lectura& l, std::ostream* os) {
    *os << l.nombre;
}

std::string leer(const QString& sql) {
    const auto lista = readSelectList(sql);
    if (!lista) return "none";
    std::string out;
    for (const SelectItem& i : lista->items) {
        if (!out.empty()) out += ' ';
        out += i.kind == SelectItem::Kind::Column ? "c:" + i.column.toStdString()
               : i.kind == SelectItem::Kind::Star ? std::string("*")
                                                  : std::string("e");
    }
    return out;
}

class ListaDeSelect : public ::testing::TestWithParam<Lectura> {};

TEST_P(ListaDeSelect, CadaItemConLaColumnaQueLee) {
    const Lectura& l = GetParam();
    const QString sql = QString::fromUtf8(l.sql);
    EXPECT_EQ(leer(sql), l.items);
    if (const auto lista = readSelectList(sql)) {
        EXPECT_EQ(lista->from.toStdString(), l.from);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sentencias, ListaDeSelect,
    ::testing::Values(
        Lectura{"Alias", "SELECT nota AS x, nombre FROM t", "c:nota c:nombre", "t"},
        Lectura{"SinAsYCalificado", "SELECT t.nota nombre, dbo.t.id FROM dbo.t", "c:nota c:id", "t"},
        Lectura{"NombreIgual", "SELECT nombre = nota, id FROM t", "c:nota c:id", "t"},
        Lectura{"Corchetes", "SELECT [Fecha Hasta] AS [Hasta], 'x' AS [nota] FROM [TA COSAS]",
                "c:Fecha Hasta e", "TA COSAS"},
        Lectura{
            "Expresiones",
            "SELECT id + 1 AS n, UPPER(nota) nota, NULL AS nombre, CASE WHEN a = 1 THEN b END c, "
            "ISNULL(x, 0) AS x, nota COLLATE Latin1_General_CI_AI AS y, (SELECT MAX(id) FROM u) AS m FROM t",
            "e e e e e e e", "t"},
        Lectura{"Estrellas", "SELECT t.*, nota AS x, * FROM t", "* c:nota *", "t"},
        Lectura{"TopDistinctYSugerencias",
                "SELECT DISTINCT TOP (5) PERCENT WITH TIES nota FROM t AS a WITH (NOLOCK) WHERE a.id = 1",
                "c:nota", "t"},
        Lectura{"TopSinParentesisYSugerenciaVieja", "select top 1 * from AUX_ERR (nolock) order by id", "*",
                "AUX_ERR"},
        Lectura{"DosTablas", "SELECT a.id, b.nota FROM t a JOIN u b ON b.id = a.id", "c:id c:nota", ""},
        Lectura{"TablasConComa", "SELECT a.id FROM t a, u b", "c:id", ""},
        Lectura{"TablaDerivada", "SELECT x FROM (SELECT nota AS x FROM t) s", "c:x", ""},
        Lectura{"SinFrom", "SELECT 1 AS uno;", "e", ""},
        Lectura{"Union", "SELECT id FROM t UNION SELECT id FROM u", "none", ""},
        Lectura{"Into", "SELECT id INTO #t FROM t", "none", ""},
        Lectura{"DosSentencias", "SELECT id FROM t; SELECT id FROM u", "none", ""},
        Lectura{"NoEsSelect", "UPDATE t SET nota = 'x'", "none", ""},
        Lectura{"ItemVacio", "SELECT id, FROM t", "none", ""}),
    [](const ::testing::TestParamInfo<Lectura>& i) { return std::string(i.param.nombre); });

} // namespace
