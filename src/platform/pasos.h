#pragma once

#include "platform/error.h"
#include "platform/operator.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace platform {

// Thrown by a step when the operator chose to leave the procedure (any answer but Retry or
// Ignore). The procedure catches it at its boundary and does what leaving means for it.
struct PasoAbandonado {
    Error error; // the error the operator saw
};

// Thrown where a failure has already been told to the operator (the database class showed it when
// a query did not open): whoever catches it leaves without a second message.
struct YaAvisado {};

// The error-handled steps of a procedure. A procedure with an error handler is written as a
// sequence of steps: a step that fails is reported through the procedure's error routine, whose
// answer decides: Retry runs the step again, Ignore goes on with the next step, anything else
// leaves the procedure (PasoAbandonado). Numbers listed as passed over go on with the next step
// without asking. Steps made with terminandoSi end the procedure once their condition holds.
class Pasos {
public:
    // The error routine: DB_Dll::TratamientoErrores or ModGlobal::AvisoAlOperador, bound to
    // the procedure's routine name.
    using Rutina = std::function<short(const Error&, int botones)>;

    explicit Pasos(Rutina rutina, int botones = mb::AbortRetryIgnore | mb::Critical,
                   QList<int> pasarPorAlto = {})
        : rutina_(std::move(rutina)), botones_(botones), pasarPorAlto_(std::move(pasarPorAlto)) {}

    // Runs `f` as one step. True when it ran to its end; false when it failed and the procedure
    // goes on without it (Ignore, or a number passed over). Throws PasoAbandonado otherwise.
    template <typename F>
    bool operator()(F&& f) const {
        for (;;) {
            try {
                f();
                return true;
            } catch (const Error& e) {
                ultimo_ = e;
                if (pasarPorAlto_.contains(e.number())) return false;
                if (fin_ && fin_()) {
                    rutina_(e, mb::OKOnly | mb::Critical);
                    throw PasoAbandonado{e};
                }
                const short r = rutina_(e, botones_);
                if (r == answer::Retry) continue;
                if (r == answer::Ignore) return false;
                throw PasoAbandonado{e};
            }
        }
    }

    // Runs `f` as one step and tells whether the procedure goes on: false when the operator chose
    // to leave, for procedures written as "if (!paso.sigue(...)) return;".
    template <typename F>
    bool sigue(F&& f) const {
        try {
            (*this)(std::forward<F>(f));
            return true;
        } catch (const PasoAbandonado&) {
            return false;
        }
    }

    // Runs `f` as the procedure's only step, for a procedure that leaves quietly: true when it ran
    // to its end; false when it failed, whatever the operator answered, or when the failure had
    // been told already (YaAvisado).
    template <typename F> bool soloPaso(F&& f) const {
        try {
            return (*this)(std::forward<F>(f));
        } catch (const PasoAbandonado&) {
            return false;
        } catch (const YaAvisado&) {
            return false;
        }
    }

    // The same steps, ended by `fin`: a step that fails while `fin()` holds is told with OK only,
    // as nothing can be tried again, and the procedure leaves. For a connection lost inside a
    // transaction: the server dropped the transaction with it.
    Pasos terminandoSi(std::function<bool()> fin) const {
        Pasos p(*this);
        p.fin_ = std::move(fin);
        return p;
    }

    // Runs `f` as a step the procedure cannot go on without: when it does not run to its end
    // (Ignore, or a number passed over, as well as leaving), the procedure leaves
    // (PasoAbandonado).
    template <typename F> void obligatorio(F&& f) const {
        if (!(*this)(std::forward<F>(f))) throw PasoAbandonado{*ultimo_};
    }

    // The last error a step raised, whatever the answer.
    const std::optional<Error>& ultimoError() const { return ultimo_; }

private:
    Rutina rutina_;
    int botones_;
    QList<int> pasarPorAlto_;
    std::function<bool()> fin_;
    mutable std::optional<Error> ultimo_;
};

// Steps of a procedure that passes over its errors: a failed step is left without a word and
// the procedure goes on with the next.
inline Pasos pasosSinAviso(QList<int> pasarPorAlto = {}) {
    return Pasos([](const Error&, int) -> short { return answer::Ignore; }, mb::AbortRetryIgnore | mb::Critical,
                 std::move(pasarPorAlto));
}

} // namespace platform
