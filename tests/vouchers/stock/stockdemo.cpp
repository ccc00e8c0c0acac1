/*
 * A fixture for the stock tests, plus two helpers. SetUp saves the session globals and then sets
 * them to the demo session, and TearDown puts them back before the base teardown runs. fallaEn
 * hooks the main connection so that one chosen statement fails. Grilla builds an articles grid and
 * fills it line by line.
 */
#include "stockdemo.h"

#include "vouchers/engine/grillas.h"

#include "platform/clock.h"

#include <memory>

namespace stocktest {

void StockDemo::SetUp() {
    testsupport::EmpresaDemo::SetUp();
    // The current values are saved after the base setup, so TearDown restores exactly what the
    // test found.
    unegocio_ = ModGlobal::gUNegocio;
    caja_ = ModGlobal::gCaja;
    usuario_ = ModGlobal::gUsuarioLogeado;
    periodo_ = ModGlobal::gPeriodo;
    ModGlobal::gUNegocio = QStringLiteral("   1");
    ModGlobal::gCaja = QStringLiteral("1");
    ModGlobal::gUsuarioLogeado = QStringLiteral("DEMO");
    ModGlobal::gPeriodo = 2026;
}

void StockDemo::TearDown() {
    // Restoring the globals before the base TearDown mirrors the order used in SetUp.
    ModGlobal::gUNegocio = unegocio_;
    ModGlobal::gCaja = caja_;
    ModGlobal::gUsuarioLogeado = usuario_;
    ModGlobal::gPeriodo = periodo_;
    testsupport::EmpresaDemo::TearDown();
}

void StockDemo::ejecuta(const QString& sql) {
    ModGlobal::gDB.gCnn().Execute(sql);
}

qint64 StockDemo::cuenta(const QString& where, const QString& tabla) {
    // The where and table texts are pasted into the SQL unquoted, so callers pass complete
    // fragments; for example, cuenta("IDARTICULO = '1203'") counts rows of V_MV_Stock.
    return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE ") + where).toLongLong();
}

void fallaEn(const QString& inicio) {
    // The flag is held in a shared_ptr so the observer's captured copy outlives this call; once it
    // is set, later matching statements pass.
    auto hecho = std::make_shared<bool>(false);
    platform::db::Connection& c = ModGlobal::gDB.gCnn();
    c.setObserver([&c, inicio, hecho](const QString& texto) {
        // The match ignores leading spaces and case, so "insert" matches "  INSERT INTO ...".
        if (*hecho || !texto.trimmed().startsWith(inicio, Qt::CaseInsensitive)) return;
        *hecho = true;
        c.failNextOperations(1);
    });
}

// Row 0 is never used for lines, so Grilla(2) has three rows.
Grilla::Grilla(int lineas) : grid_(lineas + 1, ColArt::NumColumnas) {
    grid_.setName(QStringLiteral("MSFlexGrid2"));
}

int Grilla::linea(const std::map<int, QString>& celdas) {
    int fila = -1;
    // The first row from 1 with an empty Codigo cell is reused; a row is appended only when every
    // row is taken.
    for (int f = 1; f < grid_.rows(); ++f)
        if (grid_.textMatrix(f, ColArt::Codigo).isEmpty()) {
            fila = f;
            break;
        }
    if (fila < 0) {
        grid_.setRows(grid_.rows() + 1);
        fila = grid_.rows() - 1;
    }
    for (const auto& [col, texto] : celdas) grid_.setTextMatrix(fila, col, texto);
    return fila;
}

} // namespace stocktest
