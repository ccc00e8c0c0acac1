#include "empresademo.h"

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
    QFile::setPermissions(dbPath(empresa()), QFile::ReadOwner | QFile::WriteOwner);
    openMain(empresa());
}

} // namespace testsupport
