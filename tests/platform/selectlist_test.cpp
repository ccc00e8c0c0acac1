/*
 * Checks readSelectList, which finds the column each select item reads and the sources its FROM
 * names, and readViewDefinition, which splits a CREATE VIEW text. Two helpers each call
 * readSelectList on the same text and render it as a compact string: leer for the items and
 * fuentes for the sources. A parameterized table compares both strings with its expected ones. A
 * statement read as no list renders as "none" and an empty source string.
 */
#include "platform/db/selectlist.h"

#include <gtest/gtest.h>

namespace {

using platform::db::readSelectList;
using platform::db::readViewDefinition;
using platform::db::SelectItem;
using platform::db::SelectSource;

// What the write-back reads of a statement: each item as "c:QUALIFIER.COLUMN", "QUALIFIER.*" or
// "e"; each source of its FROM as "name alias", "() alias" for a query in parentheses, "?" for a
// function or variable, "!" when the clause cannot be followed; "none" when the statement is no
// single SELECT.
struct Lectura {
    // nombre becomes the gtest name suffix, so it must be a unique identifier.
    const char* nombre;
    const char* sql;
    const char* items;
    const char* from;
};

// A failing case prints only its name.
void PrintTo(const Lectura& l, std::ostream* os) {
    *os << l.nombre;
}

// Joins the qualifier parts with dots before the final name, so {"dbo", "t"} and "id" give
// "dbo.t.id". No parts gives the name alone.
QString calificado(const QStringList& partes, const QString& final) {
    return partes.isEmpty() ? final : partes.join(QLatin1Char('.')) + QLatin1Char('.') + final;
}

// Column items become "c:" plus the qualified column, Star items a qualified "*", and every other
// kind "e". The alias is not rendered, so "nota AS x" still shows "c:nota".
std::string leer(const QString& sql) {
    const auto lista = readSelectList(sql);
    if (!lista) return "none";
    QStringList out;
    for (const SelectItem& i : lista->items)
        out << (i.kind == SelectItem::Kind::Column ? QStringLiteral("c:") + calificado(i.qualifier, i.column)
                : i.kind == SelectItem::Kind::Star ? calificado(i.qualifier, QStringLiteral("*"))
                                                   : QStringLiteral("e"));
    return out.join(QLatin1Char(' ')).toStdString();
}

// Returns "" when there is no list at all, matching the "none" rows. It returns "!" as soon as
// sourcesRead is false, before any source is listed. Otherwise sources are joined by commas, with
// " [agrupa]" added when grouped is set.
std::string fuentes(const QString& sql) {
    const auto lista = readSelectList(sql);
    if (!lista) return "";
    if (!lista->sourcesRead) return "!";
    QStringList out;
    for (const SelectSource& s : lista->sources) {
        // A table source is shown by its object's own text, so "otra..u" keeps its empty middle
        // part. A derived table shows "()" and any other kind "?", each followed by its alias when
        // one is set.
        QString t = s.kind == SelectSource::Kind::Object    ? s.object.text()
                    : s.kind == SelectSource::Kind::Derived ? QStringLiteral("()")
                                                            : QStringLiteral("?");
        if (!s.alias.isEmpty()) t += QLatin1Char(' ') + s.alias;
        out << t;
    }
    return QString(out.join(QLatin1Char(',')) + (lista->grouped ? QStringLiteral(" [agrupa]") : QString())).toStdString();
}

class ListaDeSelect : public ::testing::TestWithParam<Lectura> {};

// Items and sources are compared separately, so a failure shows which of the two went wrong.
TEST_P(ListaDeSelect, CadaItemConLaColumnaQueLeeYCadaTablaDelFrom) {
    const Lectura& l = GetParam();
    const QString sql = QString::fromUtf8(l.sql);
    EXPECT_EQ(leer(sql), l.items);
    EXPECT_EQ(fuentes(sql), l.from);
}

// "Corchetes" shows that bracketed names lose their brackets. "Expresiones" shows that anything
// but a bare column reference, even when aliased to a column's name, counts as an expression.
INSTANTIATE_TEST_SUITE_P(
    Sentencias, ListaDeSelect,
    ::testing::Values(
        Lectura{"Alias", "SELECT nota AS x, nombre FROM t", "c:nota c:nombre", "t"},
        Lectura{"SinAsYCalificado", "SELECT t.nota nombre, dbo.t.id FROM dbo.t", "c:t.nota c:dbo.t.id", "dbo.t"},
        Lectura{"NombreIgual", "SELECT nombre = nota, id FROM t", "c:nota c:id", "t"},
        Lectura{"Corchetes", "SELECT [Fecha Hasta] AS [Hasta], 'x' AS [nota] FROM [TA COSAS]", "c:Fecha Hasta e",
                "TA COSAS"},
        Lectura{
            "Expresiones",
            "SELECT id + 1 AS n, UPPER(nota) nota, NULL AS nombre, CASE WHEN a = 1 THEN b END c, "
            "ISNULL(x, 0) AS x, nota COLLATE Latin1_General_CI_AI AS y, (SELECT MAX(id) FROM u) AS m FROM t",
            "e e e e e e e", "t"},
        Lectura{"Estrellas", "SELECT t.*, nota AS x, * FROM t", "t.* c:nota *", "t"},
        Lectura{"TopDistinctYSugerencias",
                "SELECT DISTINCT TOP (5) PERCENT WITH TIES nota FROM t AS a WITH (NOLOCK) WHERE a.id = 1", "c:nota",
                "t a"},
        Lectura{"TopSinParentesisYSugerenciaVieja", "select top 1 * from AUX_ERR (nolock) order by id", "*",
                "AUX_ERR"},
        Lectura{"DosTablas", "SELECT a.id, b.nota FROM t a JOIN u b ON b.id = a.id", "c:a.id c:b.nota", "t a,u b"},
        Lectura{"TablasConComa", "SELECT a.id FROM t a, u b", "c:a.id", "t a,u b"},
        Lectura{"JoinsConFuncionesEnLaCondicion",
                "SELECT a.id FROM t a LEFT OUTER JOIN u ON LEFT(u.x, 2) = a.y AND u.z IN (SELECT z FROM w), v "
                "INNER JOIN x WITH (NOLOCK) ON x.id = v.id",
                "c:a.id", "t a,u,v,x"},
        Lectura{"CrossApplyYCrossJoin", "SELECT * FROM t CROSS APPLY dbo.f(t.id) AS x CROSS JOIN @v", "*",
                "t,? x,?"},
        Lectura{"TresPartes", "SELECT t.id FROM otra.dbo.t, otra..u", "c:t.id", "otra.dbo.t,otra..u"},
        Lectura{"TablaDerivada", "SELECT x FROM (SELECT nota AS x FROM t) s", "c:x", "() s"},
        Lectura{"Agrupada", "SELECT nota, COUNT(*) FROM t GROUP BY nota", "c:nota e", "t [agrupa]"},
        Lectura{"FromQueNoSeSigue", "SELECT id FROM t a b", "c:id", "!"},
        Lectura{"SinFrom", "SELECT 1 AS uno;", "e", ""},
        Lectura{"Union", "SELECT id FROM t UNION SELECT id FROM u", "none", ""},
        Lectura{"ExpresionDeTablaComun", "WITH c AS (SELECT id FROM t) SELECT id FROM c", "none", ""},
        Lectura{"Into", "SELECT id INTO #t FROM t", "none", ""},
        Lectura{"DosSentencias", "SELECT id FROM t; SELECT id FROM u", "none", ""},
        Lectura{"NoEsSelect", "UPDATE t SET nota = 'x'", "none", ""},
        Lectura{"ItemVacio", "SELECT id, FROM t", "none", ""}),
    [](const ::testing::TestParamInfo<Lectura>& i) { return std::string(i.param.nombre); });

// A view's query and the column names given after its name, as SQLite and SQL Server keep them.
TEST(DefinicionDeVista, LaConsultaYSusColumnas) {
    // Without a column list, columns is empty and select holds the text after AS.
    const auto simple = readViewDefinition(QStringLiteral("CREATE VIEW V AS SELECT ID FROM T"));
    ASSERT_TRUE(simple);
    EXPECT_EQ(simple->select, QStringLiteral("SELECT ID FROM T"));
    EXPECT_TRUE(simple->columns.isEmpty());
    // A bracketed schema and name are accepted and the bracketed column "b c" loses its brackets.
    // WITH SCHEMABINDING is skipped, and the CR LF after AS is kept out of select.
    const auto servidor = readViewDefinition(
        QStringLiteral("CREATE VIEW [dbo].[V] (a, [b c]) WITH SCHEMABINDING AS\r\nSELECT x, y FROM dbo.T"));
    ASSERT_TRUE(servidor);
    EXPECT_EQ(servidor->select, QStringLiteral("SELECT x, y FROM dbo.T"));
    EXPECT_EQ(servidor->columns, QStringList({QStringLiteral("a"), QStringLiteral("b c")}));
    // A CREATE TABLE text gives no definition.
    EXPECT_FALSE(readViewDefinition(QStringLiteral("CREATE TABLE V (ID INT)")));
}

} // namespace
