#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class DB_Dll;

// Copies a change just written to a table of the company database into the databases of the
// company's points of sale (V_TA_TPV) and of the company group. The company database is never
// changed here, apart from the error log AUX_ERR and the terminals' connection state.
namespace ModGruposEmp {

// The connection to the target being written, shared by all targets in turn. Created on first
// use; it keeps the last target open.
DB_Dll& gDBGrupo();

// The single entry. `Operacion`: 1 insert, 2 update, 3 delete. `Valor1` to `Valor6` are the
// values of the table's key columns (CamposClaveTabla order) as SQL literals, a text or date
// with its own quotes; empty when that column is not used. `Condicion` is an extra condition.
// The last two arguments have no effect. Reports failures to the operator and in AUX_ERR; the
// caller learns nothing.
void ActualizaGEmpresas(QString Tabla, qint32 Operacion, const QString& Valor1,
                        const QString& Valor2 = QString(), const QString& Valor3 = QString(),
                        const QString& Valor4 = QString(), const QString& Valor5 = QString(),
                        const QString& Valor6 = QString(), const QString& Condicion = QString(),
                        const QString& Reservado1 = QString(), bool Reservado2 = false);

// Whether the group settings (GRP_Deshabilitado, GRP_Tablas, GRP_CHECKS) send this table's
// changes to the group database.
bool TablaSeReplicaAlGrupo(const QString& Tabla);

// Connects gDBGrupo to a database whose name is also its login user and password. An empty
// argument takes its group setting (GRP_Server, GRP_Base, GRP_User), written back. gOpenFlag
// tells whether the connection opened.
void ConectaServidorGrupo(QString& Servidor, QString& Base, QString& Usuario);

// The columns of `Tabla` as the database of `Base` has them, without the excluded names (case
// ignored; an empty name excludes nothing), joined by ","; with `ConCorchetes` each in brackets.
// `TiposDatos` receives their type codes the same way. Empty when the table is not there.
QString VerificaCampos(const QString& Tabla, DB_Dll& Base, const QString& Excluido1, const QString& Excluido2,
                       const QString& Excluido3, const QString& Excluido4, bool ConCorchetes,
                       QString& TiposDatos, const QString& Excluido5 = QString());

// The key columns of a table of the suite's schema, in key order; the unused ones empty. A
// name no rule knows gives eight empty texts.
void CamposClaveTabla(const QString& Tabla, QString& Clave1, QString& Clave2, QString& Clave3,
                      QString& Clave4, QString& Clave5, QString& Clave6, QString& Clave7, QString& Clave8);
// The same as a list (at most eight names).
QStringList ClavesDeTabla(const QString& Tabla);
// The table name without the administration-database placeholder "@ADMIN_" (any case).
QString SinMarcaAdmin(const QString& Tabla);

} // namespace ModGruposEmp
