// The lookup list dialog: the search boxes, sorting and the keys of the list.
#include "lookup/forms/lib_frmcons3.h"
#include "lookup/forms/lib_frmcons3_comun.h"

#include "lookup/forms/modelolista.h"
#include "lookup/sqlconsulta.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/clock.h"
#include "platform/operator.h"
#include "platform/utiles.h"
#include "platform/widgets/vbkeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QTableView>

using namespace frmcons3;

namespace {

constexpr int kTeclaF5 = 116;
constexpr int kTeclaF12 = 123;

} // namespace

// ---- search

int Lib_FrmCons3::Busqueda(long Clave, const QString& QueValor) {
    // Returns the 1-based row of the first match, or 0. The long key is narrowed to int.
    return lista_.busqueda(int(Clave), QueValor);
}

int Lib_FrmCons3::IndiceColumna(const QString& Columna) const {
    return lista_.indiceColumna(Columna);
}

void Lib_FrmCons3::CmbSearch_GotFocus(int Index) {
    // Remembered so that keys typed on the list go into the box that last had focus.
    IndiceComboActivo = Index;
    CmbSearch[Index]->setStyleSheet(
        QStringLiteral("QComboBox { background-color: %1; }").arg(colorEstilo(0x00FFFF00)));
}

void Lib_FrmCons3::CmbSearch_LostFocus(int Index) {
    CmbSearch[Index]->setStyleSheet(
        QStringLiteral("QComboBox { background-color: %1; }").arg(colorEstilo(0x00FFFFFF)));
}

void Lib_FrmCons3::CmbSearch_Change(int Index) {
    ignorarErrores([&] {
        // Each edit searches from the top. When nothing matches (0), the selection stays where it
        // was.
        const int r = Busqueda(Index, CmbSearch[Index]->currentText().trimmed());
        if (r != 0) seleccionar(r);
    });
}

void Lib_FrmCons3::CmbSearch_KeyDown(int Index, int& KeyCode, int) {
    switch (KeyCode) {
    case kTeclaF5:
        // A zeroed code marks the key as used, and eventFilter then ends the event.
        KeyCode = 0;
        ignorarErrores([&] {
            QComboBox* caja = CmbSearch[Index];
            // The box's text becomes a filter on its DataField column. The three parts replace
            // ColaSql, sql and SqlBase together, so the next F5 builds on the filtered statement,
            // and the box is emptied before the reload.
            const SqlConsulta::Filtro f = SqlConsulta::agregarFiltro(
                sql, caja->property("DataField").toString(), caja->currentText(), CfgUsaConsultaLIKE);
            ColaSql = f.colaSql;
            sql = f.sql;
            SqlBase = f.sqlBase;
            caja->setEditText(QString());
            recargar();
        });
        break;
    case 33:
    case 34:
    case 38:
    case 40:
        // These four codes only move the focus to the list.
        KeyCode = 0;
        ListView1->setFocus();
        break;
    default:
        break;
    }
}

void Lib_FrmCons3::recargar() {
    // Reloads the whole form with whatever sql holds at the time.
    Form_Load();
}

// ---- sorting

void Lib_FrmCons3::ListView1_ColumnClick(int columna) {
    ignorarErrores([&] {
        leerAnchos();
        // descendente flips on every click, even on a new column, so a new column may start in
        // descending order.
        lista_.ordenar = true;
        lista_.columnaOrden = columna;
        lista_.descendente = !lista_.descendente;
        lista_.ordenarFilas();
        mostrarLista();
        const QString titulo =
            columna <= lista_.cantidadColumnas() ? lista_.columnas[columna - 1].titulo : QString();
        // Columns with these words in their title are sorted in memory first, then reloaded in the
        // statement's date order.
        if (SqlConsulta::contiene(titulo, QStringLiteral("fecha")) ||
            SqlConsulta::contiene(titulo, QStringLiteral("VENCIMIENTO")))
            OrdenarPorFecha(titulo);
    });
}

