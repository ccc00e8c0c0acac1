/*
 * Each test starts from fresh databases: the company database is rebuilt from the company and demo
 * scripts, with its group server setting pointed at the sandbox's server, and the group database
 * is built from group.sql. The company database is then opened as the main one. The helpers read
 * TA_COTIZACION back: a row count under a condition, one column of a day's midnight row, or the
 * whole table as one text to compare before and after a run.
 */
#pragma once

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "support/dbsandbox.h"

#include <gtest/gtest.h>

inline const QString kEmpresa = QStringLiteral("EMPRESA");
inline const QString kGrupo = QStringLiteral("GRUPO");

// Every row of the rate table, in one text, to see that a run left it as it was.
inline const QString kFilas = QStringLiteral(
    "SELECT ifnull(group_concat(ID || '|' || FECHA_HORA || '|' || ifnull(Moneda1,'-') || '|' || "
    "ifnull(Moneda2,'-') || '|' || ifnull(Moneda3,'-') || '|' || ifnull(Moneda4,'-') || '|' || "
    "ifnull(Moneda5,'-'), ';'), '') FROM (SELECT * FROM TA_COTIZACION ORDER BY ID)");

// The demo company (rates on working days up to Friday 11/12/2026) on the sandbox's clock,
// Monday 14/12/2026, with the group database beside it.
class TablaCotizaciones : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        preparar();
    }
    // The global connection is reset first, so a second call inside a test also starts from a new
    // database. Any extra SQL runs after the server setting has been written.
    void preparar(const QString& extra = QString()) {
        ModGlobal::gDB = DB_Dll();
        createDb(kEmpresa, {leer("company.sql"), leer("demo.sql"),
                            QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '") + server() +
                                QStringLiteral("' WHERE CLAVE = 'GRP_SERVER';") + extra});
        createDbFromFiles(kGrupo, {QStringLiteral("group.sql")});
        openMain(kEmpresa);
    }
    static QString leer(const char* archivo) {
        return testsupport::scriptDb(archivo);
    }
    void ejecutar(const QString& sql) {
        ModGlobal::gDB.EjecutaConsultaSQL(sql);
        // An ASSERT here only leaves this helper, not the calling test. The SQL is printed so the
        // failing statement can be found.
        ASSERT_EQ(ModGlobal::gDB.gCnn().errors().Count(), 0) << sql.toStdString();
    }
    qlonglong contar(const QString& condicion = QStringLiteral("1=1")) {
        return scalar(kEmpresa, QStringLiteral("SELECT count(*) FROM TA_COTIZACION WHERE ") + condicion)
            .toLongLong();
    }
    // The day is matched against the midnight time of FECHA_HORA, so rows stored with another time
    // of day are not found.
    QVariant tasa(const QString& dia, const QString& columna, const QString& base = kEmpresa) {
        return scalar(base, QStringLiteral("SELECT %1 FROM TA_COTIZACION WHERE FECHA_HORA = '%2 00:00:00'")
                                .arg(columna, dia));
    }
    QString filas(const QString& base = kEmpresa) { return scalar(base, kFilas).toString(); }
    QString removeDiaDeHoy() {
        // Deletes every rate row whose ID is above 17, then returns what is left as one text.
        ejecutar(QStringLiteral("DELETE FROM TA_COTIZACION WHERE ID > 17"));
        return filas();
    }
};
