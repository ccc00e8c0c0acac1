/*
 * Checks the voucher-list helpers in Columnas: the column set and picture index each voucher type
 * gets, how a click on a column header updates the sort state, which cells of the selected or
 * ticked rows become the chosen voucher, and how LlenaFilas turns each record of a query into a
 * row of cell texts with its pictures. The first tests call the pure functions directly. The
 * FilasCpte fixture builds the demo company in a sandbox database and adds a scratch table
 * T_FILAS, a supplier and a stock movement. It then feeds queries over T_FILAS through LlenaFilas
 * and collects every row it hands back.
 */
#include "vouchers/query/columnas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "support/dbsandbox.h"

#include <gtest/gtest.h>

namespace {

using Columnas::Fila;
using platform::db::Recordset;

// Company name the sandbox creates and opens; every fixture test runs against this database.
const QString kEmpresa = QStringLiteral("EMPRESA");
// Picture indices the assertions expect back from ObtieneIndiceImagen and from the fill, named
// after the tag that yields each in these tests; kGenerico is what an unknown tag gets.
constexpr int kAnulado = 2, kAprobado = 3, kFC = 4, kGenerico = 8, kOC = 10, kOCG = 11, kPR = 1;

// Renders a type's whole column set as one string, each column as its titulo followed by its
// letras in parentheses, joined by single blanks, so one comparison checks titles, their order and
// their count together.
QString titulos(const QString& tc) {
    QStringList t;
    for (const Columnas::Columna& c : Columnas::ColumnasDe(tc))
        t << QStringLiteral("%1(%2)").arg(c.titulo).arg(c.letras);
    return t.join(QLatin1Char(' '));
}

// Each case fixes the full layout for one code. Lowercase 'fc' and 'ndpr' still get their layouts,
// so the match ignores case. 'fc', 'GF' and 'RM' share one layout, 'RM-T' has its own, and 'XYZ',
// a code with no layout of its own, gets the fallback set with CUENTA and CONCEPTO.
TEST(ColumnasDe, EachVoucherTypeGetsItsColumnSet) {
    struct Caso {
        const char* tc;
        const char* columnas;
    } casos[] = {
        {"RM-T", "ID(5) COMPROBANTE(15) COMPLEMENTO(6) FECHA(20) CUENTA(13)"},
        {"fc", "FECHA(20) COMPROBANTE(15) ID(5) NOMBRE(21) Referencia(15) IMPORTE(10)"},
        {"GF", "FECHA(20) COMPROBANTE(15) ID(5) NOMBRE(21) Referencia(15) IMPORTE(10)"},
        {"ndpr", "FECHA(13) COMPROBANTE(15) PROVEEDOR(15) NOMBRE(21) CONCEPTO(21) IMPORTE(10)"},
        {"PR", "FECHA(13) COMPROBANTE(15) NOMBRE(21) ID(5) Referencia(21) IMPORTE(10)"},
        {"T3", "Nº Int.(7) FECHA(13) COMPROBANTE(15) ID(4) FH Envio(10) FH Recep(10)"},
        {"oc", "FECHA(13) PROVEEDOR(13) COMPROBANTE(17) IMPORTE(9) COMENTARIOS(15) Inf. Recepción(15)"},
        {"XYZ", "FECHA(13) COMPROBANTE(15) CUENTA(15) NOMBRE(21) CONCEPTO(21) IMPORTE(10)"},
        {"RM", "FECHA(20) COMPROBANTE(15) ID(5) NOMBRE(21) Referencia(15) IMPORTE(10)"},
    };
    // The code goes into the failure message so a mismatch names the case that broke.
    for (const Caso& c : casos)
        EXPECT_EQ(titulos(QString::fromUtf8(c.tc)), QString::fromUtf8(c.columnas)) << c.tc;
}

// The tag is trimmed and compared without case, so ' oc ' finds the OC picture. Matching is exact:
// 'RMC' does not match by prefix and, like the null string, gets the generic picture. The tag
// table holds eleven entries.
TEST(ObtieneIndiceImagen, FindsTheTagIgnoringCaseAndEdgeBlanksElseGenerico) {
    EXPECT_EQ(Columnas::ObtieneIndiceImagen(QStringLiteral(" oc ")), kOC);
    EXPECT_EQ(Columnas::ObtieneIndiceImagen(QStringLiteral("FC")), kFC);
    EXPECT_EQ(Columnas::ObtieneIndiceImagen(QStringLiteral("anulado")), kAnulado);
    EXPECT_EQ(Columnas::ObtieneIndiceImagen(QStringLiteral("RMC")), kGenerico);
    EXPECT_EQ(Columnas::ObtieneIndiceImagen(QString()), kGenerico);
    EXPECT_EQ(Columnas::EtiquetasImagenes().size(), 11);
}

// Columns are numbered from 1. Column 1 returns false and leaves Sorted and SortOrder alone. Any
// other column n sets SortKey to n-1, marks the state sorted, flips SortOrder between 0 and 1 and
// returns true.
TEST(OrdenaPorColumna, FirstColumnDoesNothingOthersFlipTheOrder) {
    // A fresh Orden starts unsorted with SortOrder 0.
    Columnas::Orden o;
    EXPECT_FALSE(Columnas::OrdenaPorColumna(o, 1));
    EXPECT_FALSE(o.Sorted);
    EXPECT_EQ(o.SortOrder, 0);
    // Column 3 gives key 2 and flips the order from 0 to 1.
    ASSERT_TRUE(Columnas::OrdenaPorColumna(o, 3));
    EXPECT_TRUE(o.Sorted);
    EXPECT_EQ(o.SortKey, 2);
    EXPECT_EQ(o.SortOrder, 1);
    // Clicking the same column again flips the order back to 0.
    Columnas::OrdenaPorColumna(o, 3);
    EXPECT_EQ(o.SortOrder, 0);
    // The flip does not restart on a new column: the order was 0, so column 5 gives key 4 with
    // order 1.
    Columnas::OrdenaPorColumna(o, 5);
    EXPECT_EQ(o.SortKey, 4);
    EXPECT_EQ(o.SortOrder, 1);
    o.SortOrder = 7; // any value but ascending becomes ascending
    Columnas::OrdenaPorColumna(o, 2);
    EXPECT_EQ(o.SortOrder, 0);
    // Column 1 still returns false and keeps the key 1 set by column 2 just before.
    EXPECT_FALSE(Columnas::OrdenaPorColumna(o, 1));
    EXPECT_EQ(o.SortKey, 1);
}

// ---- the choice

const QList<QStringList> kFilas = {
    {QStringLiteral("f1"), QStringLiteral("c1"), QStringLiteral("t1")},
    {QStringLiteral("f2"), QStringLiteral("c2"), QStringLiteral("A")},
    {QStringLiteral("f3"), QStringLiteral("c3"), QStringLiteral("t3")},
    {QStringLiteral("f4"), QStringLiteral("c4"), QStringLiteral("t4")},
    {QStringLiteral("f5"), QStringLiteral("c5"), QStringLiteral("B")},
};

// kFilas holds five rows of three cells, and row index 2 is selected with no ticks. Most types
// take cell 1 as the number. OT, NP and GF add cell 2 as IdComplemento, while FCC and NCPE give
// cell 2 as Proveedor. PR and T3 set the complement to '0', with T3 numbering by cell 0. OC
// numbers by cell 2, and an unknown code gets only the number. The lowercase entries show the type
// is matched without case.
TEST(EligeComprobante, ByVoucherType) {
    struct Caso {
        const char* tc;
        const char* nro;
        const char* id; // nullptr: unchanged
        // nullptr: no supplier is expected in the choice.
        const char* prov;
    } casos[] = {
        {"OT", "c3", "t3", nullptr},  {"np", "c3", "t3", nullptr},   {"GF", "c3", "t3", nullptr},
        {"FCC", "c3", nullptr, "t3"}, {"ncpe", "c3", nullptr, "t3"}, {"PR", "c3", "0", nullptr},
        {"t3", "f3", "0", nullptr},   {"OC", "t3", "0", nullptr},    {"ZZ", "c3", nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        // An empty tick list means only the selected row counts.
        const Columnas::Eleccion e = Columnas::EligeComprobante(QString::fromUtf8(c.tc), kFilas, 2, {});
        EXPECT_EQ(e.NroComprobante, QString::fromUtf8(c.nro)) << c.tc;
        // The optional must be present exactly when the case names a value, so a type that fills
        // an extra field is caught too.
        EXPECT_EQ(e.IdComplemento.has_value(), c.id != nullptr) << c.tc;
        if (c.id) {
            EXPECT_EQ(*e.IdComplemento, QString::fromUtf8(c.id)) << c.tc;
        }
        EXPECT_EQ(e.Proveedor.has_value(), c.prov != nullptr) << c.tc;
        if (c.prov) {
            EXPECT_EQ(*e.Proveedor, QString::fromUtf8(c.prov)) << c.tc;
        }
    }
}

// For purchase orders the number is cell 2 of every ticked row, joined by commas in row order:
// rows 1 and 4 give 'A,B'. Neither selected row (0 or 3) is ticked itself, so the selection only
// has to exist.
TEST(EligeComprobante, PurchaseOrdersJoinTheTickedRowsInItemOrder) {
    const QList<bool> marcadas = {false, true, false, false, true};
    for (int sel : {0, 3}) {
        const Columnas::Eleccion e = Columnas::EligeComprobante(QStringLiteral("oc"), kFilas, sel, marcadas);
        EXPECT_EQ(e.NroComprobante, QStringLiteral("A,B"));
        EXPECT_EQ(e.IdComplemento.value_or(QString()), QStringLiteral("0"));
    }
    // nothing selected: no choice, whatever is ticked
    const Columnas::Eleccion nada = Columnas::EligeComprobante(QStringLiteral("OC"), kFilas, -1, marcadas);
    EXPECT_TRUE(nada.NroComprobante.isEmpty());
    EXPECT_FALSE(nada.IdComplemento.has_value());
    EXPECT_FALSE(nada.Proveedor.has_value());
}

// ---- rows read from a query

class FilasCpte : public testsupport::DbSandbox {
protected:
    // The CREATE TABLE below has no guard and is checked for errors at once, so it relies on each
    // test starting from a freshly built database.
    void SetUp() override {
        DbSandbox::SetUp();
        createDbFromFiles(kEmpresa, {QStringLiteral("company.sql"), QStringLiteral("demo.sql")});
        openMain(kEmpresa);
        DB_Dll& db = ModGlobal::gDB;
        // T_FILAS carries every column the layouts read, all nullable except the key N. A test
        // inserts only the fields it cares about, and the rest read as NULL.
        db.EjecutaConsultaSQL(QStringLiteral(
            "CREATE TABLE T_FILAS (N INT NOT NULL PRIMARY KEY, TC VARCHAR(4) COLLATE MSSQL NULL, "
            "IDCOMPROBANTE VARCHAR(13) COLLATE MSSQL NULL, IDCOMPLEMENTO INT NULL, ID INT NULL, "
            "FECHA DATETIME NULL, FechaHora_Grabacion DATETIME NULL, CUENTA VARCHAR(6) COLLATE MSSQL NULL, "
            "NOMBRE VARCHAR(40) COLLATE MSSQL NULL, ANULADA BIT NULL, APROBADO BIT NULL, GARANTIA BIT NULL, "
            "IMPORTE MONEY NULL, COMENTARIOS VARCHAR(40) COLLATE MSSQL NULL, "
            "OBSERVACIONES VARCHAR(40) COLLATE MSSQL NULL, SUCURSAL VARCHAR(4) COLLATE MSSQL NULL, "
            "NUMERO VARCHAR(8) COLLATE MSSQL NULL, LETRA VARCHAR(1) COLLATE MSSQL NULL, "
            "DETALLE VARCHAR(40) COLLATE MSSQL NULL, CUENTAPROVEEDOR VARCHAR(6) COLLATE MSSQL NULL, "
            "FECHAENVIADO VARCHAR(10) COLLATE MSSQL NULL, FECHARECIBIDO VARCHAR(10) COLLATE MSSQL NULL, "
            "FechaPreparacion DATETIME NULL)"));
        // Errors are read from the connection rather than thrown, so each statement is checked
        // right after it runs.
        ASSERT_EQ(db.gCnn().errors().Count(), 0);
        // Each of the two lookup tables is created only when the demo schema lacks it.
        if (!db.ExisteTablaDB(QStringLiteral("VT_PROVEEDORES")))
            db.EjecutaConsultaSQL(
                QStringLiteral("CREATE TABLE VT_PROVEEDORES (CODIGO VARCHAR(6) COLLATE MSSQL NOT NULL "
                               "PRIMARY KEY, RAZON_SOCIAL VARCHAR(60) COLLATE MSSQL NULL)"));
        if (!db.ExisteTablaDB(QStringLiteral("V_MV_STOCK")))
            db.EjecutaConsultaSQL(QStringLiteral("CREATE TABLE V_MV_STOCK (TC VARCHAR(4) COLLATE MSSQL NOT "
                                                 "NULL, IDCOMPROBANTE VARCHAR(13) COLLATE "
                                                 "MSSQL NOT NULL, TC_ORIGEN VARCHAR(4) COLLATE MSSQL NULL, "
                                                 "IDCOMPROBANTE_ORIGEN VARCHAR(13) COLLATE "
                                                 "MSSQL NULL)"));
        // The supplier code keeps two leading blanks. Deleting it first keeps the insert from
        // clashing with the primary key if the demo already has that code.
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM VT_PROVEEDORES WHERE CODIGO = '  P1'"));
        insertar(QStringLiteral(
            "INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('  P1', 'PAPELERA SUR')"));
        // A receipt whose origin is purchase order OC-00000042; the purchase-order test expects
        // IR-0000777 in that order's receipt column.
        insertar(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, TC_ORIGEN, IDCOMPROBANTE_ORIGEN) "
                                "VALUES ('IR', 'IR-0000777', 'OC', 'OC-00000042')"));
    }
    // An ASSERT in a helper ends only the helper. The SQL is printed so the failing insert can be
    // found.
    void insertar(const QString& sql) {
        ModGlobal::gDB.EjecutaConsultaSQL(sql);
        ASSERT_EQ(ModGlobal::gDB.gCnn().errors().Count(), 0) << sql.toStdString();
    }
    // A row of T_FILAS: N and the listed columns.
    void fila(int n, const QString& columnas, const QString& valores) {
        // Columns and values are spliced in as written, so values must already be SQL literals
        // with their quotes doubled.
        insertar(
            QStringLiteral("INSERT INTO T_FILAS (N, %1) VALUES (%2, %3)").arg(columnas).arg(n).arg(valores));
    }
    // Every row of the query, as the fill builds them; checks that the recordset ends closed.
    QList<Fila> filas(const QString& tc, bool transporte = false, bool pendientes = false,
                      const QString& columnas = QStringLiteral("*")) {
        // columnas lets a test leave fields out of the result to see how the fill treats a missing
        // field.
        Recordset rs;
        ModGlobal::gDB.AbrirRecordset(QStringLiteral("SELECT %1 FROM T_FILAS ORDER BY N").arg(columnas), rs);
        // State 1 means the recordset opened.
        EXPECT_EQ(rs.State(), 1);
        QList<Fila> out;
        // The callback appends each row and returns true for all of them, so every row the fill
        // produces is collected.
        Columnas::LlenaFilas(rs, tc, transporte, pendientes, [&](const Fila& f) {
            out << f;
            return true;
        });
        // The fill closes the recordset itself, also when the result is empty.
        EXPECT_EQ(rs.State(), 0);
        return out;
    }
    // Cell texts in column order, so a whole row compares in one assertion.
    static QStringList textos(const Fila& f) {
        QStringList t;
        for (const Columnas::Celda& c : f.celdas)
            t << c.texto;
        return t;
    }
};

