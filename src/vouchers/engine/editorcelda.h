#pragma once

#include <QString>

// The floating cell editor of a voucher grid as the engine sees it: the text box that the
// voucher form moves over a cell. The form copies these members to and from its own text box;
// the engine never touches a widget.
struct EditorCelda {
    QString Name; // the control's name, by which the editor properties tell the grids apart
    QString Text;
    bool Visible = false;
    QString DataField; // the field the edited column stands for
    int MaxLength = 0; // 0: no limit
    QString Tag;       // lookup table of a code column
};
