/*
 * Reads, checks and stores daily currency rates in TA_COTIZACION, one row per day with an ID, a
 * Fecha_Hora and the rate columns Moneda1 to moneda5. Typed text passes through LeerFecha and
 * LeerTasa before any statement is built. GrabarCotizacion and GrabarFilaHistorico then insert or
 * update rows, and LlenarHuecos copies the latest stored rates forward into each missing day
 * inside one transaction; CrearDiasCotizacion starts that fill from the period named by the
 * Periodo setting. The history grid is built by InicializaGrid and AsignarExistentes, where grid
 * column c from 2 up holds table column Moneda(c-1), and edits go back cell by cell. A
 * PasoAbandonado means the failure has already been reported, so whoever catches it shows nothing
 * more.
 */
#include "rates/cotizaciones.h"

#include "rates/modgruposemp.h"
#include "rates/pasostasas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/blanks.h"
#include "platform/clock.h"
#include "platform/db/transaccion.h"
#include "platform/error.h"
#include "platform/fechahora.h"
#include "platform/grid/grid.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"
#include "shell/dll_display.h"

#include <QSet>

#include <array>

using ModGlobal::gDB;
using platform::Currency;
using platform::Error;
using platform::PasoAbandonado;
using platform::db::Recordset;
namespace mb = platform::mb;

