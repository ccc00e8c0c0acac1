// The audit logs of the company database: actions on vouchers (V_MV_CPTEACCIONES) and
// failed statements (AUX_ERR). A row that cannot be written is lost without a word.
#include "db_dll.h"
#include "modglobal.h"

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/fechahora.h"
#include "platform/infosistema.h"
#include "platform/pasos.h"
#include "platform/utiles.h"

#include <QRegularExpression>

using namespace platform::db;

namespace ModGlobal {

QString gParametroAdicional;

namespace {

QString quoted(const QString& text) {
    return DB_Dll::SQLValue(text, QStringLiteral("'"));
}

// The complement is a number column: it goes bare when it is one, else as a text literal.
QString numberLiteral(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch() ? text : quoted(text);
}

} // namespace

void RegistrarAccionCpte(const QString& TC, const QString& IdComprobante, QString& IdComplemento, bool Alta,
                         bool Modificacion, bool, const QString& SystemUser, const QString& Cuenta,
                         bool EsError) {
    if (IdComplemento.isEmpty()) IdComplemento = QStringLiteral("0");
    const Utiles u;
    const QString action = EsError        ? QStringLiteral("'ER'")
                           : Alta         ? QStringLiteral("'A'")
                           : Modificacion ? QStringLiteral("'M'")
                                          : QStringLiteral("'B'");
    // The server's time; when it cannot be asked, the workstation's stands in for the log.
    QDateTime when = FechaServidor();
    if (!when.isValid()) when = platform::clock::now();
    const QString process = u.AjustaLargo(
        platform::environment::executableName().trimmed() + QLatin1Char(' ') + gParametroAdicional, 255);
    gCamposValores = {
        {QStringLiteral("TC"), quoted(u.AlineaDerecha(TC.trimmed(), 4))},
        {QStringLiteral("IdComprobante"), quoted(IdComprobante)},
        {QStringLiteral("IdComplemento"), numberLiteral(IdComplemento)},
        {QStringLiteral("Tipo_accion"), action},
        {QStringLiteral("FECHAHORA"), DB_Dll::dateLiteral(when)},
        {QStringLiteral("Usuario"), quoted(gUsuarioLogeado)},
        {QStringLiteral("PC"), quoted(InfoSistema().NombrePC())},
        {QStringLiteral("SYSTEMUSER"), quoted(u.AjustaLargo(SystemUser, 255).trimmed())},
        {QStringLiteral("Proceso"), quoted(process)},
        {QStringLiteral("ProcesoLote"), quoted(u.AjustaLargo(QString(), 25).trimmed())},
        {QStringLiteral("Cuenta"), quoted(u.AjustaLargo(Cuenta.trimmed(), 15).trimmed())},
    };
    QString sql = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
    ArmaInsert(sql, gCamposValores, true);
    gDB.EjecutaConsultaSQL(sql);
}

void RegistrarErrorSQL(const QString& Sql, QString& Proceso, qint32 NumeroError, const QString& Descripcion) {
    if (Proceso.isEmpty()) Proceso = platform::environment::executableName();
    const Utiles u;
    Recordset rs;
    QString sql = QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) ");
    gDB.AbrirRecordset(sql, rs, nullptr, cursor::Dynamic, lock::Optimistic, -1, true);
    // Each step that fails is passed over: the log is lost, the caller has its own report.
    const platform::Pasos step = platform::pasosSinAviso();
    auto set = [&](const char* column, const QVariant& value) {
        step([&] { rs.Fields(QLatin1String(column)).setValue(value); });
    };
    step([&] { rs.AddNew(); });
    set("Proceso", Proceso);
    step([&] {
        // The pattern "dd/mm/yy hh:mm"; a date column takes the same moment as a date.
        const QDateTime now = platform::clock::now();
        Field fecha = rs.Fields(QStringLiteral("fecha"));
        if (DB_Dll::adodate(fecha.Type()))
            fecha.setValue(platform::fechaHora(now.date(), QTime(now.time().hour(), now.time().minute())));
        else
            fecha.setValue(now.toString(FormatoFechaHora()));
    });
    set("Error", int(NumeroError));
    set("Descripcion", u.AjustaLargo(Descripcion, 250));
    set("sql", Sql);
    set("PC", InfoSistema().NombrePC());
    set("Usuario", gUsuarioLogeado);
    step([&] { rs.Update(); });
    gDB.CierraRecordset(rs);
}

} // namespace ModGlobal
