/*
 * Maps the text-box properties the forms use onto a QLineEdit. Tag, DataField and TabIndex are
 * dynamic properties, and the length limit is Qt's maximum length with 32767 read as 0.
 */
#include "caja.h"

#include <QLineEdit>
#include <QVariant>

namespace caja {

namespace {
// Qt's default maximum length: a box nobody limited.
constexpr int kSinLimite = 32767;
} // namespace

QString Tag(const QLineEdit* box) {
    return box->property("Tag").toString();
}
void setTag(QLineEdit* box, const QString& tag) {
    box->setProperty("Tag", tag);
}
QString DataField(const QLineEdit* box) {
    return box->property("DataField").toString();
}
void setDataField(QLineEdit* box, const QString& field) {
    box->setProperty("DataField", field);
}

int MaxLength(const QLineEdit* box) {
    const int n = box->maxLength();
    // A box limited to exactly 32767 also reads as 0.
    return n == kSinLimite ? 0 : n;
}

void setMaxLength(QLineEdit* box, int length) {
    // A length of 0 or below removes the limit.
    box->setMaxLength(length <= 0 ? kSinLimite : length);
}

int SelStart(const QLineEdit* box) {
    return box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
}

int TabIndex(const QLineEdit* box) {
    const QVariant v = box->property("TabIndex");
    // A property that was never set is invalid and gives -1.
    return v.isValid() ? v.toInt() : -1;
}

void setTabIndex(QLineEdit* box, int index) {
    box->setProperty("TabIndex", index);
}

} // namespace caja
