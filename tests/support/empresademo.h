#pragma once

#include "dbsandbox.h"

namespace testsupport {

// The demo company database (db/company.sql and db/demo.sql) opened as ModGlobal::gDB, the
// fixture that the voucher tests share. The database is built once per test program and copied
// for each test, so every test starts from the same fresh demo data.
class EmpresaDemo : public DbSandbox {
protected:
    void SetUp() override;

    static QString empresa() { return QStringLiteral("EMPRESA"); }
    // A scalar of a query run straight on the company file, bypassing the program's layers.
    QVariant valor(const QString& sql) { return scalar(empresa(), sql); }
};

} // namespace testsupport
