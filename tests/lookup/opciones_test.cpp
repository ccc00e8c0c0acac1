/*
 * Drives the list dialogs of Lib_ClsCons3 (check options, menus, lines of a file) with a scripted
 * operator that answers each SolicitudConsulta modal in place of a person. Each test first
 * registers an answer with responde and then calls the service. The handler copies the dialog's
 * settings into visto_ and writes the chosen result back into the dialog, so a test can check both
 * what was shown and what the service returned. AnchoPantalla is a static shared by every dialog,
 * so tests that change it rely on TearDown to put it back.
 */
#include "lookup/dialogos.h"
#include "lookup/lib_clscons3.h"

#include "support/sandbox.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

class ListasDeOpciones : public testsupport::Sandbox {
protected:
    // AnchoPantalla is static and outlives a test; restoring it here keeps a screen width set by
    // one test from leaking into the next.
    void TearDown() override {
        SolicitudConsulta::AnchoPantalla = 15360;
        Sandbox::TearDown();
    }
    // Plays the operator on the next list: records what was shown and answers with `elige`.
    void responde(std::function<void(SolicitudConsulta&)> elige) {
        // The handler copies the fields before calling elige, so visto_ holds what the dialog had
        // when it was shown, not what the answer wrote into it.
        op_.onModal(QStringLiteral("SolicitudConsulta"), [this, elige](QObject* form) {
            auto* d = qobject_cast<SolicitudConsulta*>(form);
            visto_.Titulo = d->Titulo;
            visto_.Filas = d->Filas;
            visto_.Ancho = d->Ancho;
            visto_.CheckBoxes = d->CheckBoxes;
            visto_.CampoDevuelto = d->CampoDevuelto;
            visto_.OrdenarPorLwv = d->OrdenarPorLwv;
            visto_.sql = d->sql;
            elige(*d);
            return 1;
        });
    }
    // With marcadas set only checked rows count: rows Rojo (checked), Verde and zul give {Rojo}.
    static QStringList textos(const QList<FilaConsulta>& filas, bool marcadas = false) {
        QStringList out;
        for (const FilaConsulta& f : filas)
            if (!marcadas || f.Marcada) out << f.Texto;
        return out;
    }

    testsupport::ScriptedOperator op_;
    Lib_ClsCons3 s_;
    SolicitudConsulta visto_;
};

TEST_F(ListasDeOpciones, CheckOptionsTakeTheirMarkFromTheFirstCharacter) {
    // A leading 1 checks the option and a leading 0 leaves it clear, and the first character is
    // dropped either way, so Azul, which has neither, shows as zul, unchecked.
    const QVariantList opciones{QStringLiteral("1Rojo"), QStringLiteral("0Verde"), QStringLiteral("Azul")};
    // The options one by one or as one array give the same list.
    for (const QVariantList& opc : {opciones, QVariantList{QVariant(opciones)}}) {
        responde([](SolicitudConsulta& d) { d.Valores = QVariantList{QStringLiteral("Rojo")}; });
        // Cleared so that each pass checks only the values this call writes back.
        s_.Valores.clear();
        s_.CheckOpciones(QStringLiteral("Colores"), QVariant(), opc);
        EXPECT_EQ(textos(visto_.Filas),
                  (QStringList{QStringLiteral("Rojo"), QStringLiteral("Verde"), QStringLiteral("zul")}));
        EXPECT_EQ(textos(visto_.Filas, true), QStringList{QStringLiteral("Rojo")});
        EXPECT_EQ(visto_.Titulo, QStringLiteral("Colores"));
        EXPECT_EQ(visto_.CampoDevuelto, QStringLiteral("Colores"));
        EXPECT_TRUE(visto_.CheckBoxes);
        EXPECT_TRUE(visto_.OrdenarPorLwv);
        EXPECT_TRUE(visto_.sql.isEmpty());
        EXPECT_EQ(s_.Valores, QVariantList{QStringLiteral("Rojo")});
    }
}

// With a 30-character longest text the list asks for a width of 3600: a 15360 screen leaves it at
// 3600, a 3000 screen cuts it to 3000, and a 3600 screen fits it exactly.
TEST_F(ListasDeOpciones, MenuWidthFollowsTheLongestTextUpToTheScreen) {
    const QVariantList opc{QString(30, QLatin1Char('x')), QStringLiteral("corta")};
    for (const auto& [pantalla, ancho] :
         {std::pair{15360, 3600}, std::pair{3000, 3000}, std::pair{3600, 3600}}) {
        SolicitudConsulta::AnchoPantalla = pantalla;
        responde([](SolicitudConsulta& d) { d.ValorDevuelto = QStringLiteral("corta"); });
        EXPECT_EQ(s_.MenuOpciones(QStringLiteral("0123456789"), opc), QStringLiteral("corta"));
        EXPECT_EQ(visto_.Ancho, ancho);
        EXPECT_FALSE(visto_.CheckBoxes);
        EXPECT_EQ(textos(visto_.Filas).size(), 2);
    }
}

TEST_F(ListasDeOpciones, MenuCancelledAndSingleOption) {
    s_.Valores = QVariantList{1};
    // An empty ValorDevuelto is how the operator cancels, and the menu then returns an empty
    // string.
    responde([](SolicitudConsulta& d) { d.ValorDevuelto = QString(); });
    EXPECT_EQ(s_.MenuOpciones(QStringLiteral("T"), {QStringLiteral("única")}), QString());
    // One option is listed like any other.
    EXPECT_EQ(textos(visto_.Filas), QStringList{QStringLiteral("única")});
    // A menu leaves the service's values alone.
    EXPECT_EQ(s_.Valores, QVariantList{1});
}

TEST_F(ListasDeOpciones, LinesOfAFile) {
    // The lines end in CR LF and the byte \xF1 comes back as ñ, so the file is read one byte per
    // character and the line ends are removed from each row.
    testsupport::writeBytes(path(QStringLiteral("l.txt")), QByteArray("uno\r\nA\xF1o dos\r\ntres\r\n"));
    // Picks the second row, so the call returns that row's text.
    responde([](SolicitudConsulta& d) { d.ValorDevuelto = d.Filas.value(1).Texto; });
    EXPECT_EQ(s_.ConsultaDesdeArchivo(QStringLiteral("Archivo"), path(QStringLiteral("l.txt"))),
              QStringLiteral("Año dos"));
    EXPECT_EQ(textos(visto_.Filas),
              (QStringList{QStringLiteral("uno"), QStringLiteral("Año dos"), QStringLiteral("tres")}));

    // Without a final line end the last line still counts.
    testsupport::writeBytes(path(QStringLiteral("m.txt")), QByteArray("a\nb"));
    responde([](SolicitudConsulta& d) { d.ValorDevuelto = QString(); });
    EXPECT_EQ(s_.ConsultaDesdeArchivo(QStringLiteral("Archivo"), path(QStringLiteral("m.txt"))), QString());
    EXPECT_EQ(textos(visto_.Filas), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(ListasDeOpciones, MissingFileIsReportedAndNothingShown) {
    const QString ruta = path(QStringLiteral("no.txt"));
    // The message box is answered with OK; the call then returns an empty string and opens no
    // list.
    op_.expectMsgBox(QStringLiteral("No existe el archivo ") + ruta +
                         QStringLiteral(" que desea consultar consulta "),
                     platform::answer::OK);
    EXPECT_EQ(s_.ConsultaDesdeArchivo(QStringLiteral("Archivo"), ruta), QString());
    EXPECT_TRUE(op_.modalsShown.isEmpty());
}

} // namespace
