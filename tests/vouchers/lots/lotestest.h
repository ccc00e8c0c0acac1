#pragma once

// What the tests of the lot dialogs share: texts shown as texts, the lot mark, a grid read as
// rows of texts, and the demo company with a scripted operator.

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/grid/grid.h"

#include "support/empresademo.h"
#include "support/grillatexto.h"
#include "support/scriptedoperator.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    QString v = s;
    v.replace(QChar(0xFF), QStringLiteral("\u00B7"));
    *os << '"' << v.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[';
    for (const QString& s : l) {
        PrintTo(s, os);
        *os << ' ';
    }
    *os << ']';
}

namespace lotestest {

// The mark that joins a lot and its serial ("·" in failures).
inline const QString ff = QString(QChar(0xFF));

// The grid read as texts.
using testsupport::columna;
using testsupport::fila;
using testsupport::filas;
using testsupport::lista;

// Runs a statement on the demo company through the program's connection; fails the test when
// the database refuses it.
inline void ejecuta(const char* sql) {
    QString texto = QString::fromUtf8(sql);
    ModGlobal::gDB.EjecutaConsultaSQL(texto);
    ASSERT_EQ(ModGlobal::gDB.gCnn().errors().Count(), 0) << sql;
}

// A quantity typed into a row: refused with a message, or written.
struct CasoCantidad {
    const char* nombre;
    int fila;
    const char* texto;
    const char* mensaje; // nullptr: written
};
inline void PrintTo(const CasoCantidad& c, std::ostream* os) {
    *os << c.nombre;
}

// Acceptance of a request after typing a quantity on a row given by the test: the messages
// the operator answers, whether the dialog hides and the request it ends with.
struct CasoAceptacion {
    const char* nombre;
    double pedido;
    bool mostrar;
    const char* tecleado; // nullptr: nothing typed
    std::vector<std::pair<const char*, int>> mensajes;
    bool oculta;
    double cantidadFinal;
};
inline void PrintTo(const CasoAceptacion& c, std::ostream* os) {
    *os << c.nombre;
}

// The demo company, with an operator that fails on any message it was not told about.
class Demo : public testsupport::EmpresaDemo {
protected:
    void SetUp() override {
        EmpresaDemo::SetUp();
        op = std::make_unique<testsupport::ScriptedOperator>();
    }
    void TearDown() override {
        op.reset();
        EmpresaDemo::TearDown();
    }
    std::unique_ptr<testsupport::ScriptedOperator> op;
};

} // namespace lotestest
