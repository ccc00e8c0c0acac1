#pragma once

#include <QMap>
#include <QString>

#include <optional>

class QLineEdit;
namespace platform::db {
class Connection;
class Recordset;
} // namespace platform::db

// A control array: the boxes of one form that share a name, by index. Indexes may have gaps;
// a missing or null entry is a missing element.
using MatrizTextos = QMap<int, QLineEdit*>;

// The text-box service every entry form uses: navigation with Enter and the arrows, typing
// masks by the box's Tag, the decimal symbol, the box of a field, and filling, numbering
// and sizing a control array. The key decisions live in mascaratexto.h.
class Dll_Texto {
public:
    // A connection a caller may keep here; nothing of this class reads it.
    platform::db::Connection* gCnn1 = nullptr;

    // Fills each box from the column its DataField names, on the recordset's current row.
    void ClsAsignarDatos(const MatrizTextos& Texto, platform::db::Recordset& LRCS);
    // Numbers the tab order of the boxes Desde..Hasta (all by default) from PrimerTab.
    void ClsTabindex(const MatrizTextos& Texto, std::optional<int> Desde = std::nullopt,
                     std::optional<int> Hasta = std::nullopt, int PrimerTab = 0);
    // Sets MaxLength (and the date Tag) of the boxes from the table's columns.
    void ClsLimitaTextos(const MatrizTextos& Texto, const QString& NombreTabla, const QString& gCnnString);
    // True for Enter, Up and Down.
    bool ClsValidar(int KeyCode) const;
    // Enter and Down move the focus to the next control, Up to the previous one, through
    // key presses posted to the focused control.
    void ClsKeyDown(int KeyCode);
    // Applies the box's typing mask; KeyAscii becomes what the box is still to insert.
    void ClsDatosOk(QLineEdit* Textos, short& KeyAscii);
    // The workstation's decimal symbol.
    QString SimboloDec() const;
    // The index of the first box whose DataField is that field (case ignored); 0 when none,
    // after a warning to the programmer unless MostrarError is false.
    short ClsID(const QString& NombreField, const MatrizTextos& Texto, bool MostrarError = true);
    // With Sel, selects the box's text up to the length of its trimmed text.
    void ClsEnfoque(QLineEdit* Textos, std::optional<bool> Sel = std::nullopt);

private:
    void EnviarTecla(int tecla, bool shift);
};

// The program's one text-box service, created on first use.
Dll_Texto& gTexto();