namespace Cotizaciones {

namespace {

// The table name handed to the group replication after a save; the statements spell the table
// inline.
const QString kTabla = QStringLiteral("TA_COTIZACION");
// Title of every message box raised here.
const QString kAvisoUsuario = QStringLiteral("Aviso al usuario");

// The rate columns in the letter case the statements use.
const std::array<QString, 5> kColumnas = {QStringLiteral("Moneda1"), QStringLiteral("Moneda2"),
                                          QStringLiteral("moneda3"), QStringLiteral("moneda4"),
                                          QStringLiteral("moneda5")};

// A stored rate as an amount; a rate without a value cannot be read.
Currency importe(const QVariant& v) {
    // Error 94 propagates to the caller, so a day with an empty rate column is never read as a
    // rate.
    if (v.isNull()) throw Error(94, QStringLiteral("Uso no válido de Null"));
    return Currency::fromDouble(v.toDouble());
}

QString numero(const Currency& c) {
    // The amount as the literal text spliced into UPDATE and INSERT statements.
    return DB_Dll::SQLValue(QVariant::fromValue(c), QStringLiteral("@"));
}
QString textoCampo(const QVariant& v) {
    // Field text as the grid shows it and as CotizacionModificada compares it, with the blanks
    // trimmed.
    return platform::standardText(Utiles().ValorCampo(v)).trimmed();
}

// Closes the recordset whatever way the routine is left.
struct Cierre {
    // Held by reference: the guard only closes the recordset; it neither opens nor owns it.
    Recordset& rs;
    ~Cierre() { gDB.CierraRecordset(rs); }
};

// For example, moneda "Euro", que "no es un número" and texto "1x" give: La cotización de Euro no
// es un número: "1x". Any aclaracion follows after one space.
Error errorTasa(int numero, const QString& moneda, const QString& que, const QString& texto,
                const QString& aclaracion = QString()) {
    return Error(numero, QStringLiteral("La cotización de ") + moneda + QLatin1Char(' ') + que +
                             QStringLiteral(": \"") + texto + QStringLiteral("\".") +
                             (aclaracion.isEmpty() ? QString() : QString(QLatin1Char(' ') + aclaracion)));
}

// How the operator is told which decimal separator the workstation uses.
QString separadorDecimal() {
    const QChar simbolo = platform::regional().decimalSymbol;
    const QString citado = QLatin1Char('"') + simbolo + QLatin1Char('"');
    if (simbolo == QLatin1Char(',')) return QStringLiteral("la coma (") + citado + QLatin1Char(')');
    if (simbolo == QLatin1Char('.')) return QStringLiteral("el punto (") + citado + QLatin1Char(')');
    // Any other symbol is shown only in quotes.
    return citado;
}

// The regional number as typed, with thousands separators only where they group three digits:
// "1234.56" under a decimal comma is no number, not 123456.
bool agrupacionCorrecta(const QString& texto) {
    const auto& rs = platform::regional();
    QString entero = texto.trimmed();
    // Only the whole part is checked, so the digits after the decimal symbol may hold any number
    // of digits.
    const qsizetype dec = entero.indexOf(rs.decimalSymbol);
    if (dec >= 0) entero.truncate(dec);
    // A number with no thousands separator needs no grouping check.
    if (!entero.contains(rs.thousandsSeparator)) return true;
    // The sign comes off so that "-1.234" groups like "1.234".
    if (entero.startsWith(QLatin1Char('-')) || entero.startsWith(QLatin1Char('+'))) entero.remove(0, 1);
    const QStringList grupos = entero.split(rs.thousandsSeparator);
    // The first group takes one to three digits, and each later group exactly three. Under a
    // decimal comma, "1.234" passes, while "12.34" and "1234.56" fail on a two-digit or four-digit
    // group. ".123" fails on its empty first group.
    if (grupos.first().isEmpty() || grupos.first().size() > 3) return false;
    for (qsizetype i = 1; i < grupos.size(); ++i)
        if (grupos[i].size() != 3) return false;
    return true;
}

// A setting read for the work at hand: a read that failed has been told, and the work leaves.
QString ajuste(const QString& clave) {
    const QString valor = ModGlobal::Cfg(clave);
    // The connection's error list, not the returned text, tells a failed read from a setting that
    // is empty.
    if (!gDB.gCnn().errors().isEmpty())
        throw PasoAbandonado{Error(3704, QStringLiteral("No se pudo leer el ajuste ") + clave)};
    return valor;
}

// The currency's name, read for a write: a look-up that failed has been told and the write
// leaves, rather than take the currency for one that does not exist.
QString descripcionComprobada(int codigo) {
    // An empty name, with no error on the connection, means no currency has that code.
    const QString nombre = platform::trimBlanks(DescripcionMoneda(QString::number(codigo)));
    if (!gDB.gCnn().errors().isEmpty())
        throw PasoAbandonado{
            Error(3704, QStringLiteral("No se pudo leer la moneda ") + QString::number(codigo))};
    return nombre;
}

// The rate typed for the currency with that code, checked. A code that names no currency takes
// no rate.
Currency tasaDeMoneda(const QString& texto, int codigo) {
    // Grid callers pass the column minus one, so grid column 3 checks currency 2.
    const QString nombre = descripcionComprobada(codigo);
    if (nombre.isEmpty())
        throw Error(platform::err::TypeMismatch, QStringLiteral("No hay moneda con el código ") +
                                                     QString::number(codigo) +
                                                     QStringLiteral(": no se guarda cotización para ella."));
    // sinMoneda is false here, so an empty or zero rate is refused.
    return LeerTasa(texto, nombre, false);
}

// The stored rate of a history cell, as the grid shows it; nothing when it cannot be read.
std::optional<QString> tasaGuardada(qint64 id, int columna) {
    // Every failure gives nothing: the result is used only to put a refused cell back, and a
    // failed read leaves the cell as typed.
    try {
        Recordset rs;
        Cierre cierre{rs};
        abrir(QStringLiteral("SELECT * FROM TA_COTIZACION WHERE ID = ") + QString::number(id), rs);
        if (rs.Bof()) return std::nullopt;
        // Grid column 2 maps to kColumnas[0] (Moneda1), and so on along the columns.
        return textoCampo(rs.value(kColumnas[size_t(columna - 2)]));
    } catch (const PasoAbandonado&) {
    } catch (const Error&) {
    }
    return std::nullopt;
}

} // namespace

QDate LeerFecha(const QString& texto) {
    const auto dia = platform::parseDateTime(texto);
    // Text that carries a time other than midnight is refused, so a date-time cell cannot be taken
    // for a day.
    if (!dia || dia->time() != QTime(0, 0)) throw platform::notADate(texto);
    return dia->date();
}

QString FechaSql(const QDate& dia) {
    return DB_Dll::dateLiteral(dia);
}

QString DescripcionMoneda(const QString& codigo) {
    // The DESCRIPCION of the TA_MONEDAS row whose CODIGO matches, as text; this is empty when no
    // such row exists.
    return Utiles()
        .ValorCampo(gDB.DatosTabla(QStringLiteral("TA_MONEDAS"), codigo, QStringLiteral("DESCRIPCION"),
                                   QStringLiteral("CODIGO"), 8, QString(), true, false))
        .toString();
}

Currency LeerTasa(const QString& texto, const QString& moneda, bool sinMoneda) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        // Only when sinMoneda is set does a blank count, and it counts as a zero amount.
        if (sinMoneda) return Currency();
        throw Error(platform::err::TypeMismatch, QStringLiteral("Falta la cotización de ") + moneda +
                                                     QStringLiteral(": debe ser un número mayor que cero."));
    }
    const auto dec = platform::parseDecimal(t);
    // Both checks are needed. parseDecimal reads the regional form, while agrupacionCorrecta
    // rejects separators that are misplaced.
    if (!dec || !agrupacionCorrecta(t))
        throw errorTasa(platform::err::TypeMismatch, moneda, QStringLiteral("no es un número"), t,
                        QStringLiteral("El separador decimal es ") + separadorDecimal() + QLatin1Char('.'));
    // For example, "0,12345" has five decimals and is refused before any amount is built.
    if (dec->decimals > 4)
        throw errorTasa(platform::err::TypeMismatch, moneda, QStringLiteral("admite hasta cuatro decimales"),
                        t);
    // A parse that fails here means the text is beyond the amount type; it is reported as out of
    // range below.
    const auto valor = Currency::parse(t);
    // The table keeps rates as floating-point numbers: a rate it cannot give back exactly is out
    // of range, as is one beyond the amount type.
    if (!valor || Currency::fromDouble(valor->toDouble()) != *valor)
        throw errorTasa(platform::err::Overflow, moneda, QStringLiteral("está fuera del rango admitido"), t);
    // A negative rate is always refused. Zero is accepted only with sinMoneda.
    if (*valor < Currency() || (*valor == Currency() && !sinMoneda))
        throw errorTasa(platform::err::TypeMismatch, moneda, QStringLiteral("debe ser mayor que cero"), t);
    return *valor;
}

