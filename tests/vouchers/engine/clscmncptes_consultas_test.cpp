/*
 * Tests the voucher queries of ClsCmnCptes against a demo company database: real charges of an
 * account, vouchers derived from a given type and id, the charges-control form, the voucher picker
 * and the audit row in V_MV_CPTEACCIONES. Each test runs on a fresh EmpresaDemo with the logged
 * user set to "ana" and reads results back with scalar queries on the EMPRESA connection. Teardown
 * clears the additional parameter and the registered picker factory, because both are global and
 * would carry into the next test. ScriptedOperator answers message boxes and modal forms with the
 * codes a test gives and records what was shown.
 */
#include "vouchers/engine/clscmncptes.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/environment.h"
#include "platform/infosistema.h"
#include "platform/utiles.h"

#include "support/empresademo.h"
#include "support/scriptedoperator.h"

#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

using platform::Currency;
using testsupport::ScriptedOperator;

// Stand-ins for the caller's charges-control form and the voucher picker: only the
// properties the class talks to.
class CargosForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Cliente MEMBER cliente)
    Q_PROPERTY(QString Matricula MEMBER matricula)
public:
    // Both start as a non-empty text, so a test can tell an empty value written by
    // ControlDeCargosReales from a property the class never set.
    QString cliente = QStringLiteral("sin tocar");
    QString matricula = QStringLiteral("sin tocar");
};

class Picker : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString TC MEMBER tc)
    Q_PROPERTY(QString Filtro MEMBER filtro)
    Q_PROPERTY(QString NroComprobante MEMBER nro)
    Q_PROPERTY(QString IdComplemento MEMBER complemento)
    Q_PROPERTY(QString Proveedor MEMBER proveedor)
public:
    // The modal handler reads tc, filtro and proveedor as the class left them, and writes nro,
    // complemento and proveedor as the operator's choice.
    QString tc, filtro, nro, complemento, proveedor;
};

namespace {

// Expectations are parsed with the same text-to-currency routine as the code under test, using a
// decimal comma as in "1799,75", so results compare as Currency and not as floats.
Currency amount(const char* text) {
    return Utiles().TextoAMoneda(QString::fromLatin1(text));
}

class VoucherRelations : public testsupport::EmpresaDemo {
protected:
    void SetUp() override {
        EmpresaDemo::SetUp();
        // This name is what the audit tests expect in the Usuario column.
        ModGlobal::gUsuarioLogeado = QStringLiteral("ana");
    }
    void TearDown() override {
        // gParametroAdicional ends up inside the Proceso column, and the picker factory is a
        // static registration that may capture a test's locals, so both must be reset before the
        // next test.
        ModGlobal::gParametroAdicional.clear();
        ClsCmnCptes::RegistrarSelector(nullptr);
        EmpresaDemo::TearDown();
    }
    QVariant db(const QString& sql) { return scalar(QStringLiteral("EMPRESA"), sql); }
    // Reads the newest audit row by descending rowid; the column name is pasted into the SQL, so
    // only fixed column names are passed.
    QVariant lastAction(const char* column) {
        return db(QStringLiteral("SELECT ") + QLatin1String(column) +
                  QStringLiteral(" FROM V_MV_CPTEACCIONES ORDER BY rowid DESC LIMIT 1"));
    }
    int actions() { return db(QStringLiteral("SELECT count(*) FROM V_MV_CPTEACCIONES")).toInt(); }
    ClsCmnCptes cptes;
};

// A padded account finds the same rows as the trimmed one; an account with no rows sums to null,
// read as 0; a text with quotes is compared as a value and so matches nothing.
TEST_F(VoucherRelations, RealChargesSumTheBalanceOfTheTrimmedAccount) {
    struct Case {
        const char* cuenta;
        const char* saldo;
    };
    const Case cases[] = {
        {"C0001", "1799,75"},  {"  C0001  ", "1799,75"},
        {"C0002", "0"},        {"NOEXISTE", "0"}, // no rows: the null sum reads as 0
        {"x' OR '1'='1", "0"},                    // a typed text never widens the query
    };
    for (const auto& c : cases)
        EXPECT_EQ(cptes.ImporteCargosReales(QLatin1String(c.cuenta)), amount(c.saldo)) << c.cuenta;
}

// With the table gone, two boxes come up: one naming the table and one with native error 3704. The
// method swallows the failure and returns an empty Currency, and the second box's title names the
// method followed by "@".
TEST_F(VoucherRelations, RealChargesWithoutTheirTableAreReportedAndGiveZero) {
    ModGlobal::gDB.EjecutaConsultaSQL(QStringLiteral("DROP TABLE V_MV_CargosAplicados"));
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("V_MV_CargosAplicados"), 5)                     // the opening: go on
        .expectMsgBox(QStringLiteral("Ha ocurrido el Siguiente Error (3704)"), 3); // the read: leave
    EXPECT_EQ(cptes.ImporteCargosReales(QStringLiteral("C0001")), Currency());
    ASSERT_EQ(op.shown.size(), 2u);
    EXPECT_TRUE(op.shown[1].title.contains(QStringLiteral("ImporteCargosReales@")))
        << op.shown[1].title.toStdString();
}

