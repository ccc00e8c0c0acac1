#pragma once

#include <QObject>
#include <QPalette>
#include <QString>

class QWidget;

// The skin control a form carries (named SkinFramework1). A skin is either a file holding a
// Qt style sheet ("Styles/Vista.cjstyles") or a folder ("Styles/iTunes") whose option file
// names palette colours in its [Colores] section (Window=#d9dde3, Button=..., by role name).
// A skin that cannot be read loads nothing, and applying nothing leaves the window as it is.
class SkinFramework : public QObject {
    Q_OBJECT
public:
    explicit SkinFramework(QObject* parent = nullptr);

    void LoadSkin(const QString& SkinPath, const QString& OptionFile);
    void ApplyWindow(QWidget* window);
    int ApplyOptions() const { return applyOptions_; }
    void setApplyOptions(int options) { applyOptions_ = options; }

    // What the last LoadSkin was asked for and what it found.
    QString skinPedido() const { return skinPath_; }
    QString opcionPedida() const { return optionFile_; }
    bool cargado() const { return !styleSheet_.isEmpty() || hasPalette_; }
    QString hojaDeEstilo() const { return styleSheet_; }

private:
    QString skinPath_;
    QString optionFile_;
    QString styleSheet_;
    QPalette palette_;
    bool hasPalette_ = false;
    int applyOptions_ = 0;
};