std::optional<Dia> LeerDia(const QDate& fecha) {
    Recordset rs;
    Cierre cierre{rs};
    abrir(QStringLiteral("select * from ta_cotizacion where fecha_hora = ") + FechaSql(fecha), rs);
    // No row for that day gives nothing. A row with a null rate column throws through importe.
    if (rs.Bof()) return std::nullopt;
    Dia dia;
    dia.id = qint32(rs.value(QStringLiteral("ID")).toLongLong());
    // Only Moneda2 to Moneda5 are read, so tasas gets four texts in column order and Moneda1 is
    // left out.
    for (int i = 2; i <= 5; ++i)
        dia.tasas << importe(rs.value(QStringLiteral("Moneda") + QString::number(i))).toString();
    return dia;
}

bool CotizacionModificada(const QString& id, const QString& valor, const QString& columna) {
    Recordset rs;
    Cierre cierre{rs};
    // The leading number of the grid's ID text selects the row.
    const qint64 n = qint64(DB_Dll::leadingNumber(platform::trimBlanks(id)));
    abrir(QStringLiteral("Select * from ta_cotizacion where id = ") + QString::number(n), rs);
    // Whenever the stored value cannot be compared (no row, a column outside the rate columns, a
    // null), the cell counts as changed, and the caller goes on to check and write it.
    if (rs.Bof()) return true;
    bool esNumero = false;
    const int col = columna.trimmed().toInt(&esNumero);
    if (!esNumero || col < kPrimeraColumnaTasa || col >= kColumnasHistorico) return true;
    const QVariant guardado = rs.value(kColumnas[size_t(col - 2)]);
    if (guardado.isNull()) return true;
    // This is a text comparison against the stored amount's toString form. A typed value with the
    // same amount but a different spelling counts as changed and is simply written again.
    return importe(guardado).toString().compare(valor, Qt::CaseInsensitive) != 0;
}

