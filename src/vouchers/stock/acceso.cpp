#include "acceso.h"

#include "articulos/redondeo.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/db/dberrors.h"
#include "platform/db/transaccion.h"
#include "platform/operacionentera.h"
#include "platform/operator.h"
#include "platform/pasos.h"
#include "platform/utiles.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <optional>

namespace stockdb {

using platform::db::code::Timeout;

QString texto(const QString& valor) {
    return DB_Dll::SQLValue(valor, QStringLiteral("'"));
}

QString numero(const QVariant& valor) {
    return DB_Dll::SQLValue(valor, QStringLiteral("@"));
}

QString numero(platform::Currency valor) {
    return valor.toSqlText();
}

QString numero(double valor) {
    return redondeo::importe(valor).toSqlText();
}

QString entero(qint64 valor) {
    return QString::number(valor);
}

QString alinea(const QString& codigo, int ancho) {
    return Utiles().AlineaDerecha(codigo, ancho);
}

QString tc4(const QString& TC) {
    return alinea(TC.trimmed(), 4);
}

QString tipoIgual(const QString& columna, const QString& TC) {
    return QStringLiteral("LTRIM(") + columna + QStringLiteral(") = ") + texto(TC.trimmed());
}

QString letraValida(const QString& letra) {
    const QString l = letra.trimmed().toUpper();
    if (l.size() == 1 && QStringLiteral("ABCERXM").contains(l)) return l;
    return {};
}

Connection& conexion() {
    return ModGlobal::gDB.gCnn();
}

Recordset consulta(const QString& sql) {
    Recordset rs;
    ModGlobal::gDB.AbrirRecordset(sql, rs);
    if (rs.State() == 0) throw YaAvisado{};
    return rs;
}

namespace {
// The administration database is the company's own: its placeholder goes, as the database
// class removes it for an administrator.
QString sinMarcaAdmin(QString sql) {
    return sql.remove(QStringLiteral("@Admin_"), Qt::CaseInsensitive);
}
} // namespace

Recordset consultaDirecta(const QString& sql) {
    Recordset rs;
    rs.Open(sinMarcaAdmin(sql), &conexion());
    return rs;
}

long ejecutaDirecta(const QString& sql) {
    long filas = 0;
    conexion().Execute(sinMarcaAdmin(sql), &filas);
    return filas;
}

QString campo(Recordset& rs, const QString& nombre) {
    const QVariant v = rs.value(nombre);
    return v.isNull() ? QString() : v.toString();
}

double campoNumero(Recordset& rs, const QString& nombre) {
    return Utiles().TextoADoble(rs.value(nombre));
}

bool campoNulo(Recordset& rs, const QString& nombre) {
    return rs.value(nombre).isNull();
}

void ocupado(const QString& detalle) {
    throw platform::Error(Timeout, QStringLiteral("El contador fue cambiado por otro puesto (") + detalle +
                                       QLatin1Char(')'));
}

namespace {

// The outermost transaction of enTransaccion while it runs, with the first failure of its body or
// of the parts that joined it.
struct Operacion {
    bool fallida = false;
    std::optional<platform::Error> error;
    std::optional<Aviso> aviso;

    void marca(const platform::Error& e) {
        if (!fallida) error = e;
        fallida = true;
    }
    void marca(const Aviso& a) {
        if (!fallida) aviso = a;
        fallida = true;
    }
    void marcaAvisada() { fallida = true; }
};

Operacion* gOperacion = nullptr;

class EnCurso {
public:
    explicit EnCurso(Operacion& o) { gOperacion = &o; }
    ~EnCurso() { gOperacion = nullptr; }
    EnCurso(const EnCurso&) = delete;
    EnCurso& operator=(const EnCurso&) = delete;

private:
    platform::OperacionEntera entera_;
};

// A part failed although the body went on to its end: nothing is committed.
struct Deshacer {};

// Runs `trabajo`, marking in `o` the failure that ends it. True when it ran to its end.
template <typename F> bool marcando(Operacion& o, F&& trabajo) {
    try {
        trabajo();
        return true;
    } catch (const platform::Error& e) {
        o.marca(e);
    } catch (const platform::FallaDeOperacion& f) {
        o.marca(f.error);
    } catch (const Aviso& a) {
        o.marca(a);
    } catch (const YaAvisado&) {
        o.marcaAvisada();
    } catch (const platform::PasoAbandonado&) {
        o.marcaAvisada();
    }
    return false;
}

} // namespace

void mostrar(const Aviso& a) {
    platform::msgBox(a.texto, a.botones, a.titulo);
}

bool enTransaccion(const QString& rutina, const std::function<void(Connection&)>& cuerpo, int esperaMaxima) {
    if (Operacion* o = gOperacion) {
        // Part of the transaction that runs: nothing more is done once it has failed.
        if (o->fallida) return false;
        return marcando(*o, [&] { cuerpo(conexion()); });
    }
    QElapsedTimer reloj;
    reloj.start();
    int pausa = 1;
    for (;;) {
        Operacion o;
        marcando(o, [&] {
            try {
                EnCurso enCurso(o);
                Connection& c = conexion();
                platform::db::Transaccion t(c);
                cuerpo(c);
                if (o.fallida) throw Deshacer{};
                t.confirmar();
            } catch (const Deshacer&) {
            }
        });
        if (!o.fallida) return true;
        // Undone; the first failure is told now, with nothing held.
        if (o.error) {
            // Another workstation holds the database: wait a little and take it again from
            // the start, so nothing read before the wait is trusted.
            if (o.error->number() == Timeout && reloj.elapsed() < esperaMaxima) {
                QThread::msleep(pausa + QRandomGenerator::global()->bounded(pausa + 1));
                pausa = qMin(pausa * 2, 40);
                continue;
            }
            const short r = ModGlobal::gDB.TratamientoErrores(
                *o.error, platform::mb::RetryCancel | platform::mb::Critical, rutina);
            if (r == platform::answer::Retry) {
                reloj.restart();
                continue;
            }
        } else if (o.aviso) {
            mostrar(*o.aviso);
        }
        return false;
    }
}

} // namespace stockdb
