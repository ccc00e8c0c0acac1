#pragma once

#include <QDate>
#include <QString>

#include <optional>

class QObject;

namespace platform {

// Message box styles and answers, with the original platform's numbers: callers pass and test
// these numbers as the procedures give them.
namespace mb {
constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5;
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
constexpr int DefaultButton2 = 256, DefaultButton3 = 512;
constexpr int ButtonMask = 7, IconMask = 0x70;
} // namespace mb
namespace answer {
constexpr int OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}

// Everything that shows something to the operator or waits for them goes through here.
// The program installs the Qt implementation; tests install a scripted one.
class Operator {
public:
    virtual ~Operator() = default;
    // A message box; returns the answer code of the button pressed.
    virtual int msgBox(const QString& prompt, int buttons, const QString& title) = 0;
    // An input box; nothing when cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& def) = 0;
    // Shows a modal form (a QDialog or QWidget); returns the dialog's result code.
    virtual int showModal(QObject* form) = 0;
    // The date picker: true and the date changed when the operator picked one.
    virtual bool pickDate(QDate& date) = 0;
    // The open-file dialog; nothing when cancelled.
    virtual std::optional<QString> openFile(const QString& title, const QString& filter) = 0;
    // Opens a document or address with its associated program.
    virtual void openDocument(const QString& pathOrUrl) = 0;
    // Gives a form the suite's common look.
    virtual void prepareForm(QObject* form) = 0;
    // Ends the program at once (the original's End). The test one records it.
    virtual void endProgram() = 0;
    // Lets pending window events run.
    virtual void processEvents() = 0;
    // The database is held by another program and a statement waits for it: called while it
    // waits, with the milliseconds waited so far, and once with -1 when the wait is over. The
    // window shows that it is busy and, past a few seconds, says why.
    virtual void esperaBaseDeDatos(int /*msEsperados*/) {}
};

// The installed operator. Without one installed, every question fails as Cancel.
Operator& op();
// Installs `o` (not owned); nullptr restores the default. Returns the previous one.
Operator* setOperator(Operator* o);

// Shorthands.
inline int msgBox(const QString& prompt, int buttons = mb::OKOnly, const QString& title = QString()) {
    return op().msgBox(prompt, buttons, title);
}
inline int showModal(QObject* form) { return op().showModal(form); }
inline void endProgram() { op().endProgram(); }
inline void doEvents() { op().processEvents(); }

} // namespace platform
