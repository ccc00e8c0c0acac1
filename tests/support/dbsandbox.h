#pragma once

#include "sandbox.h"

#include <QString>
#include <QStringList>

namespace testsupport {

// The folder of the project's sources (db/ scripts, test data).
QString sourceDir();

// A sandbox with embedded databases in home()/datos. Each test builds the databases it
// needs; the global database instances start fresh and are reset afterwards.
class DbSandbox : public Sandbox {
protected:
    void SetUp() override;
    void TearDown() override;

    // "sqlite:<home>/datos", the server text of the sandbox's databases.
    QString server() const;
    QString dbPath(const QString& name) const;
    // Builds database `name` from SQL texts; fails the test when they do not run.
    void createDb(const QString& name, const QStringList& scripts);
    // Builds database `name` from files of db/ ("company.sql", ...).
    void createDbFromFiles(const QString& name, const QStringList& files);
    // Opens ModGlobal::gDB on database `name` as start-up does (the database is its own login).
    void openMain(const QString& name);
    // A scalar of a query run straight on the file, bypassing the program's layers.
    QVariant scalar(const QString& name, const QString& sql);
};

} // namespace testsupport