// With T_FILAS still empty the fill produces no row, and the helper still checks the recordset was
// opened and then closed.
TEST_F(FilasCpte, EmptyResultAddsNothingAndClosesTheRecordset) {
    EXPECT_TRUE(filas(QStringLiteral("FC")).isEmpty());
}

// Four RM rows trace the precedence. Approved alone gives the approved picture, cancelled plus
// approved gives cancelled, neither gives the type picture, and NULL flags count as false. For RM
// the type picture is the generic one; for fc it is the FC picture.
TEST_F(FilasCpte, GeneralLayoutPictureFollowsCancelledThenApprovedThenType) {
    fila(1, QStringLiteral("ANULADA, APROBADO"), QStringLiteral("0, 1"));
    fila(2, QStringLiteral("ANULADA, APROBADO"), QStringLiteral("1, 1"));
    fila(3, QStringLiteral("ANULADA, APROBADO"), QStringLiteral("0, 0"));
    fila(4, QStringLiteral("ANULADA, APROBADO"), QStringLiteral("NULL, NULL"));
    const QList<Fila> rm = filas(QStringLiteral("RM"));
    ASSERT_EQ(rm.size(), 4);
    EXPECT_EQ(rm[0].imagenChica, kAprobado);
    EXPECT_EQ(rm[1].imagenChica, kAnulado);
    EXPECT_EQ(rm[2].imagenChica, kGenerico);
    EXPECT_EQ(rm[3].imagenChica, kGenerico);
    // The large picture follows the small one here.
    EXPECT_EQ(rm[0].imagenGrande, kAprobado);
    const QList<Fila> fc = filas(QStringLiteral("fc"));
    EXPECT_EQ(fc[2].imagenChica, kFC);
    // a query that does not return the flags lets their conditions hold
    const QList<Fila> sinAnulada =
        filas(QStringLiteral("FC"), false, false, QStringLiteral("N, APROBADO, FECHA"));
    // Without ANULADA in the result, row 3, whose APROBADO is 0, is pictured cancelled: a missing
    // flag counts as set.
    EXPECT_EQ(sinAnulada[2].imagenChica, kAnulado);
    const QList<Fila> sinAprobado =
        filas(QStringLiteral("FC"), false, false, QStringLiteral("N, ANULADA, FECHA"));
    // Likewise, a missing APROBADO makes the uncancelled row 3 show as approved.
    EXPECT_EQ(sinAprobado[2].imagenChica, kAprobado);
}

