#include "rates/cotizaciones.h"

#include "rates/modgruposemp.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/blanks.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/grid/grid.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"
#include "shell/dll_display.h"

#include <array>

using ModGlobal::gDB;
using platform::Currency;
using platform::Error;

namespace Cotizaciones {

namespace {

const QString kTabla = QStringLiteral("TA_COTIZACION");

// The rate columns in the letter case the statements use.
const std::array<QString, 5> kColumnas = {QStringLiteral("Moneda1"), QStringLiteral("Moneda2"),
                                          QStringLiteral("moneda3"), QStringLiteral("moneda4"),
                                          QStringLiteral("moneda5")};

} // namespace

// A stored rate as an amount; a rate without a value cannot be read.
static Currency importe(const QVariant& v) {
    if (v.isNull()) throw Error(94, QStringLiteral("Uso no válido de Null"));
    return Currency::fromDouble(v.toDouble());
}

namespace {

QString comillas(const QString& texto) {
    return DB_Dll::SQLValue(texto, QStringLiteral("'"));
}
QString numero(const QString& texto) {
    return DB_Dll::SQLValue(texto, QStringLiteral("@"));
}
QString fechaSql(const QDate& d) {
    return d.toString(ModGlobal::FormatoFecha());
}
QString textoCampo(const QVariant& v) {
    return platform::standardText(Utiles().ValorCampo(v)).trimmed();
}

// Closes the recordset whatever way the routine is left.
struct Cierre {
    platform::db::Recordset& rs;
    ~Cierre() { gDB.CierraRecordset(rs); }
};

// A routine with an error handler: the operator's answer to a failing step decides whether it
// runs again (4), the routine goes on with the next step (5) or leaves (anything else).
class Rutina {
public:
    explicit Rutina(QString nombre, int silencioso = 0)
        : nombre_(std::move(nombre)), silencioso_(silencioso) {}
    struct Salir {};
    template <typename F> void paso(F&& f) {
        for (;;) {
            try {
                f();
                return;
            } catch (const Error& e) {
                if (silencioso_ != 0 && e.number() == silencioso_) return;
                const int r = Utiles().MuestraError(e, QVariant(), nombre_);
                if (r == platform::answer::Retry) continue;
                if (r == platform::answer::Ignore) return;
                throw Salir{};
            }
        }
    }

private:
    QString nombre_;
    int silencioso_;
};

} // namespace

QString DescripcionMoneda(const QString& codigo) {
    return Utiles()
        .ValorCampo(gDB.DatosTabla(QStringLiteral("TA_MONEDAS"), codigo, QStringLiteral("DESCRIPCION"),
                                   QStringLiteral("CODIGO"), 8, QString(), true, false))
        .toString();
}

std::optional<Dia> LeerDia(const QString& fecha) {
    platform::db::Recordset rs;
    Cierre cierre{rs};
    gDB.AbrirRecordset(QStringLiteral("select * from ta_cotizacion where fecha_hora = ") + comillas(fecha),
                       rs);
    if (rs.Bof()) return std::nullopt;
    Dia dia;
    dia.id = qint32(rs.value(QStringLiteral("ID")).toLongLong());
    for (int i = 2; i <= 5; ++i)
        dia.tasas << importe(rs.value(QStringLiteral("Moneda") + QString::number(i))).toString();
    return dia;
}

bool CotizacionModificada(const QString& id, const QString& valor, const QString& columna) {
    platform::db::Recordset rs;
    Cierre cierre{rs};
    const qint64 n = qint64(DB_Dll::leadingNumber(platform::trimBlanks(id)));
    gDB.AbrirRecordset(QStringLiteral("Select * from ta_cotizacion where id = ") + QString::number(n), rs);
    if (rs.Bof()) return true;
    bool esNumero = false;
    const int col = columna.trimmed().toInt(&esNumero);
    if (!esNumero || col < kPrimeraColumnaTasa || col >= kColumnasHistorico) return true;
    const QVariant guardado = rs.value(kColumnas[col - 2]);
    if (guardado.isNull()) return true;
    return importe(guardado).toString().compare(valor, Qt::CaseInsensitive) != 0;
}

void GrabarCotizacion(const QString& fecha, const QStringList& tasas) {
    const auto tasa = [&](int i) { return numero(i < tasas.size() ? tasas[i] : QString()); };
    QString sql;
    {
        platform::db::Recordset rs;
        Cierre cierre{rs};
        gDB.AbrirRecordset(QStringLiteral("SELECT * FROM TA_COTIZACION WHERE FECHA_HORA=") + comillas(fecha),
                           rs);
        if (rs.Bof()) {
            sql = QStringLiteral("insert into ta_cotizacion (Fecha_hora,moneda2,moneda3, moneda4,moneda5) ") +
                  QStringLiteral("values (") + comillas(fecha) + QLatin1Char(',') + tasa(0) +
                  QLatin1Char(',') + tasa(1) + QLatin1Char(',') + tasa(2) + QLatin1Char(',') + tasa(3) +
                  QLatin1Char(')');
        } else {
            sql = QStringLiteral("update ta_cotizacion set moneda2 = ") + tasa(0) +
                  QStringLiteral(" , moneda3 = ") + tasa(1) + QStringLiteral(" , moneda4 = ") + tasa(2) +
                  QStringLiteral(" , moneda5 = ") + tasa(3) + QStringLiteral(" where id = ") +
                  QString::number(rs.value(QStringLiteral("ID")).toLongLong());
        }
    }
    gDB.EjecutaConsultaSQL(sql);
    // The replication is keyed by today, whatever day was saved.
    ModGruposEmp::ActualizaGEmpresas(kTabla, 2, comillas(platform::formatDate(platform::clock::today())),
                                     QString(), QString(), QString(), QString(), QString(), QString(),
                                     QString(), false);
}

void CrearDiasCotizacion(qint64 /*Ejercicio*/) {
    Rutina rutina(QStringLiteral("CrearDiasCotizacion"));
    platform::db::Recordset rs;
    try {
        QString periodo;
        rutina.paso([&] { periodo = ModGlobal::Cfg(QStringLiteral("Periodo")); });
        rutina.paso([&] {
            // The setting goes in as a whole number, so no text of it can change the statement.
            gDB.AbrirRecordset(QStringLiteral("SELECT * FROM MV_EJERCICIOS WHERE PERIODO = ") +
                                   QString::number(Utiles().TextoAEntero(periodo)),
                               rs);
        });
        rutina.paso([&] {
            if (rs.State() == 0)
                throw Error(3704, QStringLiteral("Operación no permitida si el objeto está cerrado."));
            if (rs.Bof()) return;
            const QDateTime desde = rs.value(QStringLiteral("Fecha DESDE")).toDateTime().addDays(-1);
            LlenarHuecos(desde, QDateTime(platform::clock::today(), QTime(0, 0)));
        });
        rutina.paso([&] { gDB.CierraRecordset(rs); });
    } catch (const Rutina::Salir&) {
        gDB.CierraRecordset(rs);
    }
}

void LlenarHuecos(const QDateTime& Desde, const QDateTime& Hasta) {
    // A modeless notice refused under a modal window (401) only costs the notice.
    Rutina rutina(QStringLiteral("Llenar Huecos"), 401);
    std::array<Currency, 5> tasas;
    tasas.fill(Currency::fromInteger(1));
    platform::db::Recordset rs;
    bool cartel = false;
    try {
        const QDate hoy = platform::clock::today();
        QDateTime dia;
        bool salir = false;
        rutina.paso([&] {
            gDB.AbrirRecordset(QStringLiteral("Select * from TA_COTIZACION where Fecha_Hora <= '") +
                                   fechaSql(hoy) + QStringLiteral("' order by Fecha_hora Desc"),
                               rs, nullptr, platform::db::cursor::Dynamic, platform::db::lock::Optimistic);
        });
        rutina.paso([&] {
            if (rs.State() == 0)
                throw Error(3704, QStringLiteral("Operación no permitida si el objeto está cerrado."));
            if (rs.Bof()) {
                dia = Desde.addDays(1);
                return;
            }
            const QDateTime ultimo = rs.value(QStringLiteral("Fecha_Hora")).toDateTime();
            if (ultimo == QDateTime(hoy, QTime(0, 0)))
                salir = true;
            else
                dia = ultimo;
        });
        if (salir) {
            gDB.CierraRecordset(rs);
            return;
        }
        rutina.paso([&] {
            gDisplay().CartelInicio(QStringLiteral("Actualizando Datos"), 0);
            cartel = true;
        });
        while (dia.isValid() && dia <= Hasta) {
            rutina.paso([&] {
                bool cancelado = false;
                gDisplay().CartelMostrar(cancelado, QStringLiteral("Actualizando Cotizaciones "),
                                         QVariant(QStringLiteral("Fecha ") + fechaSql(dia.date())));
            });
            rutina.paso([&] {
                gDB.AbrirRecordset(QStringLiteral("Select * from TA_COTIZACION where Fecha_Hora = '") +
                                       fechaSql(dia.date()) + QLatin1Char('\''),
                                   rs, nullptr, platform::db::cursor::Dynamic,
                                   platform::db::lock::Optimistic);
            });
            rutina.paso([&] {
                if (!rs.Bof()) return;
                rs.AddNew();
                rs.Fields(QStringLiteral("Fecha_Hora")).setValue(dia);
                for (size_t i = 0; i < kColumnas.size(); ++i)
                    rs.Fields(kColumnas[i]).setValue(tasas[i].toDouble());
                rs.Update();
            });
            for (size_t i = 0; i < kColumnas.size(); ++i)
                rutina.paso([&] { tasas[i] = importe(rs.value(kColumnas[i])); });
            dia = dia.addDays(1);
        }
        rutina.paso([&] { gDB.CierraRecordset(rs); });
    } catch (const Rutina::Salir&) {
        gDB.CierraRecordset(rs);
    }
    if (cartel) gDisplay().CartelCerrar();
}

// ---- history grid

void InicializaGrid(platform::Grid& grid, int anchoFecha) {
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
    grid.setColWidth(2, 0);
    for (int c = kPrimeraColumnaTasa; c < kColumnasHistorico; ++c)
        grid.setColWidth(c, 800);
}

void AsignarExistentes(platform::Grid& grid, int anchoFecha) {
    Rutina rutina(QStringLiteral("Asignar Existentes"));
    platform::db::Recordset rs;
    try {
        rutina.paso([&] { InicializaGrid(grid, anchoFecha); });
        rutina.paso(
            [&] { gDisplay().CartelInicio(QStringLiteral("Actualización de Cotizaciones Diarias"), 0); });
        rutina.paso([&] {
            gDB.AbrirRecordset(QStringLiteral("SELECT * FROM TA_COTIZACION WHERE FECHA_HORA >= ") +
                                   comillas(ModGlobal::Cfg(QStringLiteral("[FECHA DESDE]"))) +
                                   QStringLiteral(" AND FECHA_HORA <= '") +
                                   fechaSql(platform::clock::today()) +
                                   QStringLiteral("' ORDER BY FECHA_HORA DESC"),
                               rs);
        });
        static const std::array<const char*, kColumnasHistorico> campos = {
            "id", "Fecha_Hora", "Moneda1", "Moneda2", "moneda3", "moneda4", "moneda5"};
        bool fin = false;
        while (!fin) {
            rutina.paso([&] { fin = rs.State() == 0 || rs.Eof(); });
            if (fin) break;
            rutina.paso([&] {
                bool cancelado = false;
                gDisplay().CartelMostrar(cancelado, QStringLiteral("Cargando Datos"));
            });
            for (int c = 0; c < kColumnasHistorico; ++c)
                rutina.paso([&] {
                    grid.setTextMatrix(grid.rows() - 1, c, textoCampo(rs.value(QLatin1String(campos[c]))));
                });
            rutina.paso([&] { rs.MoveNext(); });
            rutina.paso([&] { grid.setRows(grid.rows() + 1); });
        }
    } catch (const Rutina::Salir&) {
    }
    gDB.CierraRecordset(rs);
    gDisplay().CartelCerrar();
}

bool GrabarFilaHistorico(const platform::Grid& grid, int fila, int columna) {
    const QString id = platform::trimBlanks(grid.textMatrix(fila, 0));
    // The empty row after the stored ones has no stored row to write.
    if (id.isEmpty()) return false;
    if (!CotizacionModificada(id, grid.textMatrix(fila, columna), QString::number(columna))) return false;
    const auto fecha = platform::parseDateTime(platform::trimBlanks(grid.textMatrix(fila, 1)));
    if (!fecha) throw Error(13, QStringLiteral("No coinciden los tipos"));
    const auto celda = [&](int c) { return numero(grid.textMatrix(fila, c)); };
    const QString sql =
        QStringLiteral("UPDATE TA_COTIZACION SET ") + QStringLiteral("Fecha_Hora = ") +
        comillas(platform::formatDateTime(*fecha)) + QLatin1Char(',') + QStringLiteral("Moneda1 = ") +
        celda(2) + QLatin1Char(',') + QStringLiteral("Moneda2 = ") + celda(3) + QLatin1Char(',') +
        QStringLiteral("Moneda3 = ") + celda(4) + QLatin1Char(',') + QStringLiteral("Moneda4 = ") + celda(5) +
        QLatin1Char(',') + QStringLiteral("Moneda5 = ") + celda(6) + QStringLiteral(" WHERE ID = ") +
        QString::number(Utiles().TextoAEntero(id));
    gDB.EjecutaConsultaSQL(sql);
    return true;
}

bool FilaCorrecta(const platform::Grid& grid, int fila) {
    for (int c = 0; c < 2; ++c)
        if (platform::trimBlanks(grid.textMatrix(fila, c)).isEmpty()) return false;
    for (int c = 2; c < kColumnasHistorico; ++c) {
        const QString t = platform::trimBlanks(grid.textMatrix(fila, c));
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
    grid.setTextMatrix(fila, 1, platform::formatDateTime(lFecha ? *lFecha : platform::clock::now()));
    grid.setTextMatrix(fila, 2, QStringLiteral("1"));
    for (int c = kPrimeraColumnaTasa; c < kColumnasHistorico; ++c)
        grid.setTextMatrix(fila, c, primera ? QStringLiteral("1") : grid.textMatrix(fila - 1, c));
}

} // namespace Cotizaciones

namespace ModGlobal {

Currency ObtieneCotizacion(QString& Moneda, QString& Fecha) {
    Moneda = platform::trimBlanks(Moneda);
    if (Moneda.isEmpty()) return Currency::fromInteger(1);
    if (platform::trimBlanks(Fecha).isEmpty()) Fecha = platform::formatDate(platform::clock::today());

    // No step stops the lookup: a failing one is skipped, leaving the result as it stands.
    const auto paso = [](auto&& f) {
        try {
            f();
        } catch (const Error&) {
        }
    };
    Currency resultado;
    platform::db::Recordset rs;
    paso([&] {
        gDB.AbrirRecordset(QStringLiteral("select * from ta_cotizacion  with(nolock)  where fecha_hora = ") +
                               DB_Dll::SQLValue(Fecha, QStringLiteral("'")),
                           rs);
    });
    if (!rs.Bof()) {
        // On the day itself the code is read as text: "1" is the local currency, rate 1.
        static const QStringList codigos = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                            QStringLiteral("5")};
        const int i = codigos.indexOf(Moneda.toUpper());
        if (i < 0)
            resultado = Currency::fromInteger(1);
        else
            paso([&] { resultado = Cotizaciones::importe(rs.value(QStringLiteral("Moneda") + codigos[i])); });
    } else {
        paso([&] {
            gDB.AbrirRecordset(
                QStringLiteral("select top 1 * from ta_cotizacion  with(nolock)  where fecha_hora < ") +
                    DB_Dll::SQLValue(Fecha, QStringLiteral("'")) +
                    QStringLiteral(" order by fecha_hora desc"),
                rs);
        });
        if (rs.Bof()) {
            resultado = Currency::fromInteger(1);
        } else {
            // On an earlier day the code is read as a number: 1 is the stored Moneda1.
            const double n = DB_Dll::leadingNumber(Moneda);
            if (n >= 1 && n <= 5 && n == qint64(n))
                paso([&] {
                    resultado = Cotizaciones::importe(
                        rs.value(QStringLiteral("Moneda") + QString::number(qint64(n))));
                });
        }
    }
    gDB.CierraRecordset(rs);
    return resultado;
}

} // namespace ModGlobal
