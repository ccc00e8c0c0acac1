/*
 * Fills and drives the forms' text boxes held in a MatrizTextos, an ordered map from index to
 * QLineEdit. ClsAsignarDatos copies the current record into each box by its DataField. ClsTabindex
 * numbers the boxes and chains their tab order. ClsLimitaTextos sets each box's maximum length and
 * date tag from its column in the database catalog. The key handlers pass each keystroke to the
 * mascara rules, which decide whether it is valid, whether the focus jumps and what the box's text
 * becomes.
 */
#include "dll_texto.h"

#include "caja.h"
#include "mascaratexto.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/currency.h"
#include "platform/db/connection.h"
#include "platform/db/dberrors.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/fieldtypes.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

// Created on the first call and never deleted, so it outlives every form.
Dll_Texto& gTexto() {
    static Dll_Texto* const instancia = new Dll_Texto;
    return *instancia;
}

using platform::Error;
namespace code = platform::db::code;

namespace {

bool igual(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A field value as the workstation shows it.
QString textoDe(const QVariant& v) { return platform::standardText(v); }

// "dd/mm/yyyy" of a date value or date text; anything else stays as it is.
QString fechaLarga(const QVariant& v, const QString& texto) {
    // A date value is taken as it is; only otherwise is the text parsed, and text that is not a
    // date stays unchanged.
    QDate d;
    if (v.typeId() == QMetaType::QDateTime)
        d = v.toDateTime().date();
    else if (v.typeId() == QMetaType::QDate)
        d = v.toDate();
    else if (const auto leida = platform::parseDateTime(texto))
        d = leida->date();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : texto;
}

void limitaCaja(QLineEdit* box, const platform::db::FieldInfo& columna) {
    using namespace platform::adtype;
    // Dates take 10 characters and the FECHA tag, and long wide text takes 50000. Other text takes
    // its defined size, capped at 50000. Anything else gets no limit, as does a defined size of 0.
    switch (columna.type) {
    case Date:
    case DBDate:
    case DBTime:
    case DBTimeStamp:
        caja::setMaxLength(box, 10);
        caja::setTag(box, QStringLiteral("FECHA"));
        break;
    case LongVarWChar:
        caja::setMaxLength(box, 50000);
        break;
    case Char:
    case WChar:
    case VarChar:
    case LongVarChar:
    case VarWChar:
        caja::setMaxLength(box, columna.definedSize > 50000 ? 50000 : columna.definedSize);
        break;
    default:
        caja::setMaxLength(box, 0);
        break;
    }
}

} // namespace

void Dll_Texto::ClsAsignarDatos(const MatrizTextos& Texto, platform::db::Recordset& LRCS) {
    // A set positioned at Bof leaves every box as it was.
    if (LRCS.Bof()) return;
    try {
        for (auto it = Texto.cbegin(); it != Texto.cend(); ++it) {
            QLineEdit* box = it.value();
            if (!box) continue;
            const QString campo = caja::DataField(box).trimmed();
            // A box with no DataField is not bound to the record.
            if (campo.isEmpty()) continue;
            QVariant valor;
            try {
                valor = LRCS.value(campo);
            } catch (const Error& e) {
                // A field the record lacks skips only that box; any other error ends the loop in
                // the outer handler.
                if (e.number() == code::ItemNotFound) continue;
                throw;
            }
            const QString texto = textoDe(Utiles().ValorCampo(valor)).trimmed();
            // Period fields show as dd/MM/yyyy, and the three amount fields go through FmtMoneda
            // with 2 decimals.
            if (igual(campo, "PeriodoDesde") || igual(campo, "PeriodoHasta"))
                box->setText(fechaLarga(valor, texto));
            else if (igual(campo, "Importe1") || igual(campo, "Importe2") || igual(campo, "Importe3"))
                box->setText(ModGlobal::FmtMoneda(texto, 2, true));
            else
                box->setText(texto);
        }
    } catch (const Error& e) {
        // No current record ends quietly and keeps the boxes already filled; any other error shows
        // the notice and stops the filling.
        if (e.number() == code::NoCurrentRecord) return;
        platform::msgBox(QStringLiteral("Error en AsignarDatos"),
                         platform::mb::OKOnly | platform::mb::Critical,
                         QStringLiteral("Aviso al programador"));
    }
}

void Dll_Texto::ClsTabindex(const MatrizTextos& Texto, std::optional<int> Desde, std::optional<int> Hasta,
                            int PrimerTab) {
    if (Texto.isEmpty()) return;
    // Both bounds are inclusive and default to the ends of the map. Example: keys 1, 3 and 5 with
    // Desde 2 and PrimerTab 10 give box 3 the number 10 and box 5 the number 11.
    const int desde = Desde.value_or(Texto.firstKey());
    const int hasta = Hasta.value_or(Texto.lastKey());
    int contador = PrimerTab;
    QLineEdit* anterior = nullptr;
    // Only the elements present take a number.
    for (auto it = Texto.lowerBound(desde); it != Texto.cend() && it.key() <= hasta; ++it) {
        QLineEdit* box = it.value();
        if (!box) continue;
        caja::setTabIndex(box, contador++);
        // The numbers are also the order Tab (and so Enter) moves through.
        if (anterior && anterior->window() == box->window()) QWidget::setTabOrder(anterior, box);
        anterior = box;
    }
}

void Dll_Texto::ClsLimitaTextos(const MatrizTextos& Texto, const QString& NombreTabla,
                                const QString& gCnnString) {
    try {
        QList<platform::db::FieldInfo> columnas;
        // The main connection already is a catalog of its database: no second login.
        Connection& principal = ModGlobal::gDB.gCnn();
        // The main connection is used only when its State is 1 and the string is its own or
        // gConnString. Any other string opens a separate connection for the lookup.
        if (principal.State() == 1 &&
            (gCnnString == principal.ConnectionString() || gCnnString == ModGlobal::gDB.gConnString)) {
            columnas = principal.columns(NombreTabla.trimmed());
        } else {
            Connection catalogo;
            catalogo.Open(gCnnString);
            columnas = catalogo.columns(NombreTabla.trimmed());
        }
        // Each column is matched against every box by trimmed field name, ignoring case; boxes
        // with no matching column keep their length.
        for (const auto& columna : std::as_const(columnas))
            for (QLineEdit* box : Texto)
                if (box &&
                    caja::DataField(box).trimmed().compare(columna.name.trimmed(), Qt::CaseInsensitive) == 0)
                    limitaCaja(box, columna);
    } catch (const Error& e) {
        // A not-found error ends without a notice; anything else shows its description.
        if (e.number() == code::ItemNotFound) return;
        platform::msgBox(QStringLiteral("Error en ClsLimitaTextos") + QLatin1Char('\n') + e.description(),
                         platform::mb::OKOnly | platform::mb::Critical, QStringLiteral("Aviso al operador"));
    }
}

bool Dll_Texto::ClsValidar(int KeyCode) const {
    return mascara::validar(KeyCode);
}

void Dll_Texto::ClsKeyDown(int KeyCode) {
    // salto picks the jump for the key: forward with Tab, backward with Shift+Backtab, or none.
    switch (mascara::salto(KeyCode)) {
    case mascara::Salto::Siguiente:
        EnviarTecla(Qt::Key_Tab, false);
        break;
    case mascara::Salto::Anterior:
        EnviarTecla(Qt::Key_Backtab, true);
        break;
    case mascara::Salto::Ninguno:
        break;
    }
}

void Dll_Texto::EnviarTecla(int tecla, bool shift) {
    // Posted, not sent: the focus moves after the calling handler has returned.
    QWidget* foco = QApplication::focusWidget();
    if (!foco) return;
    const Qt::KeyboardModifiers mod = shift ? Qt::ShiftModifier : Qt::NoModifier;
    // The event queue takes ownership of both posted events.
    QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyPress, tecla, mod));
    QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyRelease, tecla, mod));
}

