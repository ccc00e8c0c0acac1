/*
 * Implements the controls as data: each setter stores its value and emits a signal the window
 * follows. The signal is cambio for appearance and contents, textoCambiado for a text box's text
 * and seleccionPedida for a selection. A value a control cannot take raises platform::Error 380
 * before anything is stored, except in setTabVisible, which ignores a tab out of range. ClsID
 * finds a box of a control array by its bound field.
 */
#include "vouchers/payments/controles.h"

#include "platform/error.h"
#include "platform/operator.h"

CajaTexto::CajaTexto(const QString& nombre, int indice, QObject* parent)
    : QObject(parent), Name(nombre), Index(indice) {
    // An array member's object name carries its index: "TxtFields" with 3 becomes "TxtFields3".
    setObjectName(indice < 0 ? nombre : nombre + QString::number(indice));
}

void CajaTexto::setText(const QString& text) {
    // Only a real change emits textoCambiado, so listeners such as the currency dialog's keypad
    // link hear no repeated text. The other setters emit cambio every time, changed or not.
    if (text == text_) return;
    text_ = text;
    emit textoCambiado();
}

void CajaTexto::setLocked(bool on) {
    locked_ = on;
    emit cambio();
}

void CajaTexto::setEnabled(bool on) {
    enabled_ = on;
    emit cambio();
}

void CajaTexto::setVisible(bool on) {
    visible_ = on;
    emit cambio();
}

void CajaTexto::setBackColor(qint32 color) {
    back_ = color;
    emit cambio();
}

void CajaTexto::setForeColor(qint32 color) {
    fore_ = color;
    emit cambio();
}

void CajaTexto::setTabIndex(int index) {
    tabIndex_ = index;
    emit cambio();
}

void CajaTexto::setSeleccion(int start, int length) {
    // Both values are clamped to the text. With "abc", start 5 and length 2 become 3 and 0, and
    // start 1 and length 9 become 1 and 2.
    selStart_ = qBound(0, start, int(text_.size()));
    selLength_ = qBound(0, length, int(text_.size()) - selStart_);
    emit seleccionPedida();
}

Etiqueta::Etiqueta(const QString& nombre, const QString& caption, QObject* parent)
    : QObject(parent), Name(nombre), caption_(caption) {
    setObjectName(nombre);
}

void Etiqueta::setCaption(const QString& caption) {
    caption_ = caption;
    emit cambio();
}
void Etiqueta::setBackColor(qint32 color) {
    back_ = color;
    emit cambio();
}
void Etiqueta::setForeColor(qint32 color) {
    fore_ = color;
    emit cambio();
}
void Etiqueta::setVisible(bool on) {
    visible_ = on;
    emit cambio();
}
void Etiqueta::setBold(bool on) {
    bold_ = on;
    emit cambio();
}
void Etiqueta::setItalic(bool on) {
    italic_ = on;
    emit cambio();
}
// Undoes setBold, setItalic and setFontSize, so BoldFijado and ItalicFijado turn false and the
// design font applies again.
void Etiqueta::restablecerFuente() {
    bold_.reset();
    italic_.reset();
    fontSize_ = 0;
    emit cambio();
}
void Etiqueta::setFontSize(double size) {
    fontSize_ = size;
    emit cambio();
}

Casilla::Casilla(const QString& nombre, QObject* parent) : QObject(parent), Name(nombre) {
    setObjectName(nombre);
}

void Casilla::setValue(int value) {
    if (value < 0 || value > 2) throw platform::Error(380, QStringLiteral("Valor de propiedad no válido"));
    value_ = value;
    emit cambio();
}

void Casilla::setVisible(bool on) {
    visible_ = on;
    emit cambio();
}

Solapas::Solapas(int cantidad, QObject* parent) : QObject(parent), visibles_(cantidad, true) {}

void Solapas::setTab(int tab) {
    // Choosing the tab that is already current emits nothing and skips Click.
    if (tab < 0 || tab >= Tabs()) throw platform::Error(380, QStringLiteral("Valor de propiedad no válido"));
    if (tab == actual_) return;
    const int previa = actual_;
    actual_ = tab;
    emit cambio();
    // Click runs after the new tab is stored, so the handler reads the new Tab() and gets the old
    // tab as its argument. An unset Click is skipped.
    if (Click) Click(previa);
}

bool Solapas::TabVisible(int tab) const {
    return tab >= 0 && tab < Tabs() && visibles_[tab];
}

void Solapas::setTabVisible(int tab, bool on) {
    if (tab < 0 || tab >= Tabs()) return;
    visibles_[tab] = on;
    emit cambio();
}

short ClsID(const QString& NombreField, const MatrizCajas& Texto, bool MostrarError) {
    // QMap walks its keys in ascending order, so the lowest matching index wins. Null entries are
    // skipped.
    for (auto it = Texto.cbegin(); it != Texto.cend(); ++it)
        if (it.value() && it.value()->DataField.compare(NombreField, Qt::CaseInsensitive) == 0)
            return short(it.key());
    if (MostrarError)
        platform::msgBox(QStringLiteral("ERROR NO CODIFICADO, Campo Buscado: ") + NombreField,
                         platform::mb::OKOnly | platform::mb::Critical,
                         QStringLiteral("AVISO AL PROGRAMADOR"));
    return 0;
}

ListaDesplegable::ListaDesplegable(const QString& nombre, QObject* parent) : QObject(parent), Name(nombre) {
    setObjectName(nombre);
}

void ListaDesplegable::Clear() {
    items_.clear();
    index_ = -1;
    emit cambio();
}

void ListaDesplegable::AddItem(const QString& item) {
    items_ << item;
    emit cambio();
}

void ListaDesplegable::setListIndex(int index) {
    // -1 is accepted and clears the selection.
    if (index < -1 || index >= items_.size())
        throw platform::Error(380, QStringLiteral("Valor de propiedad no válido"));
    index_ = index;
    emit cambio();
}

void ListaDesplegable::setEnabled(bool on) {
    enabled_ = on;
    emit cambio();
}

ListaFilas::ListaFilas(const QString& nombre, QObject* parent) : QObject(parent), Name(nombre) {
    setObjectName(nombre);
}

int ListaFilas::Agregar(const QStringList& fila) {
    filas_ << fila;
    emit cambio();
    return int(filas_.size()) - 1;
}

void ListaFilas::Poner(int fila, int columna, const QString& texto) {
    // The row must already exist; any missing columns up to the given one are filled with empty
    // texts.
    QStringList& f = filas_[fila];
    while (f.size() <= columna)
        f << QString();
    f[columna] = texto;
    emit cambio();
}

void ListaFilas::Quitar(int fila) {
    filas_.removeAt(fila);
    // A selection past the new end moves to the last row, or to -1 when the list is now empty.
    if (seleccionada_ >= filas_.size()) seleccionada_ = int(filas_.size()) - 1;
    emit cambio();
}

void ListaFilas::Clear() {
    filas_.clear();
    seleccionada_ = -1;
    emit cambio();
}

void ListaFilas::setSeleccionada(int fila) {
    // Any row outside the list becomes -1.
    seleccionada_ = fila >= 0 && fila < filas_.size() ? fila : -1;
    emit cambio();
}