void Lib_FrmCons3::OrdenarPorFecha(const QString& Cual) {
    // sql is restored after the reload, so the date order holds for this load only. When no
    // ordered statement comes back, the form still reloads with sql unchanged.
    const QString guardada = sql;
    if (const auto ordenada = SqlConsulta::ordenarPorFecha(sql, Cual)) {
        // In-memory sorting is turned off so that the order of the loaded rows stands.
        lista_.ordenar = false;
        lista_.columnaOrden = 1;
        OrdenarPorLwv = false;
        sql = *ordenada;
    }
    recargar();
    sql = guardada;
}

// ---- keys of the list

void Lib_FrmCons3::ListView1_KeyDown(int& KeyCode, int Shift) {
    // Bit 1 of Shift is taken as the shift key.
    const bool conShift = (Shift & 1) != 0;
    const int tecla = KeyCode;
    // With check boxes, code 32 toggles the tick of the selected row; a selection of 0 means none,
    // and nothing changes. filaCambiada reports the row to the model.
    if (tecla == 32 && CheckBoxes) {
        KeyCode = 0;
        const int r = lista_.seleccionada;
        if (r >= 1) {
            ListaConsulta::Fila& fila = lista_.filaEditable(r);
            fila.marcada = !fila.marcada;
            modelo_->filaCambiada(r);
        }
        return;
    }
    // Code 13 accepts, as a double click does.
    if (tecla == 13) {
        KeyCode = 0;
        CmdAceptar_Click();
        return;
    }
    // With quantities, 45 (with or without shift) and 46 without shift edit the quantity; 46 with
    // shift falls through.
    if (UsaCantidades && (tecla == 45 || (tecla == 46 && !conShift))) {
        KeyCode = 0;
        cantidad(tecla, conShift);
        return;
    }
    // value() falls back to the first box when IndiceComboActivo is out of range.
    QComboBox* caja = CmbSearch.value(IndiceComboActivo, CmbSearch[0]);
    // Codes 47 to 93 are added to the search box as the character with that code.
    if (tecla >= 47 && tecla <= 93) {
        KeyCode = 0;
        caja->setFocus();
        caja->setEditText(caja->currentText() + QChar(tecla));
        return;
    }
    // Keypad and function keys and Backspace only take the operator to the search box: the
    // character of their code would be a stray letter or a control character.
    if ((tecla >= 97 && tecla <= 125 && tecla != kTeclaF12) || tecla == 8) {
        KeyCode = 0;
        caja->setFocus();
        return;
    }
    // Without check boxes, code 32 types a space into the search box.
    if (tecla == 32) {
        KeyCode = 0;
        caja->setFocus();
        caja->setEditText(caja->currentText() + QLatin1Char(' '));
    }
}

void Lib_FrmCons3::cantidad(int tecla, bool conShift) {
    // Both a column titled "**Cantidad**" and a selected row are needed; either one missing makes
    // the key do nothing.
    const int c = IndiceColumna(QStringLiteral("**Cantidad**"));
    const int r = lista_.seleccionada;
    if (c == 0 || r == 0) return;
    ListaConsulta::Fila& fila = lista_.filaEditable(r);
    const QString actual = lista_.valor(r, c);
    // With shift, the operator types a quantity, with the current one offered. A zero result is
    // written as "0.00", and the row is ticked either way.
    if (tecla == 45 && conShift) {
        const auto respuesta = platform::op().inputBox(QStringLiteral("Ingrese la Cantidad del Articulo..."),
                                                       QStringLiteral("Carga de Datos"), actual);
        const double n = DB_Dll::leadingNumber(respuesta.value_or(QString()));
        lista_.setValor(r, c, n == 0 ? QStringLiteral("0.00") : QString::number(n, 'f', 2));
        fila.marcada = true;
    } else if (tecla == 45) {
        // Without shift, code 45 adds one and writes it with one decimal, so 2 becomes "3.0", and
        // it ticks the row.
        lista_.setValor(r, c, QString::number(DB_Dll::leadingNumber(actual) + 1, 'f', 1));
        fila.marcada = true;
    } else {
        const QString nueva = QString::number(DB_Dll::leadingNumber(actual) - 1, 'f', 1);
        lista_.setValor(r, c, nueva);
        // Lowering to zero or below unticks the row and writes "0.00"; for example 1 goes to 0.0,
        // which unticks it.
        if (DB_Dll::leadingNumber(nueva) <= 0) {
            fila.marcada = false;
            lista_.setValor(r, c, QStringLiteral("0.00"));
        }
    }
    modelo_->filaCambiada(r);
}

