/*
 * Checks how CrearMascaraConsultas writes the query-definition file at the path held in
 * ModGlobal::gConsultas().gRutaMascaraConsultas. On a first start it writes eleven fixed-width
 * records. After an existing file's last whole record it appends them. When the path cannot be
 * written or the disk is full it throws platform::Error. The fixture points that path into the
 * sandbox before each test, so a test starts without the file unless it writes one first.
 */
#include "shell/mascaras.h"

#include "lookup/lib_clscons3.h"

#include "platform/error.h"

#include "support/discochico.h"
#include "support/sandbox.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Record width: title 100 + table 100 + fields 500 + a blank 500 + CRLF 2 = 1202 bytes, the
// offsets the first test checks field by field.
constexpr int kLargo = 1202;

class MascaraConsultas : public testsupport::Sandbox {
protected:
    void SetUp() override {
        Sandbox::SetUp();
        ruta_ = path(QStringLiteral("consultas.qxt"));
        ModGlobal::gConsultas().gRutaMascaraConsultas = ruta_;
    }
    // Pads texto with spaces to ancho bytes, the shape of one fixed field; "ARTICULOS" at width
    // 100 gives 9 letters and 91 spaces.
    QByteArray campo(const char* texto, int ancho) {
        QByteArray b(texto);
        return b + QByteArray(ancho - b.size(), ' ');
    }
    QString ruta_;
};

TEST_F(MascaraConsultas, FirstStartWritesElevenFixedRecords) {
    ModGlobal::CrearMascaraConsultas();
    const QByteArray file = testsupport::readBytes(ruta_);
    // Eleven records of 1202 bytes each: 11 * 1202 = 13222.
    ASSERT_EQ(file.size(), 13222);

    const struct {
        const char *titulo, *tabla, *campos;
    } esperados[] = {
        {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
        {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
        {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
        {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
        {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
        {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
        {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
        {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
        {"TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|"},
        {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
        {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
    };
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i + 1);
        // Records are cut by offset alone, so a wrong width shifts every later record and fails
        // them all.
        const QByteArray reg = file.mid(i * kLargo, kLargo);
        EXPECT_EQ(reg.mid(0, 100), campo(esperados[i].titulo, 100));
        EXPECT_EQ(reg.mid(100, 100), campo(esperados[i].tabla, 100));
        EXPECT_EQ(reg.mid(200, 500), campo(esperados[i].campos, 500));
        EXPECT_EQ(reg.mid(700, 500), QByteArray(500, ' '));
        EXPECT_EQ(reg.mid(1200, 2), QByteArray("\r\n"));
    }
}

TEST_F(MascaraConsultas, AppendsAfterTheLastWholeRecord) {
    // Three records of another writer stay; a shorter piece after the last whole record is
    // written over.
    struct Caso {
        int bytesPrevios;
        int registrosPrevios;
    };
    // With 1302 bytes (one record plus 100) only one whole record counts, so the eleven new
    // records start at 1202 and the file ends at 12 * 1202 = 14424 bytes.
    for (const Caso c : {Caso{3 * kLargo, 3}, Caso{kLargo + 100, 1}}) {
        SCOPED_TRACE(c.bytesPrevios);
        const QByteArray previo(c.bytesPrevios, 'x');
        testsupport::writeBytes(ruta_, previo);
        ModGlobal::CrearMascaraConsultas();
        const QByteArray file = testsupport::readBytes(ruta_);
        ASSERT_EQ(file.size(), (c.registrosPrevios + 11) * kLargo);
        const int inicio = c.registrosPrevios * kLargo;
        EXPECT_EQ(file.left(inicio), previo.left(inicio));
        EXPECT_EQ(file.mid(inicio, 100), campo("ARTICULOS", 100));
    }
}

TEST_F(MascaraConsultas, AFileThatCannotBeWrittenIsAnError) {
    // A folder that does not exist makes the file fail to open before anything is written.
    ModGlobal::gConsultas().gRutaMascaraConsultas = path(QStringLiteral("no/existe/consultas.qxt"));
    try {
        ModGlobal::CrearMascaraConsultas();
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::err::PathFileAccess);
    }
}

TEST_F(MascaraConsultas, OnAFullDiskNoHalfFileIsLeftToBeTrusted) {
    testsupport::DiscoChico disco(path(QStringLiteral("disco")));
    SALTAR_SIN_DISCO_CHICO(disco);
    const QString ruta = disco.ruta() + QStringLiteral("/consultas.qxt");
    ModGlobal::gConsultas().gRutaMascaraConsultas = ruta;
    disco.llenar();
    try {
        ModGlobal::CrearMascaraConsultas();
        ADD_FAILURE() << "the definitions were taken as written on a full disk";
    } catch (const platform::Error& e) {
        // The error's text must name the file's path.
        EXPECT_TRUE(e.description().contains(ruta)) << e.what();
    }
    // Nothing there: the next start writes the file again instead of trusting a piece of it.
    EXPECT_FALSE(QFile::exists(ruta));
}

} // namespace
