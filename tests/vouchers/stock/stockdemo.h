#pragma once

// The demo company with the session of user DEMO (business unit 1, cash box 1, period 2026),
// as the stock posting and the numbering read it.

#include "support/empresademo.h"
#include "support/scriptedoperator.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/grid/grid.h"

#include "shell/globales.h"
#include "shell/modglobal.h"

#include <QString>
#include <QVariant>

#include <map>

namespace stocktest {

class StockDemo : public testsupport::EmpresaDemo {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a statement on the company database through the main connection.
    void ejecuta(const QString& sql);
    // How many rows a query counts.
    qint64 cuenta(const QString& where, const QString& tabla = QStringLiteral("V_MV_Stock"));

private:
    QString unegocio_, caja_, usuario_;
    qint16 periodo_ = 0;
};

// Makes the first statement sent on the main connection that starts with `inicio` fail as a
// lost connection (the connection's test seam); the observer stays until removed.
void fallaEn(const QString& inicio);

// An articles grid with the named columns of the voucher grids and lines written by column.
class Grilla {
public:
    explicit Grilla(int lineas = 0);
    // Adds a line: column number -> text.
    int linea(const std::map<int, QString>& celdas);
    platform::Grid& grid() { return grid_; }

private:
    platform::Grid grid_;
};

} // namespace stocktest