// The first cell uses FechaHora_Grabacion, as day/month/four-digit year with the time, when it is
// present and not NULL. Otherwise it uses FECHA as day/month/two-digit year.
TEST_F(FilasCpte, GeneralLayoutDateIsTheRecordingTimeElseTheShortDate) {
    fila(1, QStringLiteral("FECHA, FechaHora_Grabacion"),
         QStringLiteral("'2026-03-05T00:00:00', '2026-03-06T14:07:09'"));
    fila(2, QStringLiteral("FECHA, FechaHora_Grabacion"), QStringLiteral("'2026-03-05T00:00:00', NULL"));
    const QList<Fila> f = filas(QStringLiteral("NP"));
    EXPECT_EQ(f[0].texto(0), QStringLiteral("06/03/2026 14:07:09"));
    EXPECT_EQ(f[1].texto(0), QStringLiteral("05/03/26"));
    // Leaving the recording column out of the result also falls back to the short FECHA.
    const QList<Fila> sinCampo = filas(QStringLiteral("NP"), false, false, QStringLiteral("N, FECHA"));
    EXPECT_EQ(sinCampo[0].texto(0), QStringLiteral("05/03/26"));
}

// One row is read under several codes. Cell 1 is always IDCOMPROBANTE, cell 3 NOMBRE and cell 5
// the amount with a decimal comma. IDCOMPLEMENTO appears in cell 2 only for NP, fc and OT. Cell 4
// takes OBSERVACIONES when COMENTARIOS is empty, only for NP, fc and RM, and it is bold and
// coloured only for NP and fc.
TEST_F(FilasCpte, GeneralLayoutIdAndReferenceByType) {
    fila(1, QStringLiteral("IDCOMPROBANTE, IDCOMPLEMENTO, NOMBRE, COMENTARIOS, OBSERVACIONES, IMPORTE"),
         QStringLiteral("'X-0001', 7, 'ACME', '', 'entregar tarde', 12.5"));
    struct Caso {
        const char* tc;
        const char* id;
        const char* referencia;
        bool negrita;
    } casos[] = {
        {"NP", "7", "entregar tarde", true},
        {"fc", "7", "entregar tarde", true},
        {"RM", "", "entregar tarde", false},
        {"OT", "7", "", false},
        {"ND", "", "", false},
        {"GF", "", "", false},
        {"ZZ", "", "", false},
    };
    for (const Caso& c : casos) {
        const QList<Fila> f = filas(QString::fromUtf8(c.tc));
        ASSERT_EQ(f.size(), 1);
        EXPECT_EQ(f[0].texto(1), QStringLiteral("X-0001")) << c.tc;
        EXPECT_EQ(f[0].texto(2), QString::fromUtf8(c.id)) << c.tc;
        EXPECT_EQ(f[0].texto(3), QStringLiteral("ACME")) << c.tc;
        EXPECT_EQ(f[0].texto(4), QString::fromUtf8(c.referencia)) << c.tc;
        EXPECT_EQ(f[0].celdas[4].negrita, c.negrita) << c.tc;
        // Reference cells that are not bold carry color -1.
        EXPECT_EQ(f[0].celdas[4].color, c.negrita ? 0x80FF : -1) << c.tc;
        EXPECT_EQ(f[0].texto(5), QStringLiteral("12,5")) << c.tc;
    }
    // comments win over the observations when present
    insertar(QStringLiteral("UPDATE T_FILAS SET COMENTARIOS = 'urgente'"));
    EXPECT_EQ(filas(QStringLiteral("NP"))[0].texto(4), QStringLiteral("urgente"));
}

