#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace platform::db {

// What one item of a SELECT's select list reads: a plain column (maybe qualified, maybe
// aliased: "nota AS x", "t.nota x", "x = nota"), a star ("*", "t.*") or anything else.
struct SelectItem {
    enum class Kind { Column, Star, Expression };
    Kind kind = Kind::Expression;
    QString column; // a plain column's name, without qualifier or brackets
};

// The select list of a single SELECT, item by item, and the one table or view it reads from
// (empty when it reads from several, a derived table or none).
struct SelectList {
    std::vector<SelectItem> items;
    QString from;
};

// Nothing when the text is not one SELECT whose columns are its select list's: a UNION, a
// batch of several statements, SELECT ... INTO, a text that does not read as SQL.
std::optional<SelectList> readSelectList(const QString& sql);

} // namespace platform::db
