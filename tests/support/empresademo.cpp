/*
 * Builds the demo company database once per test program in a temporary folder and gives each test
 * its own copy, opened as the main connection. guardaBase and restauraBase snapshot that copy and
 * put it back. huella sums up the voucher, stock and counter tables as one text, so two runs can
 * be compared.
 */
#include "empresademo.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/db/sqlitebuild.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

namespace {

// The built demo database of this test program, or the builder's error.
struct Plantilla {
    QTemporaryDir dir;
    QString path;
    QString error;
};

const Plantilla& plantilla() {
    // A function-local static, so the SQL scripts run once on first use; its QTemporaryDir is
    // removed when the program ends. A build error is kept and reported by every SetUp.
    static Plantilla p = [] {
        Plantilla t;
        t.path = t.dir.path() + QStringLiteral("/EMPRESA.db");
        QStringList paths;
        for (const char* f : {"company.sql", "demo.sql"})
            paths << sourceDir() + QStringLiteral("/db/") + QString::fromLatin1(f);
        t.error = platform::db::createSqliteDatabase(t.path, paths);
        return t;
    }();
    return p;
}

} // namespace

void EmpresaDemo::SetUp() {
    DbSandbox::SetUp();
    const Plantilla& p = plantilla();
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    ASSERT_TRUE(QFile::copy(p.path, dbPath(empresa())));
    // The copy is made readable and writable by its owner so the test can change it.
    QFile::setPermissions(dbPath(empresa()), QFile::ReadOwner | QFile::WriteOwner);
    openMain(empresa());
}

void EmpresaDemo::guardaBase() {
    const QString copia = dbPath(empresa()) + QStringLiteral(".guardada");
    QFile::remove(copia);
    ASSERT_TRUE(QFile::copy(dbPath(empresa()), copia));
}

void EmpresaDemo::restauraBase() {
    // The main connection is dropped before its file is deleted and replaced, then opened again on
    // the restored copy.
    ModGlobal::gDB = DB_Dll();
    QFile::remove(dbPath(empresa()));
    ASSERT_TRUE(QFile::copy(dbPath(empresa()) + QStringLiteral(".guardada"), dbPath(empresa())));
    QFile::setPermissions(dbPath(empresa()), QFile::ReadOwner | QFile::WriteOwner);
    openMain(empresa());
}

std::string EmpresaDemo::huella() {
    QStringList partes;
    for (const char* tabla : {"V_MV_Stock", "MV_ASIENTOS", "V_MV_CTROL_CPTE", "MV_ASIENTOS_NUMEROS",
                              "STK_LOTES_AUTOMATICOS", "V_MV_CPTE"})
        partes << QString::fromLatin1(tabla) + QLatin1Char('=') +
                      valor(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla)).toString();
    for (const char* consulta :
         {"SELECT group_concat(CODIGO || TALONARIO || ':' || coalesce(A_ULTIMO_NRO, '') || ',' || "
          "coalesce(B_ULTIMO_NRO, '') || ',' || coalesce(C_ULTIMO_NRO, '') || ',' || "
          "coalesce(R_ULTIMO_NRO, '') || ',' || coalesce(X_ULTIMO_NRO, ''), ' ') FROM V_TA_CPTE",
          "SELECT group_concat(PERIODO || '/' || MES_OPERATIVO || '/' || TIPO_REG || ':' || ULTIMO, ' ') "
          "FROM TA_NUMERADOR_ASIENTOS",
          "SELECT group_concat(CLAVE || ':' || ULTIMO, ' ') FROM TA_NUMERADORES",
          "SELECT group_concat(IDCOMPROBANTE || ':' || coalesce(FechaRecepcion, ''), ' ') FROM C_MV_CPTE"})
        partes << valor(QString::fromLatin1(consulta)).toString();
    // Counts of six tables, then four concatenated counter lists, one per line; an empty table's
    // group_concat is NULL and shows as an empty line.
    return partes.join(QLatin1Char('\n')).toStdString();
}

} // namespace testsupport