void Dll_Texto::ClsDatosOk(QLineEdit* Textos, short& KeyAscii) {
    if (!Textos) return;
    EstadoCaja estado{Textos->text(), caja::Tag(Textos), caja::SelStart(Textos), caja::MaxLength(Textos)};
    // datosOk may change the key it returns and the copy in estado. The box's text and caret are
    // set from that copy only when it is marked as written.
    KeyAscii = mascara::datosOk(estado, KeyAscii, SimboloDec().at(0));
    if (!estado.escrita) return;
    Textos->setText(estado.Text);
    Textos->setCursorPosition(estado.SelStart);
}

QString Dll_Texto::SimboloDec() const {
    // Formats 10/3 in the regional style and takes the character after the first digit, so "3,333"
    // gives ",".
    return platform::formatNumber(10.0 / 3.0).mid(1, 1);
}

short Dll_Texto::ClsID(const QString& NombreField, const MatrizTextos& Texto, bool MostrarError) {
    // Returns the first box in key order whose field matches, ignoring case but not blanks; the
    // key is narrowed to short.
    for (auto it = Texto.cbegin(); it != Texto.cend(); ++it)
        if (it.value() && caja::DataField(it.value()).compare(NombreField, Qt::CaseInsensitive) == 0)
            return short(it.key());
    if (MostrarError)
        platform::msgBox(QStringLiteral("ERROR NO CODIFICADO, Campo Buscado: ") + NombreField,
                         platform::mb::OKOnly | platform::mb::Critical,
                         QStringLiteral("AVISO AL PROGRAMADOR"));
    // 0 also stands for not found.
    return 0;
}

void Dll_Texto::ClsEnfoque(QLineEdit* Textos, std::optional<bool> Sel) {
    // Any given Sel, true or false, goes on; only an absent Sel or a null box leaves the selection
    // as it is.
    if (!Sel || !Textos) return;
    // mascara decides how many leading characters to select; 0 selects nothing.
    const int largo = mascara::largoSeleccion(Textos->text());
    if (largo > 0) Textos->setSelection(0, largo);
}
