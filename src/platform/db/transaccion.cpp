#include "platform/db/transaccion.h"

#include "platform/db/dberrors.h"
#include "platform/operacionentera.h"
#include "platform/operator.h"
#include "platform/pasos.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <optional>

namespace platform::db {

namespace {

// The outermost transaction of enTransaccion while it runs, with the first failure of its body or
// of the parts that joined it.
struct Operacion {
    bool fallida = false;
    std::optional<Error> error;
    std::optional<Aviso> aviso;

    void marca(const Error& e) {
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
    OperacionEntera entera_;
};

// A part failed although the body went on to its end: nothing is committed.
struct Deshacer {};

// Runs `trabajo`, marking in `o` the failure that ends it. True when it ran to its end.
template <typename F> bool marcando(Operacion& o, F&& trabajo) {
    try {
        trabajo();
        return true;
    } catch (const Error& e) {
        o.marca(e);
    } catch (const FallaDeOperacion& f) {
        o.marca(f.error);
    } catch (const Aviso& a) {
        o.marca(a);
    } catch (const YaAvisado&) {
        o.marcaAvisada();
    } catch (const PasoAbandonado&) {
        o.marcaAvisada();
    }
    return false;
}

} // namespace

void mostrar(const Aviso& a) {
    msgBox(a.texto, a.botones, a.titulo);
}

bool enTransaccion(Connection& c, const RutinaOperacion& rutina,
                   const std::function<void(Connection&)>& cuerpo, int esperaMaxima) {
    if (Operacion* o = gOperacion) {
        // Part of the transaction that runs: nothing more is done once it has failed.
        if (o->fallida) return false;
        return marcando(*o, [&] { cuerpo(c); });
    }
    QElapsedTimer reloj;
    reloj.start();
    int pausa = 1;
    for (;;) {
        Operacion o;
        marcando(o, [&] {
            try {
                EnCurso enCurso(o);
                Transaccion t(c);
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
            if (o.error->number() == code::Timeout && reloj.elapsed() < esperaMaxima) {
                QThread::msleep(pausa + QRandomGenerator::global()->bounded(pausa + 1));
                pausa = qMin(pausa * 2, 40);
                continue;
            }
            const short r = rutina(*o.error, mb::RetryCancel | mb::Critical);
            if (r == answer::Retry) {
                reloj.restart();
                continue;
            }
        } else if (o.aviso) {
            mostrar(*o.aviso);
        }
        return false;
    }
}

} // namespace platform::db
