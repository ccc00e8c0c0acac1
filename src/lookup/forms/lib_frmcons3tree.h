#pragma once

#include "lookup/dialogos.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCloseEvent;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QShowEvent;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// "Consulta...": the rows of a code table as a tree whose codes nest. Families nest under the
// greatest shorter code before them; any other table nests by code prefix. The operator picks
// one node, or ticks several when CheckBoxes is set; acceptance checks the chosen code against
// the table that owns CampoDevuelto and hands back the stored value.
//
// The lookup service sets sql, CampoDevuelto and CheckBoxes, calls mostrar() (which loads the
// tree and shows the dialog modally) and reads ValorDevuelto and Valores.
class Lib_FrmCons3Tree : public QDialog, public ConsultaArbolDialogo {
    Q_OBJECT
public:
    explicit Lib_FrmCons3Tree(QWidget* parent = nullptr);
    ~Lib_FrmCons3Tree() override;

    // ---- the service's view
    void mostrar() override;
    void descargar() override;

    // ---- controls
    QWidget* picFields = nullptr;
    std::array<QComboBox*, 1> CmbSearch{};
    std::array<QLabel*, 1> lblFieldName{};
    QTreeWidget* TreeV = nullptr;
    QFrame* Frame1 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdNueva = nullptr;
    QMenu* MNU_Emergente = nullptr;

    // ---- tree builders
    void ArmarTreeVFamilias();

    // ---- the tree's nodes, as the operator sees them
    // Every node in the order it was added; the root "A" first.
    const std::vector<QTreeWidgetItem*>& nodos() const { return nodos_; }
    QTreeWidgetItem* nodo(const QString& key) const { return claves_.value(key); }
    static QString claveDe(const QTreeWidgetItem* node);
    // The node's code: its key from the second character on (the root's is empty).
    static QString codigoDe(const QTreeWidgetItem* node);

    // ---- event handlers
    void Form_Load();
    void Form_Unload();
    void CmbSearch_KeyDown(int Index, int KeyCode, int Shift);
    void CmbSearch_Change(int Index);
    void CmbSearch_Click(int Index);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();
    void TreeV_DblClick();
    void TreeV_NodeCheck(QTreeWidgetItem* Node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ArmarTreeVAutomatico();
    // The builder the statement calls for: families, or nesting by prefix.
    void armarArbol();
    // Empties the tree and puts the root back; check boxes follow CheckBoxes.
    void limpiarArbol();
    QTreeWidgetItem* agregarNodo(QTreeWidgetItem* parent, const QString& key, const QString& text);
    // The rows of the statement in sql, read at once; the statement is left as opened.
    std::vector<std::vector<QVariant>> leerFilas(int columnas);
    // The value of CampoDevuelto in the row of `tabla` whose `campo` is `codigo`; nothing when
    // there is no such row.
    std::optional<QString> valorEnTabla(const QString& tabla, const QString& campo, const QString& codigo);

    // Runs one step of a handler that reports its errors: Retry runs it again, Ignore goes on
    // with the next step (true), any other answer leaves the handler (false).
    static bool paso(const QString& rutina, const std::function<void()>& step);

    // The statement without its ORDER BY part, the base of the search filter, and that part.
    QString sqlBase_;
    QString sqlOrden_;

    std::vector<QTreeWidgetItem*> nodos_;
    QHash<QString, QTreeWidgetItem*> claves_;
    bool propagando_ = false;
};

// Makes the lookup service show this dialog for its tree lookups.
void registrarConsultaArbol();
