#include "lib_clscons3.h"

#include "data/modglobal.h"

#include "platform/error.h"

#include <functional>

namespace {

// Creation goes on past a setting that cannot be read.
void paso(const std::function<void()>& step) {
    try {
        step();
    } catch (const platform::Error&) {
    }
}

QVariant nivelStock(const QString& clave) {
    const QString text = ModGlobal::Cfg(clave);
    return text.isEmpty() ? QVariant(0) : QVariant(text);
}

} // namespace

Lib_ClsCons3::Lib_ClsCons3() {
    paso([this] { MuestraStock = ModGlobal::Cfg(QStringLiteral("MostrarStockenConsultas")); });
    paso([this] { StkNivel1 = nivelStock(QStringLiteral("Stk_Nivel1")); });
    paso([this] { StkNivel2 = nivelStock(QStringLiteral("Stk_Nivel2")); });
    paso([this] { StkNivel3 = nivelStock(QStringLiteral("Stk_Nivel3")); });
    paso([this] { StkNivel4 = nivelStock(QStringLiteral("Stk_Nivel4")); });
    paso([this] {
        usaConsultaLike_ = ModGlobal::Cfg(QStringLiteral("UsaConsultaLike"))
                               .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    });
}

namespace ModGlobal {

Lib_ClsCons3& gConsultas() {
    // Never destroyed, like the database instances: nothing is released before the end.
    static Lib_ClsCons3& instance = *new Lib_ClsCons3;
    return instance;
}

} // namespace ModGlobal
