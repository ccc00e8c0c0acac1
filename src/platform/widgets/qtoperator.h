#pragma once

#include "platform/operator.h"

#include <QPointer>

#include <QLabel>

namespace platform {

// The operator service on real Qt windows.
class QtOperator final : public Operator {
public:
    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& def) override;
    int showModal(QObject* form) override;
    bool pickDate(QDate& date) override;
    std::optional<QString> openFile(const QString& title, const QString& filter) override;
    void openDocument(const QString& pathOrUrl) override;
    void prepareForm(QObject* form) override;
    void endProgram() override;
    void processEvents() override;
    // A busy cursor from the first moment; past kAvisoEsperaMs a notice that the database is busy.
    void esperaBaseDeDatos(int msEsperados) override;

    static constexpr int kAvisoEsperaMs = 2000;
    static QString textoEspera();
    // The notice of a long wait, while it is shown.
    QLabel* avisoEspera() const { return avisoEspera_; }

private:
    bool cursorEspera_ = false;
    QPointer<QLabel> avisoEspera_;
};

// The original's file filter ("Texto|*.txt|Todos|*.*") in Qt's form ("Texto (*.txt);;Todos (*.*)").
QString qtFileFilter(const QString& filter);

} // namespace platform
