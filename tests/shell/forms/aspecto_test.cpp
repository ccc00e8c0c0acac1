// The form look: skin chosen per user and database from the INI file, icon, window set-up
// and toolbar style.
#include "shell/forms/aspectoformulario.h"
#include "shell/forms/skinframework.h"
#include "shell/forms/utilvex.h"

#include "support/sandbox.h"
#include "support/scriptedoperator.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/infosistema.h"
#include "shell/modglobal.h"

#include <QDir>
#include <QFrame>
#include <QImage>
#include <QSignalSpy>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

// The main window's class, which gets the icon and nothing more.
class FRMMDI : public QWidget {
    Q_OBJECT
};

namespace {

using testsupport::writeBytes;

// The INI text is read as a number. Leading blanks and trailing letters are dropped (" 2x" is 2),
// and "2.6" rounds to 3. Unreadable or unknown values ("abc", "99999") fall back to the Office2007
// skin, like 7.
TEST(EstiloSkin, ElNumeroDelIniEligeElSkin) {
    struct Caso {
        const char* ini;
        const char* archivo;
        const char* opciones;
    };
    const Caso casos[] = {
        {"1", "Styles/Vista.cjstyles", ""},          {"2", "Styles/WinXP.Luna.cjstyles", ""},
        {"3", "Styles/WinXP.Royale.cjstyles", ""},   {"4", "Styles/iTunes", "Normalitunes.ini"},
        {"7", "Styles/Office2007.cjstyles", ""},     {"abc", "Styles/Office2007.cjstyles", ""},
        {" 2x", "Styles/WinXP.Luna.cjstyles", ""},   {"2.6", "Styles/WinXP.Royale.cjstyles", ""},
        {"99999", "Styles/Office2007.cjstyles", ""},
    };
    for (const Caso& c : casos) {
        const auto skin = ModGlobal::SkinDeEstilo(ModGlobal::EstiloSkin(QLatin1String(c.ini)));
        EXPECT_EQ(skin.archivo, QLatin1String(c.archivo)) << c.ini;
        EXPECT_EQ(skin.opciones, QLatin1String(c.opciones)) << c.ini;
    }
}

// gDBName and gEstiloBarras are process-wide, so the tests that change them put them back
// afterwards.
class Aspecto : public testsupport::Sandbox {
protected:
    void SetUp() override {
        Sandbox::SetUp();
        baseAnterior_ = ModGlobal::gDB.gDBName;
        estiloAnterior_ = ModGlobal::gEstiloBarras;
    }
    void TearDown() override {
        ModGlobal::gDB.gDBName = baseAnterior_;
        ModGlobal::gEstiloBarras = estiloAnterior_;
        Sandbox::TearDown();
    }
    // The INI section names begin with the user name in upper case.
    static QString usuario() { return InfoSistema().NombreUsuario().toUpper(); }

private:
    QString baseAnterior_;
    double estiloAnterior_ = 0;
};

TEST_F(Aspecto, ElSkinSeEligePorUsuarioYBaseDeDatos) {
    const QString u = usuario();
    // The sections are written in upper case while gDBName is set in lower case below, so the
    // look-up does not depend on case.
    writeBytes(path(QStringLiteral("ZT740KB.INI")),
               (QStringLiteral("[%1_EMPRESAStyles]\r\nStyles=2\r\n[%1_OTRAStyles]\r\nStyles=1\r\n").arg(u))
                   .toUtf8());
    QDir(home()).mkpath(QStringLiteral("Styles/iTunes"));
    const QByteArray luna = "QWidget { background: #123456; }";
    writeBytes(path(QStringLiteral("Styles/WinXP.Luna.cjstyles")), luna);
    writeBytes(path(QStringLiteral("Styles/iTunes/Normalitunes.ini")), "[Colores]\r\nWindow=#102030\r\n");

    struct Caso {
        const char* base;
        const char* skin;
        const char* opciones;
    };
    // "sinentrada" has no section at all, and it gets the iTunes skin, the same as number 4.
    const Caso casos[] = {{"empresa", "Styles/WinXP.Luna.cjstyles", ""},
                          {"otra", "Styles/Vista.cjstyles", ""}, // no such file: no error, no look
                          {"sinentrada", "Styles/iTunes", "Normalitunes.ini"}};
    for (const Caso& c : casos) {
        QWidget form;
        // AplicarSkin finds the skin control by this object name.
        auto* skin = new SkinFramework(&form);
        skin->setObjectName(QStringLiteral("SkinFramework1"));
        ModGlobal::gDB.gDBName = QLatin1String(c.base);
        ModGlobal::AplicarSkin(&form);
        // The skin file is asked for under the home folder, whether it exists or not.
        EXPECT_EQ(skin->skinPedido(), home() + QLatin1Char('/') + QLatin1String(c.skin)) << c.base;
        EXPECT_EQ(skin->opcionPedida(), QLatin1String(c.opciones)) << c.base;
        // The lowest options bit is set in every case.
        EXPECT_EQ(skin->ApplyOptions() & 1, 1) << c.base;
        const QLatin1String base(c.base);
        if (base == QLatin1String("empresa")) {
            EXPECT_EQ(form.styleSheet(), QString::fromUtf8(luna));
        } else if (base == QLatin1String("otra")) {
            EXPECT_FALSE(skin->cargado());
        } else {
            // The iTunes options file gives the window colour to the form's palette.
            EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
        }
    }

    // A form without the skin control stays as it is.
    QWidget sinSkin;
    // With no child named SkinFramework1 nothing is applied.
    ModGlobal::AplicarSkin(&sinSkin);
    EXPECT_TRUE(sinSkin.styleSheet().isEmpty());
}

TEST_F(Aspecto, PreparaFormularioDaIconoVentanaYEstiloDeBarras) {
    testsupport::ScriptedOperator op;
    ModGlobal::gEstiloBarras = 0;

    // The icon file of the current folder.
    QImage imagen(16, 16, QImage::Format_ARGB32);
    imagen.fill(Qt::red);
    // The image is saved as PNG data under the .ico name, in the temp folder. That folder becomes
    // the current one, because the icon is looked for there. The old folder is restored at the
    // end.
    ASSERT_TRUE(imagen.save(temp() + QStringLiteral("/corvane.ico"), "PNG"));
    const QString carpetaAnterior = QDir::currentPath();
    QDir::setCurrent(temp());

    QWidget form;
    auto* barra = new Utilvex(&form);
    barra->setObjectName(QStringLiteral("Utilvex1"));
    auto* marco = new QFrame(&form);
    auto* barraRep = new Utilvex(marco);
    barraRep->setObjectName(QStringLiteral("TBarRep1"));
    ModGlobal::PreparaFormulario(&form);
    EXPECT_EQ(barra->StyleBar(), 0);
    // Style 0 also reaches TBarRep1, even though it sits inside a frame rather than directly on
    // the form.
    EXPECT_EQ(barraRep->StyleBar(), 0);
    EXPECT_FALSE(barra->boton(QStringLiteral("GRABAR"))->autoRaise());
    // Each form that is fully prepared adds one to the operator's count.
    EXPECT_EQ(op.prepared, 1);
    EXPECT_FALSE(form.windowIcon().isNull());

    // A form designed with its icon keeps it.
    QWidget conIcono;
    QPixmap propio(8, 8);
    propio.fill(Qt::blue);
    conIcono.setWindowIcon(QIcon(propio));
    // Comparing cache keys shows that the icon designed into the form was not replaced.
    const qint64 clave = conIcono.windowIcon().cacheKey();
    ModGlobal::PreparaFormulario(&conIcono);
    EXPECT_EQ(conIcono.windowIcon().cacheKey(), clave);
    EXPECT_EQ(op.prepared, 2);

    // The main window gets the icon and nothing else.
    FRMMDI mdi;
    auto* barraMdi = new Utilvex(&mdi);
    barraMdi->setObjectName(QStringLiteral("Utilvex1"));
    ModGlobal::PreparaFormulario(&mdi);
    EXPECT_TRUE(mdi.testAttribute(Qt::WA_SetWindowIcon));
    // The main window's bar keeps style 1, and the prepared count stays at 2, so only the icon was
    // given.
    EXPECT_EQ(barraMdi->StyleBar(), 1);
    EXPECT_EQ(op.prepared, 2);

    QDir::setCurrent(carpetaAnterior);
}

TEST(Utilvex, UnEventoPorBotonEInterruptoresPorIdentificador) {
    Utilvex barra;
    QSignalSpy clicks(&barra, &Utilvex::ClickBoton);
    barra.boton(QStringLiteral("grabar"))->click();
    ASSERT_EQ(clicks.size(), 1);
    // The signal carries the button's key in upper case, even when it was looked up in lower case.
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("GRABAR"));

    const quint32 siete[] = {0x68030010, 0x6803000C, 0x68030011, 0x6803000F,
                             0x6803000D, 0x6803000E, 0x6803000B};
    // Once these seven identifiers are switched off, CERRAR is the only key still enabled.
    // Switching 0x6803000E back on enables CONSULTAR.
    for (const quint32 id : siete)
        barra.setInterruptor(id, false);
    for (const QString& clave : Utilvex::Claves())
        EXPECT_EQ(barra.Boton(clave), clave == QStringLiteral("CERRAR")) << clave.toStdString();
    barra.setInterruptor(0x6803000E, true);
    EXPECT_TRUE(barra.Boton(QStringLiteral("CONSULTAR")));
}

} // namespace

#include "aspecto_test.moc"
