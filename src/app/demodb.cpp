// Builds the demo databases of the embedded engine that scripts/run starts the program on:
// EMPRESA, ESTADISTICAS, CENTRAL and GRUPO in one folder, each only when its file is missing.
// The program never creates a database itself; this tool stands in for the server's set-up.
#include "platform/db/sqlitebuild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    const char* const uso =
        "usage: cotiz-demodb DEMO_FOLDER DB_SCRIPTS_FOLDER\n"
        "Builds the demo databases EMPRESA, ESTADISTICAS, CENTRAL and GRUPO in DEMO_FOLDER from\n"
        "the scripts of DB_SCRIPTS_FOLDER (the repository's db/), each only when missing.\n";
    if (args.size() == 2 && (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"))) {
        QTextStream(stdout) << uso;
        return 0;
    }
    if (args.size() != 3) {
        err << "cotiz-demodb: wrong arguments\n" << uso;
        return 2;
    }
    const QDir carpeta(args[1]);
    const QDir scripts(args[2]);
    if (!QDir().mkpath(carpeta.absolutePath())) {
        err << "cannot create " << carpeta.absolutePath() << '\n';
        return 1;
    }
    const struct {
        const char* base;
        const char* archivos[2];
    } bases[] = {
        {"EMPRESA", {"company.sql", "demo.sql"}},
        {"ESTADISTICAS", {"statistics.sql", "demo-statistics.sql"}},
        {"CENTRAL", {"central.sql", "demo-central.sql"}},
        {"GRUPO", {"group.sql", nullptr}},
    };
    for (const auto& b : bases) {
        const QString destino = carpeta.absoluteFilePath(QLatin1String(b.base) + QStringLiteral(".db"));
        if (QFileInfo::exists(destino)) continue;
        QStringList archivos;
        for (const char* a : b.archivos)
            if (a) archivos << scripts.absoluteFilePath(QLatin1String(a));
        const QString fallo = platform::db::createSqliteDatabase(destino, archivos);
        if (!fallo.isEmpty()) {
            QFile::remove(destino);
            err << b.base << ": " << fallo << '\n';
            return 1;
        }
    }
    return 0;
}
