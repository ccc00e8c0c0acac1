#pragma once

// What the files of the replication share: the change and its targets (modgruposemp_cambio.cpp),
// the target's connection and what is sent on it (modgruposemp_destino.cpp), the copy to one
// target (modgruposemp_copia.cpp); the entry routine and the terminals are in modgruposemp.cpp.

#include "modgruposemp.h"

#include "platform/db/dberrors.h"
#include "platform/db/recordset.h"
#include "platform/operator.h"
#include "platform/pasos.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

namespace ModGruposEmp::interno {

using platform::db::ErrorItem;
using platform::db::FieldInfo;
using platform::db::Recordset;
namespace code = platform::db::code;
namespace mb = platform::mb;

inline const QString kRutina = QStringLiteral("ActualizaGEmpresas");
inline const QString kCerrado =
    QStringLiteral("No se permite realizar esta operación si el objeto está cerrado.");

// The replication's error routine: Retry runs a step again, Ignore goes on with the next step,
// any other answer leaves the whole replication (PasoAbandonado).
const platform::Pasos& pasosReplicacion();
template <typename F> void paso(F&& f) {
    pasosReplicacion()(std::forward<F>(f));
}

inline bool es(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// ---- names and literals

QString sinCorchetes(const QString& nombre);
// A table or column name as it enters a statement: bare when it is a plain name, else in
// brackets, so a name read from a schema can never change the statement.
QString nombreSql(const QString& nombre);
// The literal of a source value by the type of its column (a date as DB_Dll::dateLiteral).
QString literal(const QVariant& valor, int tipo);

// ---- rows read into memory

// The rows of a query, kept in their recordset: they are compared where they are, and a value
// is converted only when it is written or its text is needed.
struct Filas {
    Recordset rs;
    int cantidad = 0;

    const QList<FieldInfo>& campos() const { return rs.fieldInfos(); }
    int indice(const QString& nombre) const { return rs.indexOf(nombre); }
    QVariant valor(int fila, int col) { return rs.valueAt(fila, col); }
    // As the engine gave it, without a copy.
    const QVariant& guardado(int fila, int col) const { return rs.storedAt(fila, col); }
};

// Reads a query on `db`; an opening that failed has been told, and the replication leaves.
Filas leer(DB_Dll& db, const QString& sql);
// Value `col` of row `fila` as it is bound: the value its literal would write, in its own type.
QVariant ligado(Filas& filas, int fila, int col);
bool tieneCampo(const QList<FieldInfo>& campos, const QString& nombre);
// The columns of a table in a database, as its schema lists them.
QList<FieldInfo> columnasEsquema(DB_Dll& base, const QString& tabla);

// ---- the change and its targets

struct Cambio {
    QString tabla; // without the placeholder
    qint32 operacion = 0;
    QStringList claves;  // the six key columns paired with the values
    QStringList valores; // Valor1 to Valor6
    QString condicion;   // appended after the table name in every statement
    bool validado = false;
};

struct Destino {
    QString servidor;
    QString base;
    QString usuario;
    QString permitidas; // insert, update, delete: "1" permits

    bool permite(int n) const { return permitidas.size() > n && permitidas.at(n) == QLatin1Char('1'); }
};

QString condicionDe(const QString& Condicion, const QStringList& claves, const QStringList& valores);
// A change that cannot be copied safely is refused before any target is touched.
void validar(Cambio& c);

// ---- the target's connection and what is sent on it

ErrorItem primerError(DB_Dll& db, const QString& base);
ErrorItem errorPropio(int nativo, const QString& descripcion);
// A target that could not be opened: the change it did not get is kept in AUX_ERR.
void registrarSinConexion(const Cambio& c, const QString& servidor, const ErrorItem& e);
// A statement the target refused: told to the operator, and an update or delete also logged in
// AUX_ERR (a refused insert is only told).
void informarFallo(const QString& sentencia, const ErrorItem& e, bool alta);

// A target column that the update compares, with the source column of the same name.
struct Par {
    int destino;
    int origen;
};

// One statement of a copy. Alone it is sent with its values written in; several go in one
// transaction, each with its values bound to the markers of `texto` (one text for the rows that
// change the same columns, prepared once), and the one that fails is named with its values
// written in.
struct Sentencia {
    QString texto; // given whole, or with "?" markers
    QVariantList valores;
    int fila = -1;      // the source row it writes; -1 for a statement given whole
    QList<Par> cambios; // an update's changed columns; none for an insert
};

// A statement with its values written in.
using Escrita = std::function<QString(const Sentencia&)>;

Sentencia soloTexto(const QString& sql);
// Sends the statements of one target as a whole (see modgruposemp_destino.cpp).
void enviar(const QList<Sentencia>& sentencias, bool soloAltas, const Escrita& escrita = {});

// ---- the copy

// The copy of the change to one target.
void copiar(const Cambio& c, Destino d);

} // namespace ModGruposEmp::interno