// The type is trimmed, compared without case and padded to four characters ("NP" becomes "  NP"),
// and the id is trimmed. The complement must match exactly, with an empty one matching complement
// 0. The last flag lets cancelled vouchers count, which is the only way the second note finds its
// invoice.
TEST_F(VoucherRelations, DerivedVouchersAreFoundByPaddedTypeIdAndComplement) {
    struct Case {
        const char* tc;
        const char* id;
        const char* complemento;
        bool anulados;
        bool related;
    };
    const Case cases[] = {
        {"NP", "000100000001X", "", false, true},     // two-letter type, padded to four
        {" NP ", " 000100000001X ", "", false, true}, // type and id are trimmed
        {"np", "000100000001X", "", false, true},     // types compare without case
        {"NP", "000100000001X", "1", false, false},   // the complement must match
        {"FC", "000100000003A", "", false, false},    // its credit note is on complement 1
        {"FC", "000100000003A", "1", false, true},
        {"NP", "000100000002X", "", false, false}, // only a cancelled invoice derives from it
        {"NP", "000100000002X", "", true, true},
        {"RM", "000100000007R", "", true, false},
        {"NP", "000100000001X' OR '1'='1", "", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cptes.EstaRelacionadoAOtroComprobante(QLatin1String(c.tc), QLatin1String(c.id),
                                                        QLatin1String(c.complemento), c.anulados),
                  c.related)
            << c.tc << " " << c.id << " [" << c.complemento << "] " << c.anulados;
}

// Unlike the relation check, the sum takes vouchers of every complement but leaves cancelled ones
// out; with nothing left it gives 0, as for "RM".
TEST_F(VoucherRelations, DerivedAmountsAddLiveVouchersOfAnyComplement) {
    struct Case {
        const char* tc;
        const char* id;
        const char* total;
    };
    const Case cases[] = {
        {"NP", "000100000001X", "1210,5"},     // invoice and delivery note; the cancelled one not
        {"  FC ", "000100000003A ", "100,25"}, // complement takes no part
        {"NP", "000100000002X", "0"},          // only a cancelled one
        {"RM", "000100000007R", "0"},          // none
    };
    for (const auto& c : cases)
        EXPECT_EQ(cptes.ObtieneImporteCptesAsociados(QLatin1String(c.tc), QLatin1String(c.id)),
                  amount(c.total))
            << c.tc << " " << c.id;
}

// These two methods do not swallow the error: after the box naming the table is answered with 5,
// the platform::Error reaches the caller.
TEST_F(VoucherRelations, RelationQueriesOnAMissingTableReachTheCaller) {
    ModGlobal::gDB.EjecutaConsultaSQL(QStringLiteral("DROP TABLE V_MV_CPTE"));
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("V_MV_CPTE"), 5).expectMsgBox(QStringLiteral("V_MV_CPTE"), 5);
    EXPECT_THROW(cptes.EstaRelacionadoAOtroComprobante(QStringLiteral("NP"), QStringLiteral("000100000001X")),
                 platform::Error);
    EXPECT_THROW(cptes.ObtieneImporteCptesAsociados(QStringLiteral("NP"), QStringLiteral("000100000001X")),
                 platform::Error);
}