// Three purchase orders for supplier '  P1'. Row 1 gets the OC picture, row 2 the guarantee
// picture because GARANTIA is 1, and row 3 the cancelled picture because ANULADA is 1, despite its
// guarantee. Cell 1 joins the padded account and the name with a blank. Cell 5 is the receipt
// found in V_MV_STOCK for that order.
TEST_F(FilasCpte, PurchaseOrdersShowGuaranteeCancellationAndReceipt) {
    const QString cols =
        QStringLiteral("FECHA, CUENTA, NOMBRE, IDCOMPROBANTE, IMPORTE, COMENTARIOS, ANULADA, GARANTIA");
    fila(1, cols, QStringLiteral("'2026-01-02T00:00:00', '  P1', 'PAPELERA', 'OC-00000042', 100, 'c', 0, 0"));
    fila(2, cols, QStringLiteral("'2026-01-02T00:00:00', '  P1', 'PAPELERA', 'OC-00000043', 100, 'c', 0, 1"));
    // The doubled quote stores the number OC'X.
    fila(3, cols, QStringLiteral("'2026-01-02T00:00:00', '  P1', 'PAPELERA', 'OC''X', 100, 'c', 1, 1"));
    const QList<Fila> f = filas(QStringLiteral("oc"));
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0].imagenChica, kOC);
    EXPECT_EQ(f[1].imagenChica, kOCG);
    EXPECT_EQ(f[2].imagenChica, kAnulado);
    EXPECT_EQ(textos(f[0]), (QStringList{QStringLiteral("02/01/26"), QStringLiteral("  P1 PAPELERA"),
                                         QStringLiteral("OC-00000042"), QStringLiteral("100"),
                                         QStringLiteral("c"), QStringLiteral("IR-0000777")}));
    // No stock movement points at OC-00000043, so its receipt cell is empty.
    EXPECT_EQ(f[1].texto(5), QString());
    // an apostrophe in the number does not break the receipt look-up
    EXPECT_EQ(f[2].texto(5), QString());
}