bool GrabarCotizacion(const QString& fecha, const QStringList& tasas) {
    try {
        const QDate dia = LeerFecha(fecha);
        // Only the columns of currencies that exist are written: one without a currency keeps
        // what it holds.
        QStringList columnas, literales;
        // Entries 0 to 3 of tasas are currencies 2 to 5, the columns moneda2 to moneda5. A missing
        // entry reads as blank, and LeerTasa refuses it.
        for (int i = 0; i < 4; ++i) {
            const int codigo = i + 2;
            const QString nombre = descripcionComprobada(codigo);
            // For example, if only currencies 2 and 4 exist, the statement names moneda2 and
            // moneda4 only, taking entries 0 and 2 of tasas.
            if (nombre.isEmpty()) continue;
            columnas << QStringLiteral("moneda") + QString::number(codigo);
            literales << numero(LeerTasa(tasas.value(i), nombre, false));
        }
        // When no currency exists, nothing is written and nothing is replicated, yet the save
        // reports success.
        if (columnas.isEmpty()) return true;
        QString sql;
        {
            Recordset rs;
            Cierre cierre{rs};
            abrir(QStringLiteral("SELECT * FROM TA_COTIZACION WHERE FECHA_HORA=") + FechaSql(dia), rs);
            // No row for the day means an insert. Otherwise the day's existing row is updated by
            // its ID, so a day never gets a second row from here.
            if (rs.Bof()) {
                sql = QStringLiteral("insert into ta_cotizacion (Fecha_hora,") +
                      columnas.join(QLatin1Char(',')) + QStringLiteral(") values (") + FechaSql(dia) +
                      QLatin1Char(',') + literales.join(QLatin1Char(',')) + QLatin1Char(')');
            } else {
                QStringList pares;
                for (qsizetype i = 0; i < columnas.size(); ++i)
                    pares << columnas[i] + QStringLiteral(" = ") + literales[i];
                sql = QStringLiteral("update ta_cotizacion set ") + pares.join(QStringLiteral(" , ")) +
                      QStringLiteral(" where id = ") +
                      QString::number(rs.value(QStringLiteral("ID")).toLongLong());
            }
        }
        try {
            // The recordset has been closed at the end of the block above, before the write runs.
            ejecutar(sql);
        } catch (const Error& e) {
            platform::msgBox(QStringLiteral("No se pudo grabar la cotización del ") +
                                 platform::formatDate(dia) + QStringLiteral(": ") + e.description(),
                             mb::Critical, kAvisoUsuario);
            return false;
        }
    } catch (const PasoAbandonado&) {
        // A failed setting or currency read has shown its own message.
        return false; // the query that failed has been told
    } catch (const Error& e) {
        // Failures of date or rate checks reach this point, so the operator sees why nothing was
        // saved.
        platform::msgBox(e.description() + QStringLiteral("\r\nNo se grabó la cotización."), mb::Exclamation,
                         kAvisoUsuario);
        return false;
    }
    // The replication is keyed by today, whatever day was saved.
    ModGruposEmp::ActualizaGEmpresas(kTabla, 2, DB_Dll::dateLiteral(platform::clock::today()), QString(),
                                     QString(), QString(), QString(), QString(), QString(), QString(), false);
    return true;
}

