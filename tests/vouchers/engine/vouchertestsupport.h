#pragma once

// What the voucher engine tests share: a measuring form with a fixed width per character, the
// settings of the demo company changed for one test, the start-up globals the loader reads, and
// three freshly laid-out grids.

#include "vouchers/engine/clscmncptes.h"
#include "vouchers/engine/grillas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/grid/grid.h"
#include "shell/globales.h"

#include "support/empresademo.h"
#include "support/impresion.h"

#include <gtest/gtest.h>

namespace vouchertest {

// Every character is 100 twips wide: w(n) is 100 n.
class Medidor100 : public MedidorTexto {
public:
    int TextWidth(const QString& texto) const override { return int(texto.size()) * 100; }
};

// Runs a statement on the demo company through the program's connection; fails the test when
// the database refuses it.
inline void ejecuta(const QString& sql) {
    QString texto = sql;
    ModGlobal::gDB.EjecutaConsultaSQL(texto);
    ASSERT_EQ(ModGlobal::gDB.gCnn().errors().Count(), 0) << sql.toStdString();
}

// Sets (or, with a null value, removes) a setting of group DATOS.
inline void ajuste(const char* clave, const char* valor) {
    const QString k = QLatin1String(clave);
    ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + DB_Dll::SQLValue(k));
    if (valor)
        ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES (") +
                DB_Dll::SQLValue(k) + QStringLiteral(", 'DATOS', ") +
                DB_Dll::SQLValue(QString::fromUtf8(valor)) + QLatin1Char(')'));
}

// The start-up globals the loader reads, as the demo company's settings give them: two decimals
// and the units of kilograms, bulks, cubic metres and timber strips. The earlier values come back
// when it goes.
class GlobalesDeLaDemo {
public:
    GlobalesDeLaDemo()
        : antes_{ModGlobal::gCantidadDecimales, ModGlobal::gUnidadKG, ModGlobal::gUnidadBL,
                 ModGlobal::gUnidadM3, ModGlobal::gMadTiras} {
        poner({QStringLiteral("2"), QStringLiteral("KG"), QStringLiteral("BL"), QStringLiteral("M3"),
               QStringLiteral("TI")});
    }
    ~GlobalesDeLaDemo() { poner(antes_); }
    GlobalesDeLaDemo(const GlobalesDeLaDemo&) = delete;
    GlobalesDeLaDemo& operator=(const GlobalesDeLaDemo&) = delete;

private:
    struct Valores {
        QString decimales, kg, bl, m3, tiras;
    };
    static void poner(const Valores& v) {
        ModGlobal::gCantidadDecimales = v.decimales;
        ModGlobal::gUnidadKG = v.kg;
        ModGlobal::gUnidadBL = v.bl;
        ModGlobal::gUnidadM3 = v.m3;
        ModGlobal::gMadTiras = v.tiras;
    }
    Valores antes_;
};

// The three voucher grids of a form, laid out for a voucher type.
struct Grillas {
    platform::Grid tareas, articulos, otros, resumen;
    EditorCelda edTareas, edArticulos, edOtros;
    void disponer(ClsCmnCptes& c, const QString& tc = QString()) {
        c.InicializaGrids(&tareas, &articulos, &otros, &edTareas, &edArticulos, &edOtros, Medidor100(), tc,
                          &resumen);
    }
};

} // namespace vouchertest
