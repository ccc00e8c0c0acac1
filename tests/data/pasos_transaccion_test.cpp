// The error-handled steps and the transaction guard that every write path uses.
#include "data/db_dll.h"
#include "data/modglobal.h"

#include "data/transaccion.h"

#include "platform/db/dberrors.h"
#include "platform/db/transaccion.h"
#include "platform/pasos.h"

#include "rates/fallos.h"
#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using ModGlobal::gDB;
using platform::Error;
using platform::Pasos;
using platform::PasoAbandonado;
using platform::db::Transaccion;
namespace answer = platform::answer;

struct CasoPaso {
    const char* nombre;
    QList<short> respuestas; // the routine's answers, in order
    int fallos;              // how many times the step fails before it works
    int numero;              // the number of the error raised
    QList<int> pasarPorAlto;
    // outcome
    bool abandona;
    bool hecho;
    int llamadas; // times the step ran
    int preguntas;
};
void PrintTo(const CasoPaso& c, std::ostream* os) {
    *os << c.nombre;
}

class PasosTabla : public ::testing::TestWithParam<CasoPaso> {};

TEST_P(PasosTabla, AnswerDecidesRetryIgnoreOrLeave) {
    const CasoPaso& c = GetParam();
    int preguntas = 0;
    QList<short> respuestas = c.respuestas;
    int botonesVistos = -1;
    Pasos pasos(
        [&](const Error&, int botones) {
            ++preguntas;
            botonesVistos = botones;
            return respuestas.isEmpty() ? short(answer::Abort) : respuestas.takeFirst();
        },
        platform::mb::AbortRetryIgnore | platform::mb::Critical, c.pasarPorAlto);
    int llamadas = 0;
    bool hecho = false;
    bool abandona = false;
    try {
        hecho = pasos([&] {
            if (++llamadas <= c.fallos) throw Error(c.numero, QStringLiteral("falla"));
        });
    } catch (const PasoAbandonado& a) {
        abandona = true;
        EXPECT_EQ(a.error.number(), c.numero);
    }
    EXPECT_EQ(abandona, c.abandona);
    EXPECT_EQ(hecho, c.hecho);
    EXPECT_EQ(llamadas, c.llamadas);
    EXPECT_EQ(preguntas, c.preguntas);
    if (preguntas) {
        EXPECT_EQ(botonesVistos, 18);
    }
    EXPECT_EQ(pasos.ultimoError().has_value(), c.fallos > 0);

    // The same answers through sigue(): false exactly when the procedure is left.
    respuestas = c.respuestas;
    int otra = 0;
    EXPECT_EQ(pasos.sigue([&] {
        if (++otra <= c.fallos) throw Error(c.numero, QStringLiteral("falla"));
    }),
              !c.abandona);

    // Through obligatorio(): the procedure leaves whenever the step did not run to its end,
    // an Ignore or a number passed over included.
    respuestas = c.respuestas;
    int tercera = 0;
    bool sale = false;
    try {
        pasos.obligatorio([&] {
            if (++tercera <= c.fallos) throw Error(c.numero, QStringLiteral("falla"));
        });
    } catch (const PasoAbandonado& a) {
        sale = true;
        EXPECT_EQ(a.error.number(), c.numero);
    }
    EXPECT_EQ(sale, !c.hecho);
}

TEST(PasosSinAviso, UnPasoQueFallaSeDejaSinPreguntarYSeSigue) {
    testsupport::ScriptedOperator op; // no message may be shown
    const Pasos pasos = platform::pasosSinAviso();
    int hechos = 0;
    EXPECT_FALSE(pasos([] { throw Error(5, QStringLiteral("falla")); }));
    EXPECT_TRUE(pasos([&] { ++hechos; }));
    EXPECT_TRUE(pasos.sigue([] { throw Error(91, QStringLiteral("falla")); }));
    EXPECT_EQ(hechos, 1);
    EXPECT_EQ(pasos.ultimoError()->number(), 91);
    EXPECT_TRUE(op.shown.empty());
}

// A procedure of one step leaves quietly whatever ended it, and a failure told before is not
// asked about again.
TEST(PasosSoloPaso, DiceSiElPasoLlegoAlFinal) {
    int preguntas = 0;
    short respuesta = answer::Ignore;
    const Pasos pasos([&](const Error&, int) {
        ++preguntas;
        return respuesta;
    });
    int hechos = 0;
    EXPECT_TRUE(pasos.soloPaso([&] { ++hechos; }));
    EXPECT_FALSE(pasos.soloPaso([] { throw Error(5, QStringLiteral("falla")); }));
    respuesta = answer::Cancel;
    EXPECT_FALSE(pasos.soloPaso([] { throw Error(5, QStringLiteral("falla")); }));
    EXPECT_EQ(preguntas, 2);
    EXPECT_FALSE(pasos.soloPaso([] { throw platform::YaAvisado{}; }));
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(hechos, 1);
}