// The handler reads the properties at the moment the form is shown modally, so it sees what the
// class set just before. A plate left out arrives as an empty text, not as the form's initial
// value.
TEST_F(VoucherRelations, ChargesControlFormGetsCustomerAndPlateAndIsShownModally) {
    ScriptedOperator op;
    QString seenCliente, seenMatricula;
    op.onModal(QStringLiteral("CargosForm"), [&](QObject* f) {
        seenCliente = f->property("Cliente").toString();
        seenMatricula = f->property("Matricula").toString();
        return 1;
    });
    CargosForm form;
    cptes.ControlDeCargosReales(&form, QStringLiteral("C0001"));
    EXPECT_EQ(seenCliente, QStringLiteral("C0001"));
    EXPECT_EQ(seenMatricula, QString());
    cptes.ControlDeCargosReales(&form, QStringLiteral("C0002"), QStringLiteral("AB 123 CD"));
    EXPECT_EQ(seenMatricula, QStringLiteral("AB 123 CD"));
    EXPECT_EQ(op.modalsShown.size(), 2);

    // A plain QObject lacks the properties, so the class raises error 438 before showing anything,
    // and the count of modals stays at 2.
    QObject plain; // no such properties: the caller hears of it, nothing is shown
    try {
        cptes.ControlDeCargosReales(&plain, QStringLiteral("C0001"));
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 438);
    }
    EXPECT_EQ(op.modalsShown.size(), 2);
}

// The registered factory builds a new Picker on each call, and QPointer lets the test see each one
// deleted afterwards. The first call's answer sets a supplier; the second call's picker starts
// with an empty supplier, and that empty value is what comes back.
TEST_F(VoucherRelations, PickerChoiceIsCopiedAndEachCallStartsWithAFreshPicker) {
    QList<QPointer<Picker>> made;
    ClsCmnCptes::RegistrarSelector([&]() -> QObject* {
        made << new Picker;
        return made.last();
    });
    ScriptedOperator op;
    QStringList tcs, filtros;
    QStringList previousSuppliers;
    int call = 0;
    op.onModal(QStringLiteral("Picker"), [&](QObject* f) {
        auto* p = static_cast<Picker*>(f);
        tcs << p->tc;
        filtros << p->filtro;
        previousSuppliers << p->proveedor;
        if (call++ == 0) { // a family B choice: supplier included
            p->nro = QStringLiteral("000100000009A");
            p->complemento = QStringLiteral("2");
            p->proveedor = QStringLiteral("P0007");
        } else { // a family A choice
            p->nro = QStringLiteral("000100000003A");
            p->complemento = QStringLiteral("0");
        }
        return 1;
    });
    QString respuesta, complemento, proveedor;
    // The filter is passed as a QVariant; an empty QVariant, as in the second call, reaches the
    // picker's Filtro as an empty string.
    cptes.ConsultaComprobante(QStringLiteral("FCC"), respuesta, QStringLiteral("CUENTA = 'P0007'"),
                              &complemento, &proveedor);
    EXPECT_EQ(respuesta, QStringLiteral("000100000009A"));
    EXPECT_EQ(complemento, QStringLiteral("2"));
    EXPECT_EQ(proveedor, QStringLiteral("P0007"));

    cptes.ConsultaComprobante(QStringLiteral("FC"), respuesta, QVariant(), &complemento, &proveedor);
    EXPECT_EQ(respuesta, QStringLiteral("000100000003A"));
    EXPECT_EQ(proveedor, QString()); // the first call's supplier does not come back
    EXPECT_EQ(tcs, (QStringList{QStringLiteral("FCC"), QStringLiteral("FC")}));
    EXPECT_EQ(filtros, (QStringList{QStringLiteral("CUENTA = 'P0007'"), QString()}));
    EXPECT_EQ(previousSuppliers, (QStringList{QString(), QString()}));
    ASSERT_EQ(made.size(), 2);
    EXPECT_TRUE(made[0].isNull() && made[1].isNull()); // released after each call
}

