// The steps of an updatable recordset as ADO documents them, on both engines over one file: a
// deleted row stays current, unreadable, until a move, and the move goes to the row after it;
// leaving a row being edited or added, or adding another, saves it first (and a failed save fails
// the move, the row still in edit); a row added and never saved is dropped by Delete; a row of an
// outer join that read nothing on one side writes nothing there. After every step each table is
// read back whole with SQLite itself.
#include "dosmotores.h"

#include <functional>
#include <vector>

namespace {

using namespace platform::db;
using namespace dosmotores;

constexpr int kNoAdmite = 3251;
constexpr int kFilaNoHallada = -2147217864;
// A key written twice: the save's own error, which the SQLite ODBC driver gives as a general failure.
constexpr int kClaveRepetida = 1;
int claveRepetida(const Connection* c, const Connection* odbc) {
    return c == odbc ? code::GeneralFailure : code::IntegrityViolation;
}

struct Paso {
    const char* que;
    std::function<void(Recordset&)> hacer;
    int error;          // the number it fails with; 0 when it goes through
    const char* tablas; // the tables changed since the start, as the dump writes them; nullptr: none
    const char* actual; // the current row: its fields ("-" for Null) after "editando:" or
                        // "agregando:" while pending, "borrada", or "EOF"
};

struct Ciclo {
    const char* nombre;
    const char* consulta;
    std::vector<Paso> pasos;
};

void PrintTo(const Ciclo& c, std::ostream* os) {
    *os << c.nombre;
}

// The most common way to delete the rows read.
void borrarTodas(Recordset& rs) {
    while (!rs.Eof()) {
        rs.Delete();
        rs.MoveNext();
    }
}

const QVariant kNuevo = QStringLiteral("NEW");

class CicloDeVida : public UnArchivoDosMotores, public ::testing::WithParamInterface<Ciclo> {};

TEST_P(CicloDeVida, CadaPasoComoLoDocumentaAdo) {
    const Ciclo& ciclo = GetParam();
    for (Connection* c : {&embebido, &odbc}) {
        SCOPED_TRACE(c == &odbc ? "ODBC" : "embebido");
        archivo->exec(QString::fromUtf8(kDatos));
        const std::string inicial = archivo->tablas();
        Recordset rs;
        rs.Open(QString::fromUtf8(ciclo.consulta), c, cursor::Keyset, lock::Optimistic);
        for (const Paso& paso : ciclo.pasos) {
            SCOPED_TRACE(paso.que);
            const int esperado = paso.error == kClaveRepetida ? claveRepetida(c, &odbc) : paso.error;
            int error = 0;
            try {
                paso.hacer(rs);
            } catch (const platform::Error& e) {
                error = e.number();
                EXPECT_EQ(error, esperado) << e.description().toStdString();
            }
            EXPECT_EQ(error, esperado);
            EXPECT_EQ(archivo->tablas(), paso.tablas ? conCambios(inicial, paso.tablas) : inicial);
            EXPECT_EQ(actual(rs), paso.actual);
        }
        // Whatever is left pending is not written later by accident.
        if (rs.EditMode() != 0) rs.CancelUpdate();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pasos, CicloDeVida,
    ::testing::Values(
        // Delete: the row stays current, unreadable; the move goes to the one after it.
        Ciclo{"BorrarHastaElFin",
              "SELECT ID, NOTA FROM T ORDER BY ID",
              {{"el bucle Delete / MoveNext", borrarTodas, 0, "T=", "EOF"}}},
        Ciclo{"BorrarYSeguir",
              "SELECT ID, NOTA FROM T ORDER BY ID",
              {{"Delete", baja, 0, "T=2|nota2|nombre2", "borrada"},
               {"MoveNext", siguiente, 0, "T=2|nota2|nombre2", "2|nota2"},
               {"Delete", baja, 0, "T=", "borrada"},
               {"MoveNext", siguiente, 0, "T=", "EOF"}}},
        Ciclo{"CampoTrasBorrar",
              "SELECT ID, NOTA FROM T ORDER BY ID",
              {{"Delete", baja, 0, "T=2|nota2|nombre2", "borrada"},
               {"Fields(1) = NEW", poner(1, kNuevo), kBorrada, "T=2|nota2|nombre2", "borrada"},
               {"Update", grabar, 0, "T=2|nota2|nombre2", "borrada"},
               {"Delete otra vez", baja, kBorrada, "T=2|nota2|nombre2", "borrada"},
               {"MovePrevious", anterior, 0, "T=2|nota2|nombre2", "BOF"},
               {"MoveNext", siguiente, 0, "T=2|nota2|nombre2", "2|nota2"}}},
        Ciclo{"BorrarLaUltimaYVolver",
              "SELECT ID, NOTA FROM T ORDER BY ID",
              {{"MoveLast", ultima, 0, nullptr, "2|nota2"},
               {"Delete", baja, 0, "T=1|nota|nombre", "borrada"},
               {"MovePrevious", anterior, 0, "T=1|nota|nombre", "1|nota"},
               {"MoveLast", ultima, 0, "T=1|nota|nombre", "1|nota"}}},
        // A move saves the row being edited first.
        Ciclo{"SiguienteEditando",
              "SELECT ID, NOTA FROM T ORDER BY ID",
              {{"Fields(1) = NEW", poner(1, kNuevo), 0, nullptr, "editando:1|NEW"},
               {"MoveNext", siguiente, 0, "T=1|NEW|nombre;2|nota2|nombre2", "2|nota2"},
               {"MovePrevious", anterior, 0, "T=1|NEW|nombre;2|nota2|nombre2", "1|NEW"}}},
        Ciclo{"AnteriorEditando",
              "SELECT ID, NOTA FROM T ORDER BY ID",
              {{"MoveNext", siguiente, 0, nullptr, "2|nota2"},
               {"Fields(1) = NEW", poner(1, kNuevo), 0, nullptr, "editando:2|NEW"},
               {"MovePrevious", anterior, 0, "T=1|nota|nombre;2|NEW|nombre2", "1|nota"}}},
        Ciclo{"PrimeraYUltimaEditando",
              "SELECT ID, NOTA FROM T ORDER BY ID",
              {{"Fields(1) = NEW", poner(1, kNuevo), 0, nullptr, "editando:1|NEW"},
               {"MoveLast", ultima, 0, "T=1|NEW|nombre;2|nota2|nombre2", "2|nota2"},
               {"Fields(1) = NEW2", poner(1, QStringLiteral("NEW2")), 0, "T=1|NEW|nombre;2|nota2|nombre2",
                "editando:2|NEW2"},
               {"MoveFirst", primera, 0, "T=1|NEW|nombre;2|NEW2|nombre2", "1|NEW"}}},
        Ciclo{"UltimaEditandoSinClave",
              "SELECT ID, OTRO FROM NK",
              {{"Fields(1) = NEW", poner(1, kNuevo), 0, nullptr, "editando:1|NEW"},
               {"MoveLast", ultima, 0, "NK=1|NEW;5|-", "5|-"},
               {"Update", grabar, 0, "NK=1|NEW;5|-", "5|-"}}},
        // ... and the row being added.
        Ciclo{"PrimeraAgregando",
              "SELECT ID, NOTA FROM T ORDER BY ID",
              {{"AddNew", alta, 0, nullptr, "agregando:-|-"},
               {"ID = 3", poner(0, 3), 0, nullptr, "agregando:3|-"},
               {"NOTA = alta", poner(1, QStringLiteral("alta")), 0, nullptr, "agregando:3|alta"},
               {"MoveFirst", primera, 0, "T=1|nota|nombre;2|nota2|nombre2;3|alta|-", "1|nota"},
               {"Update", grabar, 0, "T=1|nota|nombre;2|nota2|nombre2;3|alta|-", "1|nota"},
               {"MoveLast", ultima, 0, "T=1|nota|nombre;2|nota2|nombre2;3|alta|-", "3|alta"}}},
        Ciclo{"SiguienteAgregando",
              "SELECT ID, NOTA FROM T ORDER BY ID",
              {{"AddNew", alta, 0, nullptr, "agregando:-|-"},
               {"NOTA = alta", poner(1, QStringLiteral("alta")), 0, nullptr, "agregando:-|alta"},
               {"MoveNext", siguiente, 0, "T=1|nota|nombre;2|nota2|nombre2;3|alta|-", "EOF"},
               {"MovePrevious", anterior, 0, "T=1|nota|nombre;2|nota2|nombre2;3|alta|-", "3|alta"}}},
        Ciclo{"AnteriorAgregandoSinClave",
              "SELECT A, B FROM NN",
              {{"AddNew", alta, 0, nullptr, "agregando:-|-"},
               {"A = 7", poner(0, 7), 0, nullptr, "agregando:7|-"},
               {"MovePrevious", anterior, 0, "NN=1|x;-|-;7|-", "-|-"}}},
        // AddNew saves the pending row first.
        Ciclo{"AltaAgregando",
              "SELECT ID, NOTA FROM T ORDER BY ID",
              {{"AddNew", alta, 0, nullptr, "agregando:-|-"},
               {"ID = 3", poner(0, 3), 0, nullptr, "agregando:3|-"},
               {"AddNew", alta, 0, "T=1|nota|nombre;2|nota2|nombre2;3|-|-", "agregando:-|-"},
               {"ID = 4", poner(0, 4), 0, "T=1|nota|nombre;2|nota2|nombre2;3|-|-", "agregando:4|-"},
               {"Update", grabar, 0, "T=1|nota|nombre;2|nota2|nombre2;3|-|-;4|-|-", "4|-"}}},
        Ciclo{"AltaEditando",
              "SELECT ID, NOTA FROM T ORDER BY ID",
              {{"Fields(1) = NEW", poner(1, kNuevo), 0, nullptr, "editando:1|NEW"},
               {"AddNew", alta, 0, "T=1|NEW|nombre;2|nota2|nombre2", "agregando:-|-"},
               {"ID = 3", poner(0, 3), 0, "T=1|NEW|nombre;2|nota2|nombre2", "agregando:3|-"},
               {"Update", grabar, 0, "T=1|NEW|nombre;2|nota2|nombre2;3|-|-", "3|-"}}},
        // A save that fails fails the move, and the row stays in edit until it is cancelled.
        Ciclo{"MovimientoCuyoGuardadoFalla",
              "SELECT ID, NOTA FROM T ORDER BY ID",
              {{"ID = 2", poner(0, 2), 0, nullptr, "editando:2|nota"},
               {"MoveNext", siguiente, kClaveRepetida, nullptr, "editando:2|nota"},
               {"MoveLast", ultima, kClaveRepetida, nullptr, "editando:2|nota"},
               {"AddNew", alta, kClaveRepetida, nullptr, "editando:2|nota"},
               {"CancelUpdate", cancelar, 0, nullptr, "1|nota"},
               {"MoveNext", siguiente, 0, nullptr, "2|nota2"}}},
        Ciclo{"AltaCuyoGuardadoFalla",
              "SELECT ID, NOTA FROM T ORDER BY ID",
              {{"AddNew", alta, 0, nullptr, "agregando:-|-"},
               {"ID = 1", poner(0, 1), 0, nullptr, "agregando:1|-"},
               {"MoveFirst", primera, kClaveRepetida, nullptr, "agregando:1|-"},
               {"CancelUpdate", cancelar, 0, nullptr, "1|nota"},
               {"MoveNext", siguiente, 0, nullptr, "2|nota2"}}},
        // Delete of a row added and never saved drops it; no stored row changes.
        Ciclo{"BajaDeUnaAltaSinGuardarSinClave",
              "SELECT A, B FROM NN",
              {{"AddNew", alta, 0, nullptr, "agregando:-|-"},
               {"Delete", baja, 0, nullptr, "borrada"},
               {"MoveNext", siguiente, 0, nullptr, "EOF"},
               {"MoveFirst", primera, 0, nullptr, "1|x"},
               {"MoveNext", siguiente, 0, nullptr, "-|-"}}},
        Ciclo{"BajaDeUnaAltaConDatos",
              "SELECT ID, NOTA FROM T ORDER BY ID",
              {{"AddNew", alta, 0, nullptr, "agregando:-|-"},
               {"ID = 3", poner(0, 3), 0, nullptr, "agregando:3|-"},
               {"Delete", baja, 0, nullptr, "borrada"},
               {"MoveFirst", primera, 0, nullptr, "1|nota"}}},
        // An outer join that found nothing on one side: that side's fields are refused.
        Ciclo{"JoinIzquierdoSinFilaSinClave",
              "SELECT T.ID, T.NOTA, NK.OTRO FROM T LEFT JOIN NK ON NK.ID = T.ID ORDER BY T.ID",
              {{"MoveNext", siguiente, 0, nullptr, "2|nota2|-"},
               {"OTRO = NEW", poner(2, kNuevo), kNoAdmite, nullptr, "2|nota2|-"},
               {"NOTA = NEW", poner(1, kNuevo), 0, nullptr, "editando:2|NEW|-"},
               {"Update", grabar, 0, "T=1|nota|nombre;2|NEW|nombre2", "2|NEW|-"}}},
        Ciclo{"JoinIzquierdoConFilaSinClave",
              "SELECT T.ID, T.NOTA, NK.OTRO FROM T LEFT JOIN NK ON NK.ID = T.ID ORDER BY T.ID",
              {{"OTRO = NEW", poner(2, kNuevo), 0, nullptr, "editando:1|nota|NEW"},
               {"Update", grabar, 0, "NK=1|NEW;5|-", "1|nota|NEW"}}},
        Ciclo{"BajaPorJoinIzquierdoSinFila",
              "SELECT NK.OTRO FROM T LEFT JOIN NK ON NK.ID = T.ID ORDER BY T.ID",
              {{"MoveNext", siguiente, 0, nullptr, "-"},
               {"Delete", baja, kNoAdmite, nullptr, "-"},
               {"MovePrevious", anterior, 0, nullptr, "n1"},
               {"Delete", baja, 0, "NK=5|-", "borrada"}}},
        Ciclo{"JoinIzquierdoSinFilaConClave",
              "SELECT T.ID, T.NOTA, U.ID AS UID, U.OTRO FROM T LEFT JOIN U ON U.ID = T.ID ORDER BY T.ID",
              {{"MoveNext", siguiente, 0, nullptr, "2|nota2|-|-"},
               {"OTRO = NEW", poner(3, kNuevo), kNoAdmite, nullptr, "2|nota2|-|-"},
               {"MovePrevious", anterior, 0, nullptr, "1|nota|1|otro"},
               {"OTRO = NEW", poner(3, kNuevo), 0, nullptr, "editando:1|nota|1|NEW"},
               {"Update", grabar, 0, "U=1|NEW", "1|nota|1|NEW"}}},
        Ciclo{"JoinDerechoSinFilaALaIzquierda",
              "SELECT T.ID, T.NOTA, NK.ID AS NID FROM T RIGHT JOIN NK ON NK.ID = T.ID ORDER BY NK.ID",
              {{"MoveNext", siguiente, 0, nullptr, "-|-|5"},
               {"NOTA = NEW", poner(1, kNuevo), kNoAdmite, nullptr, "-|-|5"}}}),
    [](const ::testing::TestParamInfo<Ciclo>& i) { return std::string(i.param.nombre); });

// The implicit save meets a row changed by someone else since it was read: the move fails with
// the save's error, nothing is written over, and the row stays in edit.
TEST_F(UnArchivoDosMotores, UnMovimientoQueNoPuedeGuardarNoPisaLoQueOtroCambio) {
    for (Connection* c : {&embebido, &odbc}) {
        SCOPED_TRACE(c == &odbc ? "ODBC" : "embebido");
        archivo->exec(QString::fromUtf8(kDatos));
        Recordset rs;
        rs.Open(QStringLiteral("SELECT ID, NOTA FROM T ORDER BY ID"), c, cursor::Keyset, lock::Optimistic);
        rs.Fields(1).setValue(kNuevo);
        archivo->exec(QStringLiteral("UPDATE T SET NOTA = 'otro' WHERE ID = 1"));
        const std::string antes = archivo->tablas();
        for (const auto& mover : {siguiente, ultima, alta}) {
            try {
                mover(rs);
                ADD_FAILURE() << "moved: " << archivo->tablas();
            } catch (const platform::Error& e) {
                EXPECT_EQ(e.number(), kFilaNoHallada);
            }
            EXPECT_EQ(rs.EditMode(), 1);
            EXPECT_EQ(rs.AbsolutePosition(), 1);
        }
        EXPECT_EQ(archivo->tablas(), antes);
        rs.CancelUpdate();
        rs.MoveNext();
        EXPECT_EQ(actual(rs), "2|nota2");
    }
}

// A list read as it is reached keeps the same steps: the loop deletes every row, those read at
// the opening and those read on the way, and a move off an edited row saves it first.
TEST_F(UnArchivoDosMotores, UnaListaLeidaPorPartesSigueLosMismosPasos) {
    for (Connection* c : {&embebido, &odbc}) {
        SCOPED_TRACE(c == &odbc ? "ODBC" : "embebido");
        archivo->exec(QString::fromUtf8(kDatos));
        archivo->exec(QStringLiteral("INSERT INTO T VALUES (3, 'nota3', 'nombre3')"));
        const std::string inicial = archivo->tablas();
        Recordset editar;
        editar.setFetchSize(1);
        editar.Open(QStringLiteral("SELECT ID, NOTA FROM T ORDER BY ID"), c, cursor::Keyset, lock::Optimistic);
        editar.MoveNext();
        editar.Fields(1).setValue(kNuevo);
        editar.MoveNext();
        EXPECT_EQ(actual(editar), "3|nota3");
        EXPECT_EQ(archivo->tablas(), conCambios(inicial, "T=1|nota|nombre;2|NEW|nombre2;3|nota3|nombre3"));
        editar.Close();

        Recordset borrar;
        borrar.setFetchSize(1);
        borrar.Open(QStringLiteral("SELECT ID, NOTA FROM T ORDER BY ID"), c, cursor::Keyset, lock::Optimistic);
        borrarTodas(borrar);
        EXPECT_EQ(archivo->tablas(), conCambios(inicial, "T="));
        EXPECT_EQ(borrar.RecordCount(), 0);
    }
}

} // namespace
