// Two processes taking numbers from one database at the same time never get the same one.
#include "stockdemo.h"

#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

namespace {

struct CasoConcurrencia {
    const char* nombre;
    const char* clase;       // what the helper reserves
    const char* preparacion; // statements run first, ";" between them
    const char* contador;    // the counter after both processes
    qint64 valorContador;
    const char* registrados; // how many numbers the table of numbers given holds
};
void PrintTo(const CasoConcurrencia& c, std::ostream* os) {
    *os << c.nombre;
}

class DosProcesos : public stocktest::StockDemo, public ::testing::WithParamInterface<CasoConcurrencia> {};

TEST_P(DosProcesos, TakeAThousandDistinctNumbers) {
    const CasoConcurrencia& c = GetParam();
    for (const QString& s : QString::fromLatin1(c.preparacion).split(QLatin1Char(';'), Qt::SkipEmptyParts)) ejecuta(s);

    QProcess a, b;
    const QStringList args = {server(), empresa(), QString::fromLatin1(c.clase), QStringLiteral("500")};
    a.start(QStringLiteral(RESERVAS_HELPER), args);
    b.start(QStringLiteral(RESERVAS_HELPER), args);
    // Both open the database first; then both are let go at once.
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForStarted(60000));
        while (!p->canReadLine()) ASSERT_TRUE(p->waitForReadyRead(60000)) << p->readAllStandardError().toStdString();
        ASSERT_EQ(p->readLine().trimmed(), QByteArray("listo"));
    }
    a.write("\n");
    b.write("\n");
    ASSERT_TRUE(a.waitForFinished(300000));
    ASSERT_TRUE(b.waitForFinished(300000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();

    const QStringList deA = QString::fromUtf8(a.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList deB = QString::fromUtf8(b.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(deA.size(), 500);
    ASSERT_EQ(deB.size(), 500);
    QSet<QString> todos;
    for (const QString& n : deA + deB) todos.insert(n.trimmed());
    EXPECT_EQ(todos.size(), 1000);
    // Between them they took every number from the first: a process that found the database
    // busy waited for it (SQLite serves one writer at a time) and was never given a number twice.
    auto numero = [](const QString& n) { return n.trimmed().size() == 13 ? n.mid(4, 8).toLongLong() : n.toLongLong(); };
    qint64 menorA = numero(deA.first()), mayorA = menorA, menorB = numero(deB.first()), mayorB = menorB;
    for (const QString& n : deA) {
        menorA = qMin(menorA, numero(n));
        mayorA = qMax(mayorA, numero(n));
    }
    for (const QString& n : deB) {
        menorB = qMin(menorB, numero(n));
        mayorB = qMax(mayorB, numero(n));
    }
    EXPECT_EQ(qMin(menorA, menorB), 1);
    EXPECT_EQ(qMax(mayorA, mayorB), 1000);
    EXPECT_EQ(valor(QString::fromLatin1(c.contador)).toLongLong(), c.valorContador);
    EXPECT_EQ(valor(QString::fromLatin1(c.registrados)).toLongLong(), 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DosProcesos,
    ::testing::Values(
        // The range counter holds the next number to give: 1001 after numbers 1 to 1000.
        CasoConcurrencia{"NumerosDeComprobante", "cpte",
                         "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Letras, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, "
                         "X_NRO_HASTA) VALUES ('  ZP', 1, 'X', 1, 1, 1, 99999999)",
                         "SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  ZP'", 1001,
                         "SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = '  ZP'"},
        CasoConcurrencia{"NumerosDeAsiento", "asiento", "",
                         "SELECT ULTIMO FROM TA_NUMERADOR_ASIENTOS WHERE PERIODO = 2026 AND MES_OPERATIVO = 1 AND "
                         "TIPO_REG = 'RS'",
                         1000,
                         "SELECT COUNT(*) FROM MV_ASIENTOS_NUMEROS WHERE PERIODO = 2026 AND MES_OPERATIVO = 1"},
        CasoConcurrencia{"LotesAutomaticos", "lote",
                         "UPDATE TA_NUMERADORES SET ULTIMO = 0;DELETE FROM STK_LOTES_AUTOMATICOS;"
                         "DELETE FROM V_MV_Stock WHERE NROLOTE = '                       41'",
                         "SELECT ULTIMO FROM TA_NUMERADORES WHERE CLAVE = 'LOTE_AUTOMATICO'", 1000,
                         "SELECT COUNT(*) FROM STK_LOTES_AUTOMATICOS"}),
    [](const ::testing::TestParamInfo<CasoConcurrencia>& c) { return std::string(c.param.nombre); });

// The helper run by hand with wrong arguments says what it takes instead of ending silently.
TEST(ProgramaDeReservas, WrongArgumentsAreSaidWithTheUsage) {
    const QStringList malos[] = {{},
                                 {QStringLiteral("sqlite:x"), QStringLiteral("EMPRESA"), QStringLiteral("cheque"),
                                  QStringLiteral("3")}};
    for (const QStringList& args : malos) {
        QProcess p;
        p.start(QStringLiteral(RESERVAS_HELPER), args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 2);
        const QString dicho = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(dicho.contains(QStringLiteral("usage: stock_reservas SERVER DATABASE cpte|asiento|lote COUNT")))
            << args.join(QLatin1Char(' ')).toStdString() << ": " << dicho.toStdString();
    }
}

} // namespace