// NCPE rows build the number by joining SUCURSAL, NUMERO and LETRA: '0001' + '00000012' + 'A'
// gives '000100000012A'. Cell 3 is the supplier's RAZON_SOCIAL looked up by CUENTA. 'P1' finds the
// seeded supplier; 'P9' finds none and leaves the cell empty.
TEST_F(FilasCpte, EntriesJoinTheirNumberAndLookUpTheSupplier) {
    const QString cols = QStringLiteral("FECHA, SUCURSAL, NUMERO, LETRA, CUENTA, DETALLE, IMPORTE, ANULADA");
    fila(1, cols, QStringLiteral("'2026-01-02T00:00:00', '0001', '00000012', 'A', 'P1', 'flete', 10, 1"));
    fila(2, cols, QStringLiteral("'2026-01-02T00:00:00', '0001', '00000013', 'B', 'P9', 'otro', 20, 0"));
    const QList<Fila> f = filas(QStringLiteral("NCPE"));
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(textos(f[0]),
              (QStringList{QStringLiteral("02/01/26"), QStringLiteral("000100000012A"), QStringLiteral("P1"),
                           QStringLiteral("PAPELERA SUR"), QStringLiteral("flete"), QStringLiteral("10")}));
    EXPECT_EQ(f[0].imagenChica, kGenerico); // cancelled is not shown
    EXPECT_EQ(f[1].texto(3), QString());
}

