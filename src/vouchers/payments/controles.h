#pragma once

#include "platform/grid/grid.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

// The controls of the payment and totals dialogs as data. The dialogs' logic reads and writes
// these; the window of a dialog shows them and writes back what the operator types, as a
// FlexGrid follows its Grid. So the logic runs and is tested without a window.

namespace colores {
constexpr qint32 Blanco = platform::vbRgb(255, 255, 255);
constexpr qint32 Negro = platform::vbRgb(0, 0, 0);
constexpr qint32 Rojo = platform::vbRgb(255, 0, 0);
constexpr qint32 Cian = platform::vbRgb(0, 255, 255);
constexpr qint32 Azul = platform::vbRgb(0, 0, 255);
constexpr qint32 Amarillo = platform::vbRgb(255, 255, 0);
constexpr qint32 AmarilloClaro = platform::vbRgb(255, 255, 192); // &H00C0FFFF&
constexpr qint32 CianClaro = platform::vbRgb(192, 255, 255);     // &H00FFFFC0&
constexpr qint32 CelesteClaro = platform::vbRgb(192, 192, 255);  // &H00FFC0C0&
} // namespace colores

// A text box: its text and the properties the procedures read and set.
class CajaTexto : public QObject {
    Q_OBJECT
public:
    // `nombre` is the control's name ("TxtFields", "txtEdit2"); `indice` its index in a control
    // array, -1 when it is none.
    explicit CajaTexto(const QString& nombre = QString(), int indice = -1, QObject* parent = nullptr);

    QString Name;
    int Index = -1;
    QString DataField;
    QString Tag;
    int MaxLength = 0; // 0: no limit
    bool CausesValidation = true;

    const QString& Text() const { return text_; }
    void setText(const QString& text);
    bool Locked() const { return locked_; }
    void setLocked(bool on);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool Visible() const { return visible_; }
    void setVisible(bool on);
    qint32 BackColor() const { return back_; }
    void setBackColor(qint32 color);
    qint32 ForeColor() const { return fore_; }
    void setForeColor(qint32 color);
    int TabIndex() const { return tabIndex_; }
    void setTabIndex(int index);
    // The selection the procedures ask for; the window applies it.
    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    void setSeleccion(int start, int length);
    // Editor properties (DataField, Tag, MaxLength) were set.
    void propiedadesCambiadas() { emit cambio(); }

signals:
    void cambio();
    void textoCambiado();
    void seleccionPedida();

private:
    QString text_;
    bool locked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    qint32 back_ = colores::Blanco;
    qint32 fore_ = colores::Negro;
    int tabIndex_ = -1;
    int selStart_ = 0;
    int selLength_ = 0;
};

// A label, a frame or a picture: caption, colours, visibility and the font changes the
// procedures make. Tag serves the quick-pick pictures.
class Etiqueta : public QObject {
    Q_OBJECT
public:
    explicit Etiqueta(const QString& nombre = QString(), const QString& caption = QString(),
                      QObject* parent = nullptr);

    QString Name;
    QString DataField;
    QString Tag;

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& caption);
    qint32 BackColor() const { return back_; }
    void setBackColor(qint32 color); // platform::kDefaultColor: the design colour
    qint32 ForeColor() const { return fore_; }
    void setForeColor(qint32 color);
    bool Visible() const { return visible_; }
    void setVisible(bool on);
    // Bold and italic as the procedures set them; until then the design's.
    bool Bold() const { return bold_.value_or(false); }
    bool BoldFijado() const { return bold_.has_value(); }
    void setBold(bool on);
    bool Italic() const { return italic_.value_or(false); }
    bool ItalicFijado() const { return italic_.has_value(); }
    void setItalic(bool on);
    double FontSize() const { return fontSize_; } // 0: the design size
    void restablecerFuente();
    void setFontSize(double size);

signals:
    void cambio();

private:
    QString caption_;
    qint32 back_ = platform::kDefaultColor;
    qint32 fore_ = platform::kDefaultColor;
    bool visible_ = true;
    std::optional<bool> bold_;
    std::optional<bool> italic_;
    double fontSize_ = 0;
};

// A check box: Value 0 clear, 1 ticked, 2 grey.
class Casilla : public QObject {
    Q_OBJECT
public:
    explicit Casilla(const QString& nombre = QString(), QObject* parent = nullptr);
    QString Name;
    int Value() const { return value_; }
    // Values other than 0, 1 and 2 raise error 380 (invalid property value).
    void setValue(int value);
    bool Visible() const { return visible_; }
    void setVisible(bool on);

signals:
    void cambio();

private:
    int value_ = 0;
    bool visible_ = true;
};

// The tab control: the current tab and which tabs show. Changing the current tab runs the
// dialog's click handler with the previous tab, as the control's Click did.
class Solapas : public QObject {
    Q_OBJECT
public:
    explicit Solapas(int cantidad, QObject* parent = nullptr);
    int Tabs() const { return int(visibles_.size()); }
    int Tab() const { return actual_; }
    void setTab(int tab);
    bool TabVisible(int tab) const;
    void setTabVisible(int tab, bool on);

    std::function<void(int previa)> Click;

signals:
    void cambio();

private:
    int actual_ = 0;
    QVector<bool> visibles_;
};

// A control array of text boxes, by index.
using MatrizCajas = QMap<int, CajaTexto*>;

// The index of the first box whose DataField equals the name, case ignored; 0 when none,
// after the warning to the programmer unless `MostrarError` is false (Dll_Texto.ClsID).
short ClsID(const QString& NombreField, const MatrizCajas& Texto, bool MostrarError = true);

// A drop-down list: its items, the selected position (-1 none) and whether it takes input.
class ListaDesplegable : public QObject {
    Q_OBJECT
public:
    explicit ListaDesplegable(const QString& nombre = QString(), QObject* parent = nullptr);
    QString Name;
    const QStringList& Items() const { return items_; }
    void Clear();
    void AddItem(const QString& item);
    int ListIndex() const { return index_; }
    // A position outside the list raises error 380.
    void setListIndex(int index);
    QString Text() const { return index_ >= 0 ? items_[index_] : QString(); }
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);

signals:
    void cambio();

private:
    QStringList items_;
    int index_ = -1;
    bool enabled_ = true;
};

// A report list: rows of column texts and the selected row (-1 none).
class ListaFilas : public QObject {
    Q_OBJECT
public:
    explicit ListaFilas(const QString& nombre = QString(), QObject* parent = nullptr);
    QString Name;
    const QVector<QStringList>& Filas() const { return filas_; }
    int Count() const { return int(filas_.size()); }
    int Agregar(const QStringList& fila);
    void Poner(int fila, int columna, const QString& texto);
    void Quitar(int fila);
    void Clear();
    int Seleccionada() const { return seleccionada_; }
    void setSeleccionada(int fila);

signals:
    void cambio();

private:
    QVector<QStringList> filas_;
    int seleccionada_ = -1;
};

// How the logic of a dialog gets its window: a window library registers a maker; without one
// the logic stands alone (tests of the rules, or a program without windows), and a dialog
// that is asked to show counts as cancelled.
template <class T> class Fabrica {
public:
    using Funcion = std::function<std::unique_ptr<T>()>;
    static void registrar(Funcion f) { funcion() = std::move(f); }
    static std::unique_ptr<T> crear() { return funcion() ? funcion()() : std::make_unique<T>(); }

private:
    static Funcion& funcion() {
        static Funcion f;
        return f;
    }
};
