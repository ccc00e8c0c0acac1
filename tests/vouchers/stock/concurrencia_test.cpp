// Two processes taking numbers from one database at the same time never get the same one.
#include "stockdemo.h"

#include <QProcess>
#include <QSet>

#include <memory>
#include <vector>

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

// Starts `procesos` helpers on the demo database, lets them go at once and gives back what
// each printed, one number a line.
QList<QStringList> aLaVez(const QString& servidor, const QString& base, const char* clase, int procesos,
                          int cantidad) {
    std::vector<std::unique_ptr<QProcess>> ps;
    const QStringList args = {servidor, base, QString::fromLatin1(clase), QString::number(cantidad)};
    for (int i = 0; i < procesos; ++i) {
        ps.push_back(std::make_unique<QProcess>());
        ps.back()->start(QStringLiteral(RESERVAS_HELPER), args);
    }
    // All open the database first; then all are let go at once.
    for (auto& p : ps) {
        EXPECT_TRUE(p->waitForStarted(60000));
        while (!p->canReadLine())
            if (!p->waitForReadyRead(60000)) {
                ADD_FAILURE() << p->readAllStandardError().toStdString();
                return {};
            }
        EXPECT_EQ(p->readLine().trimmed(), QByteArray("listo"));
    }
    for (auto& p : ps)
        p->write("\n");
    QList<QStringList> salidas;
    for (auto& p : ps) {
        EXPECT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        salidas << QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return salidas;
}

class DosProcesos : public stocktest::StockDemo, public ::testing::WithParamInterface<CasoConcurrencia> {};

TEST_P(DosProcesos, TakeAThousandDistinctNumbers) {
    const CasoConcurrencia& c = GetParam();
    for (const QString& s : QString::fromLatin1(c.preparacion).split(QLatin1Char(';'), Qt::SkipEmptyParts)) ejecuta(s);

    const QList<QStringList> salidas = aLaVez(server(), empresa(), c.clase, 2, 500);
    ASSERT_EQ(salidas.size(), 2);
    const QStringList& deA = salidas[0];
    const QStringList& deB = salidas[1];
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
        EXPECT_TRUE(dicho.contains(QStringLiteral("usage: stock_reservas SERVER DATABASE cpte|asiento|lote|posteo COUNT")))
            << args.join(QLatin1Char(' ')).toStdString() << ": " << dicho.toStdString();
    }
}

// Several workstations saving delivery notes of a kit at once: the delivery note's number, the PE
// number of the kit's inputs and the entry number are each taken inside the save's one
// transaction, and none is given twice nor skipped.
class ProcesosQuePostean : public stocktest::StockDemo, public ::testing::WithParamInterface<int> {};

TEST_P(ProcesosQuePostean, NeverShareNorSkipANumber) {
    const int procesos = GetParam();
    const int cada = 25;
    const int total = procesos * cada;
    const QList<QStringList> salidas = aLaVez(server(), empresa(), "posteo", procesos, cada);
    ASSERT_EQ(salidas.size(), procesos);
    QSet<QString> ids;
    for (const QStringList& s : salidas) {
        EXPECT_EQ(s.size(), cada);
        for (const QString& id : s)
            ids.insert(id.trimmed());
    }
    EXPECT_EQ(ids.size(), total);
    QStringList lista;
    for (const QString& id : ids)
        lista << QLatin1Char('\'') + id + QLatin1Char('\'');
    const QString en = QStringLiteral(" IN (") + lista.join(QLatin1Char(',')) + QLatin1Char(')');
    const auto valorDe = [&](const QString& consulta) { return valor(consulta).toString().toStdString(); };
    const auto seguidos = [&](int desde) {
        return std::to_string(total) + '|' + std::to_string(desde) + '|' + std::to_string(desde + total - 1);
    };
    // Delivery notes 11 on, PE vouchers 57 on, entries 125 on, one each, without a gap.
    EXPECT_EQ(valorDe(QStringLiteral(
                          "SELECT COUNT(DISTINCT IDCOMPROBANTE) || '|' || MIN(substr(IDCOMPROBANTE, 5, 8) + "
                          "0) || '|' || MAX(substr(IDCOMPROBANTE, 5, 8) + 0) FROM V_MV_Stock WHERE TC = 'RM' "
                          "AND IDCOMPROBANTE") +
                      en),
              seguidos(11));
    EXPECT_EQ(valorDe(QStringLiteral(
                          "SELECT COUNT(DISTINCT IDCOMPROBANTE) || '|' || MIN(substr(IDCOMPROBANTE, 5, 8) + "
                          "0) || '|' || MAX(substr(IDCOMPROBANTE, 5, 8) + 0) FROM V_MV_Stock WHERE TC = 'PE' "
                          "AND IDCOMPROBANTE_ORIGEN") +
                      en),
              seguidos(57));
    EXPECT_EQ(valorDe(QStringLiteral(
                          "SELECT COUNT(DISTINCT [NUMERO ASIENTO]) || '|' || MIN([NUMERO ASIENTO]) || '|' || "
                          "MAX([NUMERO ASIENTO]) FROM MV_ASIENTOS WHERE SUCURSAL || NUMERO || LETRA") +
                      en),
              seguidos(125));
    // Each delivery note has one PE voucher and one entry of its own.
    EXPECT_EQ(valorDe(QStringLiteral(
                  "SELECT COUNT(*) FROM (SELECT IDCOMPROBANTE_ORIGEN FROM V_MV_Stock WHERE TC = "
                  "'PE' GROUP BY IDCOMPROBANTE_ORIGEN HAVING COUNT(DISTINCT IDCOMPROBANTE) = 1)")),
              std::to_string(total));
    EXPECT_EQ(valorDe(QStringLiteral(
                  "SELECT COUNT(*) FROM (SELECT NUMERO FROM MV_ASIENTOS WHERE TC = '  RM' GROUP BY "
                  "NUMERO HAVING COUNT(DISTINCT [NUMERO ASIENTO]) = 1)")),
              std::to_string(total + 1));
    EXPECT_EQ(valorDe(QStringLiteral("SELECT R_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  RM'")),
              std::to_string(11 + total));
    EXPECT_EQ(valorDe(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  PE'")),
              std::to_string(57 + total));
}

INSTANTIATE_TEST_SUITE_P(Casos, ProcesosQuePostean, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& c) {
                             return std::to_string(c.param) + "Procesos";
                         });

} // namespace