// The same two rows under FCC and PR. FCC rows show cancelled or generic and leave cell 4 empty
// although COMENTARIOS has text. PR rows show cancelled or the PR picture and follow the PR
// layout, with COMENTARIOS as the reference and an empty ID cell.
TEST_F(FilasCpte, PurchaseTypesAndQuotesShowCancelled) {
    const QString cols =
        QStringLiteral("FECHA, IDCOMPROBANTE, CUENTA, NOMBRE, IMPORTE, COMENTARIOS, ANULADA");
    fila(1, cols, QStringLiteral("'2026-01-02T00:00:00', 'A-1', 'P1', 'N1', 5, 'ref', 1"));
    fila(2, cols, QStringLiteral("'2026-01-03T00:00:00', 'A-2', 'P2', 'N2', 6, 'ref2', 0"));
    const QList<Fila> b = filas(QStringLiteral("fcc"));
    EXPECT_EQ(b[0].imagenChica, kAnulado);
    EXPECT_EQ(b[1].imagenChica, kGenerico);
    EXPECT_EQ(textos(b[1]),
              (QStringList{QStringLiteral("03/01/26"), QStringLiteral("A-2"), QStringLiteral("P2"),
                           QStringLiteral("N2"), QString(), QStringLiteral("6")}));
    const QList<Fila> pr = filas(QStringLiteral("PR"));
    EXPECT_EQ(pr[0].imagenChica, kAnulado);
    EXPECT_EQ(pr[1].imagenChica, kPR);
    EXPECT_EQ(textos(pr[1]),
              (QStringList{QStringLiteral("03/01/26"), QStringLiteral("A-2"), QStringLiteral("N2"), QString(),
                           QStringLiteral("ref2"), QStringLiteral("6")}));
}

