#pragma once

#include "dbsandbox.h"

#include <string>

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

    // Keeps a copy of the company database as it stands, and puts it back (the main connection
    // is opened again), for tests that run the same work many times from the same start.
    void guardaBase();
    void restauraBase();
    // What a voucher's save leaves behind: the rows of the voucher, stock, entry and number
    // tables and every counter (ranges, entry numbers, automatic lots), as one text.
    std::string huella();
};

} // namespace testsupport
