/*
 * Keeps one process-wide operator pointer: op() hands out the installed implementation, or a
 * built-in fallback while none is set. That fallback cancels every question, logs each message box
 * it refuses, and its endProgram exits the process with status 0.
 */
#include "operator.h"

#include <QtGlobal>

#include <cstdlib>

namespace platform {

namespace {
// Used until something is installed: answers nothing and says so on the log.
class NoOperator final : public Operator {
public:
    int msgBox(const QString& prompt, int, const QString& title) override {
        qWarning("no operator: message box \"%s\" / \"%s\" answered Cancel", qPrintable(title), qPrintable(prompt));
        return answer::Cancel;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    int showModal(QObject*) override { return 0; }
    bool pickDate(QDate&) override { return false; }
    std::optional<QString> openFile(const QString&, const QString&) override { return std::nullopt; }
    void openDocument(const QString&) override {}
    void prepareForm(QObject*) override {}
    void endProgram() override { std::exit(0); }
    void processEvents() override {}
};

NoOperator noOperator;
Operator* installed = nullptr;
} // namespace

Operator& op() { return installed ? *installed : noOperator; }

Operator* setOperator(Operator* o) {
    // The previous pointer is returned so a caller, such as a test, can put it back when done.
    Operator* previous = installed;
    installed = o;
    return previous;
}

} // namespace platform
