#include "remota.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/modglobal.h"

#include "rates/pasostasas.h"

#include "platform/blanks.h"
#include "platform/currency.h"
#include "platform/db/command.h"
#include "platform/db/transaccion.h"
#include "platform/fieldtypes.h"
#include "platform/operator.h"
#include "platform/utiles.h"

#include <optional>

using platform::Currency;
namespace db = platform::db;

namespace ModGlobal {

namespace {

const QString kTituloError = QStringLiteral("Error al obtener cotizaciones");
const QString kCrLf = QStringLiteral("\r\n");

// An output of the procedure as an amount; nothing when the server gave no value.
std::optional<Currency> tasa(const QVariant& valor) {
    QVariant v = Utiles().ValorCampo(valor);
    if (v.typeId() == QMetaType::QString) {
        v = platform::trimBlanks(v.toString());
        if (v.toString().isEmpty()) return std::nullopt;
    }
    return Utiles().TextoAMoneda(v);
}

// The code of the first currency whose name contains `nombre`, when it names one of the
// columns Moneda3 to Moneda5; 0 otherwise. Moneda2 always takes the first rate, and a code
// outside the table's columns has nowhere to go.
int codigoMoneda(const QString& nombre) {
    Recordset rs;
    Cotizaciones::abrir(
        QStringLiteral("SELECT TOP 1 * FROM TA_MONEDAS WHERE DESCRIPCION LIKE ") +
            DB_Dll::SQLValue(QString(QLatin1Char('%') + nombre + QLatin1Char('%')), QStringLiteral("'")),
        rs);
    if (rs.Bof()) return 0;
    const qint64 codigo = Utiles().TextoAEntero(
        platform::trimBlanks(Utiles().ValorCampo(rs.value(QStringLiteral("Codigo"))).toString()));
    return codigo >= 3 && codigo <= 5 ? int(codigo) : 0;
}

QString nombreMoneda(const QString& codigo) {
    return gDB
        .DatosTabla(QStringLiteral("TA_MONEDAS"), codigo, QStringLiteral("DESCRIPCION"),
                    QStringLiteral("CODIGO"), 8, QString(), true, false)
        .toString();
}

Currency guardada(Recordset& rs, const QString& columna) {
    const Utiles util;
    return util.TextoAMoneda(util.ValorCampo(rs.value(columna)));
}

// The error list after a statement; true when it failed, after telling the operator.
bool fallo() {
    const db::Errors& errores = gDB.gCnn().errors();
    if (errores.isEmpty()) return false;
    platform::msgBox(errores.first().description, platform::mb::Critical, kTituloError);
    return true;
}

void actualizar(bool Interactivo) {
    // One day for the whole refresh: a read and a write naming different days, when midnight
    // passes, would insert one day and update another.
    const QDateTime ahora = FechaServidor();
    if (!ahora.isValid()) return; // the database class has said why
    const QString dia = ahora.toString(QStringLiteral("dd/MM/yyyy"));
    const QString diaSql = DB_Dll::SQLValue(dia, QStringLiteral("'"));

    db::Command cmd;
    cmd.ActiveConnection = &gDBRemota.gCnn();
    cmd.CommandText = QStringLiteral("sp_ObtenerCotizacion");
    cmd.CommandType = db::cmdtype::StoredProc;
    using db::direction::Input;
    using db::direction::Output;
    namespace adtype = platform::adtype;
    cmd.Append(cmd.CreateParameter(QStringLiteral("@Fecha"), adtype::Date, Input, 250, ahora));
    cmd.Append(cmd.CreateParameter(QStringLiteral("@Moneda2"), adtype::Currency, Output, 250));
    cmd.Append(cmd.CreateParameter(QStringLiteral("@Moneda3"), adtype::Currency, Output, 250));
    cmd.Append(cmd.CreateParameter(QStringLiteral("@Moneda4"), adtype::Currency, Output, 150));
    cmd.Append(cmd.CreateParameter(QStringLiteral("@Moneda5"), adtype::Currency, Output, 250));
    platform::doEvents();
    cmd.Execute();
    const std::optional<Currency> t2 = tasa(cmd.Parameters(QStringLiteral("@Moneda2")).Value);
    const std::optional<Currency> tE = tasa(cmd.Parameters(QStringLiteral("@Moneda3")).Value);
    const std::optional<Currency> tR = tasa(cmd.Parameters(QStringLiteral("@Moneda4")).Value);
    if (!t2 && !tE && !tR) {
        // No rates at all is no news that everything is up to date.
        platform::msgBox(QStringLiteral("El servidor central no informó cotizaciones."),
                         platform::mb::Critical, kTituloError);
        return;
    }
    const Currency n2 = t2.value_or(Currency());
    Currency nE = tE.value_or(Currency());
    Currency nR = tR.value_or(Currency());

    const int e = codigoMoneda(QStringLiteral("EURO"));
    const int r = codigoMoneda(QStringLiteral("REAL"));
    const QString colE = QStringLiteral("moneda") + QString::number(e);
    const QString colR = QStringLiteral("moneda") + QString::number(r);

    Recordset hoy;
    Cotizaciones::abrir(QStringLiteral("SELECT * FROM TA_COTIZACION WHERE FECHA_HORA=") + diaSql, hoy);
    const bool faltaFila = hoy.Bof();
    Currency s2, sE, sR;
    if (!faltaFila) {
        s2 = guardada(hoy, QStringLiteral("Moneda2"));
        if (e >= 1)
            sE = guardada(hoy, colE);
        else
            nE = Currency();
        if (r >= 1)
            sR = guardada(hoy, colR);
        else
            nR = Currency();
    }

    QString set, mensaje;
    const Currency cero;
    if (n2 > cero && n2 != s2) {
        set = QStringLiteral(" moneda2=") + DB_Dll::SQLValue(QVariant::fromValue(n2), QStringLiteral("@")) +
              QLatin1Char(' ');
        mensaje = QLatin1Char(' ') + nombreMoneda(QStringLiteral("2")) + QStringLiteral(" : $ ") +
                  n2.toString() + QLatin1Char(' ');
    }
    const auto agregar = [&](const Currency& nueva, const Currency& vieja, int codigo) {
        if (!(nueva > cero && nueva != vieja && codigo > 0)) return;
        const QString pieza = QStringLiteral("moneda") + QString::number(codigo) + QLatin1Char('=') +
                              DB_Dll::SQLValue(QVariant::fromValue(nueva), QStringLiteral("@")) +
                              QLatin1Char(' ');
        set = set.isEmpty() ? QString(QLatin1Char(' ') + pieza) : QString(set + QStringLiteral(" ,") + pieza);
        mensaje += kCrLf + QLatin1Char(' ') + nombreMoneda(QString::number(codigo)) +
                   QStringLiteral(" : $ ") + nueva.toString() + QLatin1Char(' ');
    };
    agregar(nE, sE, e);
    agregar(nR, sR, r);

    if (set.isEmpty()) {
        if (Interactivo)
            platform::msgBox(QStringLiteral("Cotizaciones actualizadas."), platform::mb::Information,
                             QStringLiteral("Aviso"));
        return;
    }
    if (Interactivo && platform::msgBox(QStringLiteral("Datos a actualizar") + kCrLf + mensaje + kCrLf +
                                            QStringLiteral("¿Actualizar?"),
                                        platform::mb::Information | platform::mb::YesNo,
                                        QStringLiteral("Aviso")) != platform::answer::Yes)
        return;

    {
        // The insert of a missing day and the update go together or not at all: a day row left
        // with only its defaults would read as rates of 0.
        // A lost connection inside it ends the refresh: nothing is run again outside it.
        db::Transaccion t(gDB.gCnn());
        if (faltaFila) {
            gDB.EjecutaConsultaSQL(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA) VALUES (") +
                                   diaSql + QLatin1Char(')'));
            if (fallo()) return;
        }
        gDB.EjecutaConsultaSQL(QStringLiteral("UPDATE TA_COTIZACION SET ") + set +
                               QStringLiteral(" WHERE FECHA_HORA=") + diaSql);
        if (fallo()) return;
        t.confirmar();
    }
    QDateTime cuando = FechaServidor();
    if (!cuando.isValid()) cuando = ahora;
    GrabaDfg(QStringLiteral("FECHA_ULTIMA_COTIZACION_AUTO"), cuando, QString(), false,
             QStringLiteral("DATOS"), true, false);
}

} // namespace

void ActualizarCotizacionRemota(bool Interactivo, bool ServidorFijo) {
    QString servidor, base, usuario, clave, terminal, puerto;
    bool reservado = true;
    if (ServidorFijo) {
        servidor = ServidorCentralPorDefecto();
        base = usuario = clave = ClaveCentralPorDefecto();
    } else {
        servidor = gServidorRemoto;
        base = gBaseRemota;
        usuario = gUsuarioRemoto;
        clave = gClaveRemota;
    }
    if (!ConexionBaseRemota(servidor, base, usuario, clave, terminal, puerto, reservado)) return;
    try {
        actualizar(Interactivo);
    } catch (const platform::PasoAbandonado&) {
        // A query that did not open has been told; nothing was written.
    } catch (const platform::Error& e) {
        // Whatever failed before the write leaves today's row as it was.
        platform::msgBox(e.description(), platform::mb::Critical, kTituloError);
    }
}

} // namespace ModGlobal