void CrearDiasCotizacion(qint64 /*Ejercicio*/) {
    const platform::Pasos paso = pasosDialogo(QStringLiteral("CrearDiasCotizacion"));
    Recordset rs;
    try {
        QString periodo;
        // Each step runs inside the step dialog. A failure the operator abandons leaves through
        // PasoAbandonado.
        paso([&] { periodo = ajuste(QStringLiteral("Periodo")); });
        paso([&] {
            // The setting goes in as a whole number, so no text of it can change the statement;
            // a missing one names no period and is said so, as the server would refuse it.
            const QString texto = platform::trimBlanks(periodo);
            bool esNumero = false;
            // A blank or non-numeric setting fails here, before any statement is sent.
            const qint64 n = texto.toLongLong(&esNumero);
            if (!esNumero)
                throw Error(platform::err::TypeMismatch,
                            QStringLiteral("El ajuste \"Periodo\" no indica un ejercicio: \"") + texto +
                                QStringLiteral("\". No se completaron los días sin cotización."));
            gDB.AbrirRecordset(
                QStringLiteral("SELECT * FROM MV_EJERCICIOS WHERE PERIODO = ") + QString::number(n), rs);
        });
        paso([&] {
            // A recordset that did not open means AbrirRecordset has already reported the failure.
            if (rs.State() == 0) return; // the database class has said why
            // An unknown period leaves the table untouched.
            if (rs.Bof()) return;
            const QDateTime desde =
                platform::fechaHoraDe(rs.value(QStringLiteral("Fecha DESDE"))).addDays(-1);
            // Released before the fill, which opens its own recordset.
            gDB.CierraRecordset(rs);
            LlenarHuecos(desde, platform::fechaHora(platform::clock::today()));
        });
    } catch (const PasoAbandonado&) {
    }
    // Also reached when a step is abandoned, so the period recordset is closed on that path too.
    gDB.CierraRecordset(rs);
}

