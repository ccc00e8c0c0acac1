/*
 * Puts the operator service on real Qt widgets: message and input boxes, modal forms, a date
 * picker, a file chooser, opening documents, and a busy signal while the database waits. msgBox
 * turns the style bits into a list of buttons and an icon through buttonsFor and iconFor, then
 * maps the button that was clicked back to its answer code. esperaBaseDeDatos keeps its state in
 * cursorEspera_ and avisoEspera_ across calls. Calls with a non-negative wait set the busy cursor
 * and, past kAvisoEsperaMs, show a notice; a negative wait undoes both.
 */
#include "qtoperator.h"

#include "platform/clock.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {

namespace {

// One button of a message box: its caption, the answer code msgBox returns when it is clicked, and
// the role Qt uses to place it.
struct ButtonSpec {
    QString caption;
    int answer;
    QMessageBox::ButtonRole role;
};

// Only the bits under mb::ButtonMask pick the set; any other value gives a single OK button. The
// order matters because msgBox's DefaultButton2 and DefaultButton3 index into this list, so with
// YesNoCancel DefaultButton2 makes No the default.
std::vector<ButtonSpec> buttonsFor(int style) {
    const auto ok = ButtonSpec{QStringLiteral("Aceptar"), answer::OK, QMessageBox::AcceptRole};
    const auto cancel = ButtonSpec{QStringLiteral("Cancelar"), answer::Cancel, QMessageBox::RejectRole};
    const auto abort = ButtonSpec{QStringLiteral("&Anular"), answer::Abort, QMessageBox::RejectRole};
    const auto retry = ButtonSpec{QStringLiteral("&Reintentar"), answer::Retry, QMessageBox::AcceptRole};
    const auto ignore = ButtonSpec{QStringLiteral("&Omitir"), answer::Ignore, QMessageBox::AcceptRole};
    const auto yes = ButtonSpec{QStringLiteral("&Sí"), answer::Yes, QMessageBox::YesRole};
    const auto no = ButtonSpec{QStringLiteral("&No"), answer::No, QMessageBox::NoRole};
    switch (style & mb::ButtonMask) {
    case mb::OKCancel: return {ok, cancel};
    case mb::AbortRetryIgnore: return {abort, retry, ignore};
    case mb::YesNoCancel: return {yes, no, cancel};
    case mb::YesNo: return {yes, no};
    case mb::RetryCancel: return {retry, cancel};
    default: return {ok};
    }
}

// Exclamation maps to Qt's Warning icon; a style with no known icon bits gets no icon.
QMessageBox::Icon iconFor(int style) {
    switch (style & mb::IconMask) {
    case mb::Critical: return QMessageBox::Critical;
    case mb::Question: return QMessageBox::Question;
    case mb::Exclamation: return QMessageBox::Warning;
    case mb::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

int QtOperator::msgBox(const QString& prompt, int style, const QString& title) {
    // An empty title falls back to the application's name.
    QMessageBox box(iconFor(style), title.isEmpty() ? QApplication::applicationName() : title, prompt);
    const auto specs = buttonsFor(style);
    std::vector<std::pair<QAbstractButton*, int>> map;
    // Each created button is paired with its answer code so the click can be translated back after
    // exec.
    for (const auto& s : specs) map.emplace_back(box.addButton(s.caption, s.role), s.answer);
    const int defaultIndex = (style & mb::DefaultButton3) ? 2 : (style & mb::DefaultButton2) ? 1 : 0;
    // An index past the buttons present, such as DefaultButton3 on an OKCancel box, sets no
    // default and leaves the choice to Qt.
    if (defaultIndex < int(map.size())) box.setDefaultButton(qobject_cast<QPushButton*>(map[size_t(defaultIndex)].first));
    // Escape answers Cancel where there is one, else the only button.
    for (const auto& [button, code] : map)
        if (code == answer::Cancel || map.size() == 1) box.setEscapeButton(button);
    box.exec();
    for (const auto& [button, code] : map)
        if (box.clickedButton() == button) return code;
    // Reached when no listed button was clicked: a one-button box answers OK, any other answers
    // Cancel.
    return specs.size() == 1 ? answer::OK : answer::Cancel;
}

std::optional<QString> QtOperator::inputBox(const QString& prompt, const QString& title, const QString& def) {
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal, def, &ok);
    // Cancelling gives nullopt, while accepting an empty field gives an empty string, so callers
    // can tell the two apart.
    if (!ok) return std::nullopt;
    return text;
}

// A QDialog returns its own exec result; any other widget returns 0 once it is hidden; an object
// that is not a widget returns 0 at once.
int QtOperator::showModal(QObject* form) {
    if (auto* dialog = qobject_cast<QDialog*>(form)) return dialog->exec();
    auto* widget = qobject_cast<QWidget*>(form);
    if (!widget) return 0;
    // A plain form shown modally: block until it hides.
    widget->setWindowModality(Qt::ApplicationModal);
    widget->show();
    // WaitForMoreEvents sleeps until an event arrives, so the loop does not spin while the form
    // stays visible.
    QEventLoop loop;
    while (widget->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}

// The date is written only when the dialog is accepted; on cancel the caller's value stays. An
// invalid date opens the calendar on today's date.
bool QtOperator::pickDate(QDate& date) {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("SelectorFecha"));
    dialog.setWindowTitle(QStringLiteral("Fecha"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    // The program speaks Spanish, in the region's conventions: month and day names, first day.
    calendar->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    calendar->setSelectedDate(date.isValid() ? date : platform::clock::today());
    layout->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Activating a day (double-click or Enter) accepts the dialog directly, without pressing
    // Aceptar.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted) return false;
    date = calendar->selectedDate();
    return true;
}

// Reads the text as pairs of description and patterns separated by '|', turning ';' into spaces:
// "Texto|*.txt;*.text" gives "Texto (*.txt *.text)". A trailing unpaired part is dropped, and an
// empty filter gives an empty string.
QString qtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                   QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

std::optional<QString> QtOperator::openFile(const QString& title, const QString& filter) {
    const QString path = QFileDialog::getOpenFileName(nullptr, title, QString(), qtFileFilter(filter));
    // A cancelled dialog returns an empty path, which becomes nullopt.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

void QtOperator::openDocument(const QString& pathOrUrl) {
    // A path that exists is opened as a local file; any other text is left to QUrl::fromUserInput
    // to read as a URL. The result of openUrl is not checked.
    const QUrl url = QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl) : QUrl::fromUserInput(pathOrUrl);
    QDesktopServices::openUrl(url);
}

void QtOperator::prepareForm(QObject* form) {
    // A form that already has its own icon keeps it.
    if (auto* widget = qobject_cast<QWidget*>(form); widget && widget->windowIcon().isNull())
        widget->setWindowIcon(QApplication::windowIcon());
}

void QtOperator::endProgram() {
    QApplication::closeAllWindows();
    // std::exit does not return to the event loop: static objects are destroyed, but objects on
    // the stack are not.
    std::exit(0);
}

void QtOperator::processEvents() { QCoreApplication::processEvents(); }

QString QtOperator::textoEspera() {
    return QStringLiteral("La base de datos está ocupada por otro usuario o programa.\n"
                          "Esperando que se libere...");
}

// A negative msEsperados ends the wait. The cursor flag makes sure the override cursor is pushed
// once per wait and restored only if it was set, which keeps Qt's cursor stack balanced. The
// notice is hidden at once and deleted later; QPointer makes avisoEspera_ null if its parent
// window goes first.
void QtOperator::esperaBaseDeDatos(int msEsperados) {
    if (msEsperados < 0) {
        if (cursorEspera_) QApplication::restoreOverrideCursor();
        cursorEspera_ = false;
        if (avisoEspera_) {
            avisoEspera_->hide();
            avisoEspera_->deleteLater();
        }
        avisoEspera_ = nullptr;
        return;
    }
    if (!cursorEspera_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorEspera_ = true;
    }
    // Below kAvisoEsperaMs only the cursor shows: a call at 1500 sets the cursor, the first call
    // at 2500 builds the notice, and later calls return here while it is shown.
    if (msEsperados < kAvisoEsperaMs || avisoEspera_) return;
    // Drawn over the active window and painted at once: no event loop runs while the statement
    // waits, so nothing queued (a click, a timer, a deferred handler) gets in between.
    QWidget* ventana = QApplication::activeWindow();
    auto* aviso = new QLabel(textoEspera(), ventana);
    aviso->setObjectName(QStringLiteral("AvisoEspera"));
    // With no active window the label becomes its own frameless top-level tool window, kept above
    // the others.
    if (!ventana) aviso->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    aviso->setFrameStyle(QFrame::Box | QFrame::Raised);
    aviso->setMargin(16);
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setAutoFillBackground(true);
    aviso->adjustSize();
    // The notice is centred over the active window, in that window's coordinates.
    if (ventana) aviso->move(ventana->rect().center() - aviso->rect().center());
    aviso->raise();
    aviso->show();
    aviso->repaint();
    avisoEspera_ = aviso;
}

} // namespace platform
