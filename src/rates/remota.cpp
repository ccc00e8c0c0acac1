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
#include "platform/regional.h"
#include "platform/utiles.h"

#include <optional>

using platform::Currency;
namespace db = platform::db;

namespace ModGlobal {

namespace {

const QString kTituloError = QStringLiteral("Error al obtener cotizaciones");
const QString kCrLf = QStringLiteral("\r\n");

const QString kRutina = QStringLiteral("ActualizarCotizacionRemota");
const QString kNadaEscrito = QStringLiteral("No se actualizó ninguna cotización.");

// A failure of the refresh, told once: in its message box and in a line of the error log.
void avisar(const platform::Error& e) {
    platform::msgBox(e.description(), platform::mb::Critical, kTituloError);
    AnotarError(e, kRutina);
}

platform::Error fallaCentral(int numero, const QString& que) {
    return platform::Error(numero, que + kCrLf + kNadaEscrito);
}

// The central server that could not be reached, with what the provider said of each login
// tried.
platform::Error errorConexion(const FalloConexion& fallo) {
    QString texto = QStringLiteral("No se pudo conectar con el servidor central");
    if (fallo.intentos.isEmpty())
        texto += QLatin1Char('.');
    else if (fallo.intentos.size() == 1)
        texto += QLatin1Char(' ') + fallo.intentos.first();
    else
        texto += QLatin1Char(':') + kCrLf + QStringLiteral("- ") +
                 fallo.intentos.join(kCrLf + QStringLiteral("- "));
    return fallaCentral(db::code::GeneralFailure, texto);
}

// Whether the procedure gave no value at all for an output.
bool vacia(const QVariant& valor) {
    return valor.isNull() ||
           (valor.typeId() == QMetaType::QString && platform::trimBlanks(valor.toString()).isEmpty());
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

// The name the operator knows a currency by, in a message.
QString nombreParaAviso(int codigo) {
    const QString nombre = platform::trimBlanks(nombreMoneda(QString::number(codigo)));
    return nombre.isEmpty() ? QStringLiteral("la moneda ") + QString::number(codigo) : nombre;
}

// The rate the central server gave for a currency that takes it. A missing value or one that is
// no number stops the refresh before anything is written.
Currency exigida(const QVariant& valor, int codigo) {
    if (vacia(valor))
        throw fallaCentral(platform::err::InvalidCall, QStringLiteral("El servidor central no informó la "
                                                                      "cotización de ") +
                                                           nombreParaAviso(codigo) + QLatin1Char('.'));
    std::optional<Currency> tasa;
    try {
        tasa = valor.typeId() == QMetaType::QString ? Currency::parse(platform::trimBlanks(valor.toString()))
                                                    : std::optional<Currency>(Utiles().TextoAMoneda(valor));
    } catch (const platform::Error&) {
        // out of range: no rate the table can keep
    }
    if (!tasa)
        throw fallaCentral(platform::err::TypeMismatch,
                           QStringLiteral("El servidor central informó para ") + nombreParaAviso(codigo) +
                               QStringLiteral(" una cotización que no es un número: \"") +
                               platform::standardText(valor).trimmed() + QStringLiteral("\"."));
    return *tasa;
}

Currency guardada(Recordset& rs, const QString& columna) {
    const Utiles util;
    return util.TextoAMoneda(util.ValorCampo(rs.value(columna)));
}

// False when the refresh failed (and has said so).
bool actualizar(bool Interactivo) {
    // One day for the whole refresh: a read and a write naming different days, when midnight
    // passes, would insert one day and update another.
    const QDateTime ahora = FechaServidor();
    if (!ahora.isValid()) return false; // the database class has said why
    const QString diaSql = DB_Dll::dateLiteral(ahora.date());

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
    try {
        cmd.Execute();
    } catch (const platform::Error& e) {
        throw fallaCentral(e.number(), (e.number() == db::code::Timeout
                                            ? QStringLiteral("El servidor central no respondió a tiempo")
                                            : QStringLiteral("El servidor central no dio las cotizaciones")) +
                                           QStringLiteral(" (sp_ObtenerCotizacion): ") + e.description());
    }
    const QVariant v2 = cmd.Parameters(QStringLiteral("@Moneda2")).Value;
    const QVariant vE = cmd.Parameters(QStringLiteral("@Moneda3")).Value;
    const QVariant vR = cmd.Parameters(QStringLiteral("@Moneda4")).Value;
    // No rates at all is no news that everything is up to date.
    if (vacia(v2) && vacia(vE) && vacia(vR))
        throw platform::Error(platform::err::InvalidCall,
                              QStringLiteral("El servidor central no informó cotizaciones."));

    const int e = codigoMoneda(QStringLiteral("EURO"));
    const int r = codigoMoneda(QStringLiteral("REAL"));
    const QString colE = QStringLiteral("moneda") + QString::number(e);
    const QString colR = QStringLiteral("moneda") + QString::number(r);
    // Every rate that has a column to go to must have come, and be a number.
    const Currency n2 = exigida(v2, 2);
    Currency nE = e > 0 ? exigida(vE, e) : Currency();
    Currency nR = r > 0 ? exigida(vR, r) : Currency();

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
        return true;
    }
    if (Interactivo && platform::msgBox(QStringLiteral("Datos a actualizar") + kCrLf + mensaje + kCrLf +
                                            QStringLiteral("¿Actualizar?"),
                                        platform::mb::Information | platform::mb::YesNo,
                                        QStringLiteral("Aviso")) != platform::answer::Yes)
        return true;

    // The insert of a missing day and the update go together or not at all: a day row left with
    // only its defaults would read as rates of 0. A busy database is waited for; any other failure
    // is told once the write is undone, and a lost connection ends the refresh: nothing is run
    // again outside it.
    const auto ejecutar = [](const QString& sql) {
        gDB.EjecutaConsultaSQL(sql);
        const db::Errors& errores = gDB.gCnn().errors();
        if (errores.isEmpty()) return;
        const db::ErrorItem& primero = errores.first();
        throw platform::Error(primero.number, primero.description, primero.source);
    };
    const bool escrito = db::enTransaccion(
        gDB.gCnn(),
        [](const platform::Error& falla, int) {
            avisar(falla);
            return short(platform::answer::Cancel);
        },
        [&](db::Connection&) {
            if (faltaFila)
                ejecutar(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA) VALUES (") + diaSql +
                         QLatin1Char(')'));
            ejecutar(QStringLiteral("UPDATE TA_COTIZACION SET ") + set +
                     QStringLiteral(" WHERE FECHA_HORA=") + diaSql);
        });
    if (!escrito) return false;
    QDateTime cuando = FechaServidor();
    if (!cuando.isValid()) cuando = ahora;
    GrabaDfg(QStringLiteral("FECHA_ULTIMA_COTIZACION_AUTO"), cuando, QString(), false,
             QStringLiteral("DATOS"), true, false);
    return true;
}

} // namespace

bool ActualizarCotizacionRemota(bool Interactivo, bool ServidorFijo) {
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
    FalloConexion fallo;
    if (!ConexionBaseRemota(servidor, base, usuario, clave, terminal, puerto, reservado, &fallo)) {
        if (!fallo.informado) avisar(errorConexion(fallo));
        return false;
    }
    try {
        return actualizar(Interactivo);
    } catch (const platform::PasoAbandonado&) {
        // A query that did not open has been told; nothing was written.
    } catch (const platform::Error& e) {
        // Whatever failed before the write leaves today's row as it was.
        avisar(e);
    }
    return false;
}

} // namespace ModGlobal