void LlenarHuecos(const QDateTime& Desde, const QDateTime& Hasta) {
    // Every day is written in one transaction: Retry runs a failed step again, Cancel leaves
    // and nothing of the fill stays. There is no Ignore: a skipped day would stay missing, and a
    // skipped read would carry rates that were never stored.
    constexpr int kBotones = mb::RetryCancel | mb::Critical;
    const platform::Pasos paso = pasosDialogo(QStringLiteral("Llenar Huecos"), kBotones);
    // A modeless notice refused under a modal window (401) only costs the notice.
    const platform::Pasos aviso = pasosDialogo(QStringLiteral("Llenar Huecos"), kBotones, {401});
    std::array<Currency, 5> tasas;
    // An empty table fills each day with a rate of 1 in every column.
    tasas.fill(Currency::fromInteger(1));
    Recordset rs;
    bool cartel = false;
    try {
        const QDate hoy = platform::clock::today();
        QDate primero;
        bool completo = false;
        paso([&] {
            // The newest day on or before today supplies both the rates carried forward and the
            // first day to fill.
            abrir(QStringLiteral("Select top 1 * from TA_COTIZACION where Fecha_Hora <= ") + FechaSql(hoy) +
                      QStringLiteral(" order by Fecha_hora Desc"),
                  rs);
            if (rs.Bof()) {
                primero = Desde.date().addDays(1);
                return;
            }
            const QDate ultimo = platform::fechaHoraDe(rs.value(QStringLiteral("Fecha_Hora"))).date();
            // A row for today ends the fill at once, whatever Hasta is.
            completo = ultimo == hoy;
            for (size_t i = 0; i < kColumnas.size(); ++i)
                tasas[i] = importe(rs.value(kColumnas[i]));
            primero = ultimo.addDays(1);
        });
        gDB.CierraRecordset(rs);
        const QDate ultimo = Hasta.date();
        // The fill is skipped when there is nothing to do. For example, if the last stored day is
        // D and Hasta falls on D+3, the days D+1, D+2 and D+3 are written.
        if (completo || !primero.isValid() || primero > ultimo) return;

        // No window events run while the days are written: the notice is shown once.
        aviso([&] {
            gDisplay().CartelInicio(QStringLiteral("Actualizando Datos"), 0);
            // This is set only once the notice has begun, so it is closed at the end only when it
            // was shown.
            cartel = true;
            bool cancelado = false;
            gDisplay().CartelMostrar(
                cancelado, QStringLiteral("Actualizando Cotizaciones "),
                QVariant(QStringLiteral("Fecha ") + primero.toString(ModGlobal::FormatoFecha()) +
                         QStringLiteral(" a ") + ultimo.toString(ModGlobal::FormatoFecha())));
        });

        std::optional<platform::db::Transaccion> transaccion;
        // The transaction is opened inside a step so that Retry can open it again.
        paso([&] { transaccion.emplace(gDB.gCnn()); });
        // The days of the range already stored (only days after today can be) keep their rows
        // and pass their rates on.
        QHash<QDate, std::array<Currency, 5>> guardados;
        paso([&] {
            // The map is cleared first so that a retried read does not mix with a partial earlier
            // one.
            guardados.clear();
            abrir(QStringLiteral("Select * from TA_COTIZACION where Fecha_Hora >= ") + FechaSql(primero) +
                      QStringLiteral(" and Fecha_Hora <= ") + FechaSql(ultimo) +
                      QStringLiteral(" order by Fecha_hora"),
                  rs, platform::db::cursor::Dynamic, platform::db::lock::Optimistic);
            for (; !rs.Eof(); rs.MoveNext()) {
                std::array<Currency, 5> fila;
                for (size_t i = 0; i < kColumnas.size(); ++i)
                    fila[i] = importe(rs.value(kColumnas[i]));
                guardados.insert(platform::fechaHoraDe(rs.value(QStringLiteral("Fecha_Hora"))).date(), fila);
            }
        });
        for (QDate dia = primero; dia <= ultimo; dia = dia.addDays(1)) {
            if (const auto it = guardados.constFind(dia); it != guardados.constEnd()) {
                // A day that is already stored is left as it is, and its rates become the ones
                // carried into the following days.
                tasas = *it;
                continue;
            }
            paso([&] {
                try {
                    rs.AddNew();
                    rs.Fields(QStringLiteral("Fecha_Hora")).setValue(platform::fechaHora(dia));
                    for (size_t i = 0; i < kColumnas.size(); ++i)
                        rs.Fields(kColumnas[i]).setValue(tasas[i].toDouble());
                    rs.Update();
                } catch (...) {
                    // A pending new row is dropped before the error goes on, so that Retry starts
                    // from a clean AddNew.
                    if (rs.State() != 0 && rs.EditMode() != 0) rs.CancelUpdate();
                    throw;
                }
            });
        }
        gDB.CierraRecordset(rs);
        // The commit is the last step. Leaving before it discards every row added in this call.
        paso([&] { transaccion->confirmar(); });
    } catch (const PasoAbandonado&) {
        // The transaction guard has put the table back as it was.
    }
    // The guard's rollback has already run on abandonment. The recordset and notice are then
    // closed on both paths.
    gDB.CierraRecordset(rs);
    if (cartel) gDisplay().CartelCerrar();
}

// ---- history grid

void InicializaGrid(platform::Grid& grid, int anchoFecha) {
    // Each property is set only when it differs, then the grid is cleared down to the header row
    // and one empty row.
    if (grid.cols() != kColumnasHistorico) grid.setCols(kColumnasHistorico);
    if (grid.fixedCols() != 0) grid.setFixedCols(0);
    grid.clear();
    grid.setRows(2);
    if (grid.fixedRows() != 1) grid.setFixedRows(1);
    grid.setTextMatrix(0, 0, QStringLiteral("Id"));
    grid.setTextMatrix(0, 1, QStringLiteral("Fecha-Hora"));
    for (int c = 2; c < kColumnasHistorico; ++c)
        grid.setTextMatrix(0, c, DescripcionMoneda(QString::number(c - 1)).toUpper());
    grid.setColWidth(0, 500);
    grid.setColWidth(1, anchoFecha);
    // Grid column 2, Moneda1, gets zero width, so it is hidden.
    grid.setColWidth(2, 0);
    for (int c = kPrimeraColumnaTasa; c < kColumnasHistorico; ++c)
        grid.setColWidth(c, 800);
}