// A modal result of 0 clears respuesta even though it held "antes" before the call.
TEST_F(VoucherRelations, PickerCancelledLeavesAnEmptyAnswer) {
    ClsCmnCptes::RegistrarSelector([] { return new Picker; });
    ScriptedOperator op;
    op.onModal(QStringLiteral("Picker"), [](QObject*) { return 0; });
    QString respuesta = QStringLiteral("antes");
    cptes.ConsultaComprobante(QStringLiteral("RM/PENDIENTES"), respuesta);
    EXPECT_EQ(respuesta, QString());
}

// "A" wins whenever alta is set, "M" needs modificacion without alta, and "B" is written when
// neither is set; each call inserts one row, giving 4.
TEST_F(VoucherRelations, AuditRowActionLetters) {
    struct Case {
        bool alta, modificacion;
        const char* letra;
    };
    const Case cases[] = {{true, true, "A"}, {true, false, "A"}, {false, true, "M"}, {false, false, "B"}};
    for (const auto& c : cases) {
        cptes.ActualizaBuchon(QStringLiteral("FC"), QStringLiteral("000100000003A"), QStringLiteral("0"),
                              c.alta, c.modificacion);
        EXPECT_EQ(lastAction("Tipo_accion").toString(), QLatin1String(c.letra));
    }
    EXPECT_EQ(actions(), 4);
}

// TC is trimmed and right-aligned to four characters (" FC " becomes "  FC"), and FECHAHORA keeps
// minutes but no seconds. Proceso is the executable name, a space, the additional parameter and a
// space, padded to 255 characters. ProcesoLote is trimmed, and Cuenta is trimmed and cut to 15
// characters, so "1234567890123456789" becomes "123456789012345".
TEST_F(VoucherRelations, AuditRowWritesEveryColumn) {
    ModGlobal::gParametroAdicional = QStringLiteral("@SUC2");
    cptes.ActualizaBuchon(QStringLiteral(" FC "), QStringLiteral("000100000003A"), QStringLiteral("1"), true,
                          false, false, nullptr, QStringLiteral("77"),
                          QStringLiteral("  1234567890123456789 "), QStringLiteral(" LOTE-9 "));
    const QString exe = platform::environment::executableName();
    EXPECT_EQ(lastAction("TC").toString(), QStringLiteral("  FC"));
    EXPECT_EQ(lastAction("IdComprobante").toString(), QStringLiteral("000100000003A"));
    EXPECT_EQ(lastAction("IdComplemento").toInt(), 1);
    EXPECT_EQ(lastAction("FECHAHORA").toString(), QStringLiteral("2026-12-14 10:30:00")); // to the minute
    EXPECT_EQ(lastAction("Usuario").toString(), QStringLiteral("ana"));
    EXPECT_EQ(lastAction("PC").toString(), InfoSistema().NombrePC());
    EXPECT_EQ(lastAction("SYSTEMUSER").toString(), exe);
    const QString proceso = lastAction("Proceso").toString();
    EXPECT_EQ(proceso.size(), 255);
    EXPECT_TRUE(proceso.startsWith(exe + QStringLiteral(" @SUC2 "))) << proceso.toStdString();
    EXPECT_EQ(lastAction("ProcesoLote").toString(), QStringLiteral("LOTE-9"));
    EXPECT_EQ(lastAction("Cuenta").toString(), QStringLiteral("123456789012345"));

    // Left out, the optional texts are empty; the process still names the program.
    ModGlobal::gParametroAdicional.clear();
    // With no parameter, the two separating spaces meet, so Proceso starts with the name and two
    // spaces; a null complement is stored as 0.
    cptes.ActualizaBuchon(QStringLiteral("NC"), QStringLiteral("000100000002A"), QString(), false, true);
    EXPECT_EQ(lastAction("ProcesoLote").toString(), QString());
    EXPECT_EQ(lastAction("Cuenta").toString(), QString());
    EXPECT_EQ(lastAction("IdComplemento").toInt(), 0); // no complement is complement 0
    EXPECT_TRUE(lastAction("Proceso").toString().startsWith(exe + QStringLiteral("  ")));
    EXPECT_EQ(actions(), 2);
}

