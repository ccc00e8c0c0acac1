#pragma once

#include <QDialog>
#include <QString>

class QCloseEvent;
class QKeyEvent;
class QShowEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// Asks whether the costs of the articles made from inputs should follow the rate just changed.
// Creating it fills the list with the articles whose cost the authorisation will rewrite; the
// caller shows it modally only when HayRegistros. "&Autorizar" recalculates the costs, "&Cancelar" leaves
// them; the two buttons are the only ways out.
class FrmConfirmaCotizar : public QDialog {
    Q_OBJECT
public:
    explicit FrmConfirmaCotizar(QWidget* parent = nullptr);

    // True when some article's cost would change.
    bool HayRegistros = false;

    // ---- handlers
    void Form_Load();
    void cmdAutorizar_Click();
    void CmdCancelar_Click();

    // ---- controls
    QLabel* Label1;
    QTreeWidget* LvwActualizar;
    QProgressBar* PBActualizando;
    QPushButton* cmdAutorizar;
    QPushButton* cmdCancelar;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void InicializaLista();
};