void AsignarExistentes(platform::Grid& grid, int anchoFecha) {
    const platform::Pasos paso = pasosDialogo(QStringLiteral("Asignar Existentes"));
    Recordset rs;
    try {
        paso([&] { InicializaGrid(grid, anchoFecha); });
        paso([&] {
            gDisplay().CartelInicio(QStringLiteral("Actualización de Cotizaciones Diarias"), 0);
            bool cancelado = false;
            gDisplay().CartelMostrar(cancelado, QStringLiteral("Cargando Datos"));
        });
        paso([&] {
            // A missing first day lists from the start, as the server reads a blank date. The
            // setting is the suite's: stored day first ("01/11/2026"), as the server reads it,
            // whatever order the workstation writes dates in.
            const QString desde = platform::trimBlanks(ajuste(QStringLiteral("[FECHA DESDE]")));
            QDate primero(1900, 1, 1);
            if (!desde.isEmpty()) {
                const auto leido =
                    platform::parseDateTime(desde, platform::RegionalSettings::DateOrder::DayMonthYear);
                if (!leido)
                    throw Error(
                        platform::err::TypeMismatch,
                        QStringLiteral("La fecha \"") + desde +
                            QStringLiteral("\" de [FECHA DESDE] no es una fecha válida (dd/mm/aaaa)."));
                primero = leido->date();
            }
            // The rows from that day up to today, newest first.
            gDB.AbrirRecordset(QStringLiteral("SELECT * FROM TA_COTIZACION WHERE FECHA_HORA >= ") +
                                   FechaSql(primero) + QStringLiteral(" AND FECHA_HORA <= ") +
                                   FechaSql(platform::clock::today()) +
                                   QStringLiteral(" ORDER BY FECHA_HORA DESC"),
                               rs);
        });
        // The same order as the grid columns: ID, date, then Moneda1 to moneda5.
        static const std::array<const char*, kColumnasHistorico> campos = {
            "id", "Fecha_Hora", "Moneda1", "Moneda2", "moneda3", "moneda4", "moneda5"};
        bool fin = false;
        while (!fin) {
            // A recordset that failed to open ends the listing, just like the end of the data.
            paso([&] { fin = rs.State() == 0 || rs.Eof(); });
            if (fin) break;
            for (int c = 0; c < kColumnasHistorico; ++c)
                paso([&] {
                    // Each record fills the grid's last row, and a new empty row is then added.
                    // The grid therefore always ends in an empty row, which GrabarFilaHistorico
                    // refuses to save.
                    grid.setTextMatrix(grid.rows() - 1, c,
                                       textoCampo(rs.value(QLatin1String(campos[size_t(c)]))));
                });
            paso([&] { rs.MoveNext(); });
            paso([&] { grid.setRows(grid.rows() + 1); });
        }
    } catch (const PasoAbandonado&) {
    }
    gDB.CierraRecordset(rs);
    // The notice is closed whatever step was abandoned.
    gDisplay().CartelCerrar();
}