// Every value is stored verbatim, apostrophes included. The first call's complement is not a
// number, so the insert fails with native error 245, no row is written and V_MV_CPTE keeps its
// count. The second call's " 7 " is trimmed and stored as 7, and "F'C" is padded to " F'C".
TEST_F(VoucherRelations, AuditRowQuotesEveryValue) {
    const QString hostile = QStringLiteral("O'B'); DROP TABLE V_MV_CPTE;--");
    const int vouchers = db(QStringLiteral("SELECT count(*) FROM V_MV_CPTE")).toInt();
    ModGlobal::gUsuarioLogeado = hostile;
    ModGlobal::gParametroAdicional = hostile;
    // The complement's column is a number: a text that is no number is refused there as SQL Server
    // refuses it (245), and nothing of it runs.
    cptes.ActualizaBuchon(QStringLiteral("F'C"), QStringLiteral("0001'0000003A"),
                          QStringLiteral("1); DROP TABLE V_MV_CPTE;--"), true, false, false, nullptr,
                          QString(), QStringLiteral("C'1"), QStringLiteral("L'1"));
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM V_MV_CPTE")).toInt(), vouchers);
    EXPECT_EQ(ModGlobal::gDB.gCnn().errors().first().nativeError, 245);
    EXPECT_EQ(actions(), 0);
    cptes.ActualizaBuchon(QStringLiteral("F'C"), QStringLiteral("0001'0000003A"), QStringLiteral(" 7 "), true,
                          false, false, nullptr, QString(), QStringLiteral("C'1"), QStringLiteral("L'1"));
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM V_MV_CPTE")).toInt(), vouchers);
    ASSERT_EQ(actions(), 1);
    EXPECT_EQ(lastAction("TC").toString(), QStringLiteral(" F'C"));
    EXPECT_EQ(lastAction("IdComprobante").toString(), QStringLiteral("0001'0000003A"));
    EXPECT_EQ(lastAction("IdComplemento").toInt(), 7);
    EXPECT_EQ(lastAction("Usuario").toString(), hostile);
    EXPECT_TRUE(lastAction("Proceso").toString().contains(hostile));
    EXPECT_EQ(lastAction("Cuenta").toString(), QStringLiteral("C'1"));
    EXPECT_EQ(lastAction("ProcesoLote").toString(), QStringLiteral("L'1"));
}

// With the return flag set and a string pointer given, the INSERT replaces "previa" in sql, is not
// run, and gCamposValores is emptied. All values are quoted, including the complement '0', and the
// time is written in ISO form with a "T". The statement ends with the empty batch and the account;
// run as it stands, it inserts one row.
TEST_F(VoucherRelations, AuditStatementIsHandedBackUnrun) {
    ModGlobal::gCamposValores = {{QStringLiteral("ajena"), QStringLiteral("1")}};
    QString sql = QStringLiteral("previa");
    cptes.ActualizaBuchon(QStringLiteral("FC"), QStringLiteral("000100000003A"), QStringLiteral("0"), false,
                          false, true, &sql, QString(), QStringLiteral("C0001"));
    EXPECT_EQ(actions(), 0);
    EXPECT_TRUE(ModGlobal::gCamposValores.isEmpty());
    EXPECT_TRUE(sql.startsWith(QStringLiteral(
        " INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,Tipo_accion,FECHAHORA,Usuario,PC,"
        "SYSTEMUSER,Proceso,ProcesoLote,Cuenta) VALUES ('  FC','000100000003A','0','B',"
        "'2026-12-14T10:30:00','ana',")))
        << sql.toStdString();
    EXPECT_TRUE(sql.endsWith(QStringLiteral(",'','C0001')"))) << sql.toStdString();

    // The statement runs as it stands.
    ModGlobal::gDB.EjecutaConsultaSQL(sql);
    EXPECT_EQ(actions(), 1);
    EXPECT_EQ(lastAction("Cuenta").toString(), QStringLiteral("C0001"));
}

} // namespace

#include "clscmncptes_consultas_test.moc"