// Once the condition holds, a failed step is told with OK only and the procedure leaves; before,
// the routine is asked as usual. A number passed over is still passed over.
TEST(PasosTerminandoSi, UnaFallaTrasElFinSeDiceUnaVezYSale) {
    bool terminado = false;
    QList<int> botones;
    const Pasos pasos = Pasos(
                            [&](const Error&, int b) {
                                botones << b;
                                return short(answer::Retry);
                            },
                            platform::mb::AbortRetryIgnore | platform::mb::Critical, {402})
                            .terminandoSi([&] { return terminado; });
    int llamadas = 0;
    bool abandona = false;
    try {
        pasos([&] {
            // The first run fails and is retried; the connection is lost before the second.
            terminado = ++llamadas > 1;
            throw Error(5, QStringLiteral("falla"));
        });
    } catch (const PasoAbandonado& a) {
        abandona = true;
        EXPECT_EQ(a.error.number(), 5);
    }
    EXPECT_TRUE(abandona);
    EXPECT_EQ(llamadas, 2);
    EXPECT_EQ(botones, (QList<int>{platform::mb::AbortRetryIgnore | platform::mb::Critical,
                                   platform::mb::OKOnly | platform::mb::Critical}));
    EXPECT_FALSE(pasos([] { throw Error(402, QStringLiteral("pasa")); }));
    EXPECT_EQ(botones.size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Respuestas, PasosTabla,
    ::testing::Values(CasoPaso{"SinError", {}, 0, 0, {}, false, true, 1, 0},
                      CasoPaso{"ReintentaYFunciona", {answer::Retry}, 1, 5, {}, false, true, 2, 1},
                      CasoPaso{"ReintentaDosVeces", {answer::Retry, answer::Retry}, 2, 5, {}, false, true, 3, 2},
                      CasoPaso{"IgnoraSigue", {answer::Ignore}, 1, 5, {}, false, false, 1, 1},
                      CasoPaso{"AbortaSale", {answer::Abort}, 1, 5, {}, true, false, 1, 1},
                      CasoPaso{"CancelSale", {answer::Cancel}, 1, 5, {}, true, false, 1, 1},
                      CasoPaso{"OkSale", {answer::OK}, 1, 5, {}, true, false, 1, 1},
                      CasoPaso{"ReintentaLuegoSale", {answer::Retry, answer::Abort}, 5, 5, {}, true, false, 2, 2},
                      CasoPaso{"NumeroPasadoPorAlto", {}, 1, 402, {402}, false, false, 1, 0},
                      CasoPaso{"OtroNumeroPregunta", {answer::Ignore}, 1, 5, {402}, false, false, 1, 1}),
    [](const ::testing::TestParamInfo<CasoPaso>& caso) { return std::string(caso.param.nombre); });

class Guardia : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        createDb(QStringLiteral("empresa"),
                 {QStringLiteral("CREATE TABLE T (Codigo VARCHAR(4) COLLATE MSSQL PRIMARY KEY, N INT);")});
        openMain(QStringLiteral("empresa"));
    }
    long filas() {
        return scalar(QStringLiteral("empresa"), QStringLiteral("SELECT count(*) FROM T")).toLongLong();
    }
    void inserta(const QString& codigo) {
        gDB.gCnn().Execute(QStringLiteral("INSERT INTO T VALUES (") + DB_Dll::SQLValue(codigo, QStringLiteral("'")) +
                           QStringLiteral(", 1)"));
    }
};

TEST_F(Guardia, CommitsOnlyWhenConfirmed) {
    {
        Transaccion t(gDB.gCnn());
        inserta(QStringLiteral("   1"));
        inserta(QStringLiteral("   2"));
        t.confirmar();
        EXPECT_TRUE(t.confirmada());
    }
    EXPECT_EQ(filas(), 2);
}

TEST_F(Guardia, RollsBackWhenLeftByAnError) {
    try {
        Transaccion t(gDB.gCnn());
        inserta(QStringLiteral("   1"));
        inserta(QStringLiteral("   1")); // duplicate key
        t.confirmar();
        FAIL() << "the duplicate key must raise";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), -2147217873);
    }
    EXPECT_EQ(filas(), 0);
}

TEST_F(Guardia, RollsBackOnAnEarlyReturn) {
    auto escribe = [&](bool salir) {
        Transaccion t(gDB.gCnn());
        inserta(QStringLiteral("   1"));
        if (salir) return;
        t.confirmar();
    };
    escribe(true);
    EXPECT_EQ(filas(), 0);
    escribe(false);
    EXPECT_EQ(filas(), 1);
}