// The transport flag turns RM into the transport layout. There cell 0 stays empty although ID is
// 33, cell 2 is the complement and cell 4 is CUENTAPROVEEDOR. T3 rows show ID first and the sent
// and received texts last. Both layouts leave the pictures at 0, not at the generic index.
TEST_F(FilasCpte, TransportAndThirdPartyRowsHaveNoPicture) {
    fila(1,
         QStringLiteral(
             "ID, FECHA, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTAPROVEEDOR, FECHAENVIADO, FECHARECIBIDO"),
         QStringLiteral("33, '2026-02-01T00:00:00', 'R-1', 2, 'P1', 'e', 'r'"));
    const QList<Fila> t = filas(QStringLiteral("RM"), true);
    EXPECT_EQ(textos(t[0]), (QStringList{QString(), QStringLiteral("R-1"), QStringLiteral("2"),
                                         QStringLiteral("01/02/26"), QStringLiteral("P1")}));
    EXPECT_EQ(t[0].imagenChica, 0);
    EXPECT_EQ(t[0].imagenGrande, 0);
    const QList<Fila> t3 = filas(QStringLiteral("t3"));
    EXPECT_EQ(textos(t3[0]),
              (QStringList{QStringLiteral("33"), QStringLiteral("01/02/26"), QStringLiteral("R-1"),
                           QStringLiteral("2"), QStringLiteral("e"), QStringLiteral("r")}));
    EXPECT_EQ(t3[0].imagenChica, 0);
}

// In the pending list an order whose TC reads 'NP' is kept only when it has a FechaPreparacion. A
// kept order is pictured approved although APROBADO is 0, and unprepared row 1 is dropped.
TEST_F(FilasCpte, PendingOrdersCheckThePreparationOnlyForAnUnpaddedType) {
    const QString cols = QStringLiteral("TC, IDCOMPROBANTE, ANULADA, APROBADO, FechaPreparacion");
    fila(1, cols, QStringLiteral("'NP', 'A-1', 0, 0, NULL"));
    fila(2, cols, QStringLiteral("'NP', 'A-2', 0, 0, '2026-01-02T00:00:00'"));
    fila(3, cols, QStringLiteral("'  NP', 'A-3', 0, 0, NULL"));
    const QList<Fila> pendientes = filas(QStringLiteral("NP"), false, true);
    ASSERT_EQ(pendientes.size(), 2);
    EXPECT_EQ(pendientes[0].texto(1), QStringLiteral("A-2"));
    EXPECT_EQ(pendientes[0].imagenChica, kAprobado);
    // stored in its four-character width the check does not apply
    EXPECT_EQ(pendientes[1].texto(1), QStringLiteral("A-3"));
    EXPECT_EQ(pendientes[1].imagenChica, kGenerico);
    // outside the pending list every order is listed
    EXPECT_EQ(filas(QStringLiteral("NP")).size(), 3);
}

} // namespace
