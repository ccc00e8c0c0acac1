#pragma once

#include "platform/operator.h"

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
};

// The original's file filter ("Texto|*.txt|Todos|*.*") in Qt's form ("Texto (*.txt);;Todos (*.*)").
QString qtFileFilter(const QString& filter);

} // namespace platform