TEST_F(Guardia, LostConnectionLeavesNothingAndRaisesOnce) {
    int errores = 0;
    try {
        Transaccion t(gDB.gCnn());
        inserta(QStringLiteral("   1"));
        gDB.gCnn().failNextOperations(1);
        inserta(QStringLiteral("   2"));
        t.confirmar();
    } catch (const Error&) {
        ++errores;
    }
    EXPECT_EQ(errores, 1);
    EXPECT_EQ(filas(), 0);
}

TEST_F(Guardia, RefusedCommitRollsBack) {
    try {
        Transaccion t(gDB.gCnn());
        inserta(QStringLiteral("   1"));
        gDB.gCnn().failNextOperations(1); // the commit itself fails
        t.confirmar();
        FAIL() << "the commit must raise";
    } catch (const Error&) {
    }
    EXPECT_EQ(filas(), 0);
}

// ---- a write of several statements done whole (ModGlobal::enTransaccion)

// A busy database for the k-th operation from now.
void bloqueaOperacion(int k) {
    gDB.gCnn().failOperation(k, testsupport::ocupada());
}

TEST_F(Guardia, UnaBaseOcupadaSeEsperaYSeEscribeEntera) {
    testsupport::ScriptedOperator op; // nothing is said
    int corridas = 0;
    const bool hecho = ModGlobal::enTransaccion(QStringLiteral("Grabar"), [&](platform::db::Connection&) {
        ++corridas;
        inserta(QStringLiteral("   1"));
        if (corridas == 1) bloqueaOperacion(1);
        inserta(QStringLiteral("   2"));
    });
    EXPECT_TRUE(hecho);
    EXPECT_EQ(corridas, 2);
    EXPECT_EQ(filas(), 2);
}

// Any other failure is undone and told once, with Retry and Cancel: Retry runs the whole body
// again, Cancel leaves nothing written.
TEST_F(Guardia, OtraFallaSeDeshaceYSeDiceUnaVez) {
    for (const short respuesta : {answer::Retry, answer::Cancel}) {
        SCOPED_TRACE(respuesta);
        gDB.gCnn().Execute(QStringLiteral("DELETE FROM T"));
        testsupport::ScriptedOperator op;
        op.expectMsgBox(QStringLiteral("duplicate"), respuesta);
        int corridas = 0;
        const bool hecho = ModGlobal::enTransaccion(QStringLiteral("Grabar"), [&](platform::db::Connection&) {
            ++corridas;
            inserta(QStringLiteral("   1"));
            inserta(corridas == 1 ? QStringLiteral("   1") : QStringLiteral("   2"));
        });
        EXPECT_EQ(hecho, respuesta == answer::Retry);
        EXPECT_EQ(corridas, respuesta == answer::Retry ? 2 : 1);
        EXPECT_EQ(filas(), respuesta == answer::Retry ? 2 : 0);
        ASSERT_EQ(op.shown.size(), 1u);
        EXPECT_EQ(op.shown.front().buttons, platform::mb::RetryCancel | platform::mb::Critical);
    }
}

// A body that throws an Aviso is undone and its message shown; one that throws YaAvisado is
// undone without a word.
TEST_F(Guardia, UnAvisoSeMuestraTrasDeshacerYUnoYaDadoNoSeRepite) {
    testsupport::ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("no alcanza"), answer::OK);
    EXPECT_FALSE(ModGlobal::enTransaccion(QStringLiteral("Grabar"), [&](platform::db::Connection&) {
        inserta(QStringLiteral("   1"));
        throw platform::db::Aviso{QStringLiteral("El stock no alcanza"), platform::mb::OKOnly, QString()};
    }));
    EXPECT_EQ(filas(), 0);
    EXPECT_FALSE(ModGlobal::enTransaccion(QStringLiteral("Grabar"), [&](platform::db::Connection&) {
        inserta(QStringLiteral("   1"));
        throw platform::YaAvisado{};
    }));
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(op.shown.size(), 1u);
}

// A write called inside another becomes part of it: its failure undoes the outer rows too, and
// is told once, whatever the outer body did with the answer.
TEST_F(Guardia, UnaEscrituraDentroDeOtraFallaConElTodo) {
    testsupport::ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("duplicate"), answer::Cancel);
    bool interna = true;
    const bool hecho = ModGlobal::enTransaccion(QStringLiteral("Grabar"), [&](platform::db::Connection&) {
        inserta(QStringLiteral("   1"));
        interna = ModGlobal::enTransaccion(
            QStringLiteral("Numerar"), [&](platform::db::Connection&) { inserta(QStringLiteral("   1")); });
        inserta(QStringLiteral("   2")); // the outer body goes on, and still nothing is kept
    });
    EXPECT_FALSE(interna);
    EXPECT_FALSE(hecho);
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(op.shown.size(), 1u);
}

} // namespace