void Lib_FrmCons3::ListView1_DblClick() {
    CmdAceptar_Click();
}

void Lib_FrmCons3::Form_KeyDown(int& KeyCode, int) {
    // Any other key, or a lookup that is not of articles, leaves KeyCode as it was for the later
    // handlers.
    if (KeyCode != kTeclaF12 || !EsArticulos) return;
    KeyCode = 0;
    // The report names the selected article; without one there is nothing to report.
    const int r = lista_.seleccionada;
    if (r == 0) return;
    // A column that is missing gives index 0, and valor then returns an empty string.
    const QString k = lista_.valor(r, IndiceColumna(QStringLiteral("idarticulo"))).trimmed();
    const QString d = lista_.valor(r, IndiceColumna(QStringLiteral("Descripcion"))).trimmed();
    const int respuesta =
        platform::msgBox(QStringLiteral("Desea informar el articulo ") + k + QLatin1Char(' ') + d +
                             QStringLiteral("\r\ncomo un faltante de stock?"),
                         platform::mb::YesNo | platform::mb::Question, QStringLiteral("Atención!"));
    if (respuesta != platform::answer::Yes) return;
    // On Yes, one shortage row is inserted with the current time, the code right-aligned to 25
    // characters, the description and the user, each passed through SQLValue.
    ModGlobal::gDB.EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values(") +
        DB_Dll::dateLiteral(platform::clock::now()) + QLatin1Char(',') +
        DB_Dll::SQLValue(Utiles().AlineaDerecha(k, 25)) + QLatin1Char(',') + DB_Dll::SQLValue(d) +
        QLatin1Char(',') + DB_Dll::SQLValue(ModGlobal::gDB.gUsuario) + QLatin1Char(')'));
}

bool Lib_FrmCons3::eventFilter(QObject* watched, QEvent* event) {
    // indexOf gives -1 when the watched object is not a search box.
    const int indice = int(CmbSearch.indexOf(qobject_cast<QComboBox*>(watched)));
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // Text the list has no key for would start the view's own search, which is not the
        // list's: the list takes its keys by code only.
        const bool texto = !tecla->text().isEmpty() && tecla->text().at(0).isPrint();
        // A key without a code of its own (ñ, ".", "*") is no key of the dialog: it types.
        int codigo = platform::vbKeyCode(*tecla);
        // For a key without a code, printable text on the list is swallowed, and any other key is
        // handled as usual.
        if (codigo == 0) return watched == ListView1 && texto ? true : QDialog::eventFilter(watched, event);
        const int shift = platform::vbShift(tecla->modifiers());
        // The form's own key is checked first, then the search box's, then the list's; the first
        // handler that zeroes the code ends the event.
        Form_KeyDown(codigo, shift);
        if (codigo == 0) return true;
        if (indice >= 0) {
            CmbSearch_KeyDown(indice, codigo, shift);
            if (codigo == 0) return true;
        }
        if (watched == ListView1) {
            const int original = codigo;
            conAviso(QStringLiteral("ListView1_KeyDown"), [&] {
                // Each run of the step starts again from the code that was pressed.
                codigo = original;
                ListView1_KeyDown(codigo, shift);
            });
            // Printable text on the list is always swallowed, handled or not, so the view's own
            // search never starts.
            if (codigo == 0 || texto) return true;
        }
    } else if (indice >= 0 && event->type() == QEvent::FocusIn) {
        // Focus entering or leaving a box changes its background, and entering also records it as
        // the active box.
        CmbSearch_GotFocus(indice);
    } else if (indice >= 0 && event->type() == QEvent::FocusOut) {
        CmbSearch_LostFocus(indice);
    }
    return QDialog::eventFilter(watched, event);
}
