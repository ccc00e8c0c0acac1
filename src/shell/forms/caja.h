#pragma once

#include <QString>

class QLineEdit;

// The text-box properties the forms and the text-box service rely on, on a QLineEdit. Tag,
// DataField and TabIndex are dynamic properties of those names; MaxLength 0 means no limit
// (Qt's default length), as on the forms' boxes.
namespace caja {

QString Tag(const QLineEdit* box);
void setTag(QLineEdit* box, const QString& tag);
QString DataField(const QLineEdit* box);
void setDataField(QLineEdit* box, const QString& field);
int MaxLength(const QLineEdit* box);
void setMaxLength(QLineEdit* box, int length);
// The caret, or the start of the selection when there is one.
int SelStart(const QLineEdit* box);
// -1 while no number was given.
int TabIndex(const QLineEdit* box);
void setTabIndex(QLineEdit* box, int index);

} // namespace caja
