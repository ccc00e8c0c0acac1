#include "stockdemo.h"

#include "vouchers/engine/grillas.h"

#include "platform/clock.h"

#include <QFile>

#include <memory>

namespace stocktest {

void StockDemo::SetUp() {
    testsupport::EmpresaDemo::SetUp();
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
    return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE ") + where).toLongLong();
}

void StockDemo::guardaBase() {
    const QString copia = dbPath(empresa()) + QStringLiteral(".guardada");
    QFile::remove(copia);
    ASSERT_TRUE(QFile::copy(dbPath(empresa()), copia));
}

void StockDemo::restauraBase() {
    ModGlobal::gDB = DB_Dll();
    QFile::remove(dbPath(empresa()));
    ASSERT_TRUE(QFile::copy(dbPath(empresa()) + QStringLiteral(".guardada"), dbPath(empresa())));
    QFile::setPermissions(dbPath(empresa()), QFile::ReadOwner | QFile::WriteOwner);
    openMain(empresa());
}

std::string StockDemo::huella() {
    QStringList partes;
    for (const char* tabla : {"V_MV_Stock", "MV_ASIENTOS", "V_MV_CTROL_CPTE", "MV_ASIENTOS_NUMEROS",
                              "STK_LOTES_AUTOMATICOS", "V_MV_CPTE"})
        partes << QString::fromLatin1(tabla) + QLatin1Char('=') +
                      QString::number(cuenta(QStringLiteral("1=1"), QString::fromLatin1(tabla)));
    for (const char* consulta :
         {"SELECT group_concat(CODIGO || TALONARIO || ':' || coalesce(A_ULTIMO_NRO, '') || ',' || "
          "coalesce(B_ULTIMO_NRO, '') || ',' || coalesce(C_ULTIMO_NRO, '') || ',' || "
          "coalesce(R_ULTIMO_NRO, '') || ',' || coalesce(X_ULTIMO_NRO, ''), ' ') FROM V_TA_CPTE",
          "SELECT group_concat(PERIODO || '/' || MES_OPERATIVO || '/' || TIPO_REG || ':' || ULTIMO, ' ') "
          "FROM TA_NUMERADOR_ASIENTOS",
          "SELECT group_concat(CLAVE || ':' || ULTIMO, ' ') FROM TA_NUMERADORES",
          "SELECT group_concat(IDCOMPROBANTE || ':' || coalesce(FechaRecepcion, ''), ' ') FROM C_MV_CPTE"})
        partes << valor(QString::fromLatin1(consulta)).toString();
    return partes.join(QLatin1Char('\n')).toStdString();
}

void fallaEn(const QString& inicio) {
    auto hecho = std::make_shared<bool>(false);
    platform::db::Connection& c = ModGlobal::gDB.gCnn();
    c.setObserver([&c, inicio, hecho](const QString& texto) {
        if (*hecho || !texto.trimmed().startsWith(inicio, Qt::CaseInsensitive)) return;
        *hecho = true;
        c.failNextOperations(1);
    });
}

Grilla::Grilla(int lineas) : grid_(lineas + 1, ColArt::NumColumnas) {
    grid_.setName(QStringLiteral("MSFlexGrid2"));
}

int Grilla::linea(const std::map<int, QString>& celdas) {
    int fila = -1;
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