Edicion GrabarFilaHistorico(platform::Grid& grid, int fila, int columna) {
    const QString texto = grid.textMatrix(fila, columna);
    const QString idTexto = platform::trimBlanks(grid.textMatrix(fila, 0));
    // A row with no ID is the empty row after the listed days.
    if (idTexto.isEmpty()) {
        // The empty row after the stored ones names no day: what was typed there is not kept.
        if (platform::trimBlanks(texto).isEmpty()) return Edicion::SinCambio;
        grid.setTextMatrix(fila, columna, QString());
        platform::msgBox(QStringLiteral("La fila vacía no corresponde a ningún día: la cotización \"") +
                             texto.trimmed() + QStringLiteral("\" no se grabó."),
                         mb::Exclamation, kAvisoUsuario);
        return Edicion::Rechazada;
    }
    const qint64 id = Utiles().TextoAEntero(idTexto);
    // Puts back the stored rate where it can be read; otherwise the typed text stays in the cell.
    const auto volver = [&] {
        if (const auto guardada = tasaGuardada(id, columna)) grid.setTextMatrix(fila, columna, *guardada);
        return Edicion::Rechazada;
    };
    try {
        // An unchanged cell costs no write. When the stored value cannot be compared, the write
        // goes ahead.
        if (!CotizacionModificada(idTexto, texto, QString::number(columna))) return Edicion::SinCambio;
        // Checks the currency and the rate before the statement is built, so refused text never
        // reaches the table.
        const Currency valor = tasaDeMoneda(texto, columna - 1);
        long filas = 0;
        try {
            ejecutar(QStringLiteral("UPDATE TA_COTIZACION SET ") + kColumnas[size_t(columna - 2)] +
                         QStringLiteral(" = ") + numero(valor) + QStringLiteral(" WHERE ID = ") +
                         QString::number(id),
                     &filas);
        } catch (const Error& e) {
            platform::msgBox(QStringLiteral("No se pudo grabar la cotización: ") + e.description(),
                             mb::Critical, kAvisoUsuario);
            return volver();
        }
        // No row affected means the day's row is gone from the table since the grid was loaded.
        if (filas == 0) {
            platform::msgBox(
                QStringLiteral("El día de la fila ya no está en la tabla: la cotización no se grabó."),
                mb::Exclamation, kAvisoUsuario);
            return Edicion::Rechazada;
        }
        // The cell is rewritten in the form the amount gives, so "1,50" can come back shown
        // differently.
        grid.setTextMatrix(fila, columna, valor.toString());
        return Edicion::Grabada;
    } catch (const PasoAbandonado&) {
        // A failed currency look-up has already shown its message, so only the cell is restored.
        return volver(); // the query that failed has been told
    } catch (const Error& e) {
        platform::msgBox(e.description() + QStringLiteral("\r\nNo se grabó la cotización."), mb::Exclamation,
                         kAvisoUsuario);
        return volver();
    }
}

bool FilaCorrecta(const platform::Grid& grid, int fila) {
    // The ID and the date must both be present.
    for (int c = 0; c < 2; ++c)
        if (platform::trimBlanks(grid.textMatrix(fila, c)).isEmpty()) return false;
    for (int c = 2; c < kColumnasHistorico; ++c) {
        const QString t = platform::trimBlanks(grid.textMatrix(fila, c));
        // Every column from 2 on, the hidden Moneda1 included, must hold a regional number.
        if (t.isEmpty() || !platform::parseNumber(t)) return false;
    }
    return true;
}

void AsignarDatosDefaultFila(platform::Grid& grid, int fila, const std::optional<QDateTime>& lFecha) {
    const bool primera = fila == 1;
    grid.setTextMatrix(
        fila, 0,
        primera ? QStringLiteral("1")
                : QString::number(qint64(DB_Dll::leadingNumber(grid.textMatrix(fila - 1, 0))) + 1));
    // With no date given, the current date and time is used.
    grid.setTextMatrix(fila, 1, platform::formatDateTime(lFecha ? *lFecha : platform::clock::now()));
    grid.setTextMatrix(fila, 2, QStringLiteral("1"));
    for (int c = kPrimeraColumnaTasa; c < kColumnasHistorico; ++c)
        grid.setTextMatrix(fila, c, primera ? QStringLiteral("1") : grid.textMatrix(fila - 1, c));
}

} // namespace Cotizaciones
