/*
 * Answers the program's questions to the operator from a script during a test. Each expect call
 * appends one answer to a queue of its kind, and the matching msgBox, inputBox, pickDate or
 * openFile call takes the front one, so answers of a kind are used in the order scripted. The
 * constructor installs the object with platform::setOperator and keeps what it replaced; the
 * destructor restores that and fails the test once for each answer still queued. Modal forms go to
 * handlers by class name; the remaining calls only count or record.
 */
#include "scriptedoperator.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

namespace testsupport {

// What setOperator hands back is kept so the destructor can put it back.
ScriptedOperator::ScriptedOperator() { previous_ = platform::setOperator(this); }

ScriptedOperator::~ScriptedOperator() {
    // Restored first; the checks below are non-fatal, so the destructor always runs to the end.
    platform::setOperator(previous_);
    for (const auto& a : msgAnswers_)
        ADD_FAILURE() << "expected message box never shown: " << a.fragment.toStdString();
    for (const auto& a : inputAnswers_)
        ADD_FAILURE() << "expected input box never shown: " << a.fragment.toStdString();
    if (!dateAnswers_.empty()) ADD_FAILURE() << "expected date picker never shown";
    if (!fileAnswers_.empty()) ADD_FAILURE() << "expected file dialog never shown";
}

// Returns *this so scripts chain, e.g. op.expectMsgBox(a, 1).expectMsgBox(b, 1).
ScriptedOperator& ScriptedOperator::expectMsgBox(const QString& fragment, int answer) {
    msgAnswers_.push_back({fragment, answer});
    return *this;
}

ScriptedOperator& ScriptedOperator::expectInput(const QString& fragment, std::optional<QString> answer) {
    inputAnswers_.push_back({fragment, std::move(answer)});
    return *this;
}

// A second handler for the same class name replaces the first; handlers are not used up.
ScriptedOperator& ScriptedOperator::onModal(const QString& className, std::function<int(QObject*)> handler) {
    modalHandlers_[className] = std::move(handler);
    return *this;
}

// Consulted only once the scripted message answers have run out.
ScriptedOperator& ScriptedOperator::answerOthers(std::function<int(const Shown&)> answer) {
    otrasRespuestas_ = std::move(answer);
    return *this;
}

// Masked with ButtonMask first so other flags do not change the choice: YesNo gives No, OKCancel
// gives Cancel, and OK alone or any combination not listed gives OK.
int ScriptedOperator::leaving(const Shown& box) {
    switch (box.buttons & platform::mb::ButtonMask) {
    case platform::mb::AbortRetryIgnore:
        return platform::answer::Abort;
    case platform::mb::RetryCancel:
    case platform::mb::OKCancel:
    case platform::mb::YesNoCancel:
        return platform::answer::Cancel;
    case platform::mb::YesNo:
        return platform::answer::No;
    default:
        return platform::answer::OK;
    }
}

ScriptedOperator& ScriptedOperator::expectDate(std::optional<QDate> answer) {
    dateAnswers_.push_back(answer);
    return *this;
}

ScriptedOperator& ScriptedOperator::expectOpenFile(std::optional<QString> answer) {
    fileAnswers_.push_back(std::move(answer));
    return *this;
}

int ScriptedOperator::msgBox(const QString& prompt, int buttons, const QString& title) {
    // Recorded before anything else, so unexpected boxes and boxes answered by the fallback also
    // appear in shown.
    shown.push_back({prompt, buttons, title});
    if (msgAnswers_.empty() && otrasRespuestas_) return otrasRespuestas_(shown.back());
    if (msgAnswers_.empty()) {
        ADD_FAILURE() << "unexpected message box: [" << title.toStdString() << "] " << prompt.toStdString();
        // An unexpected box fails the test without stopping it and answers Cancel so the program
        // can go on.
        return platform::answer::Cancel;
    }
    const MsgAnswer next = msgAnswers_.front();
    msgAnswers_.pop_front();
    // The fragment is matched as a substring; a mismatch is non-fatal and the scripted answer is
    // still returned, so the answers after it stay in step.
    EXPECT_TRUE(prompt.contains(next.fragment))
        << "message box \"" << prompt.toStdString() << "\" where one with \"" << next.fragment.toStdString()
        << "\" was expected";
    return next.answer;
}

// The default text is ignored: the answer is whatever was scripted.
std::optional<QString> ScriptedOperator::inputBox(const QString& prompt, const QString& title, const QString&) {
    if (inputAnswers_.empty()) {
        ADD_FAILURE() << "unexpected input box: [" << title.toStdString() << "] " << prompt.toStdString();
        return std::nullopt;
    }
    const InputAnswer next = inputAnswers_.front();
    inputAnswers_.pop_front();
    EXPECT_TRUE(prompt.contains(next.fragment)) << "input box \"" << prompt.toStdString() << "\"";
    return next.answer;
}

int ScriptedOperator::showModal(QObject* form) {
    // A null form gives an empty class name, which only a handler registered under the empty name
    // would match.
    const QString name = form ? QString::fromLatin1(form->metaObject()->className()) : QString();
    // Recorded before the lookup, so unhandled forms appear in modalsShown too.
    modalsShown << name;
    const auto it = modalHandlers_.find(name);
    if (it == modalHandlers_.end()) {
        ADD_FAILURE() << "unexpected modal form: " << name.toStdString();
        return 0;
    }
    return it->second(form);
}

bool ScriptedOperator::pickDate(QDate& date) {
    if (dateAnswers_.empty()) {
        ADD_FAILURE() << "unexpected date picker";
        return false;
    }
    const auto next = dateAnswers_.front();
    dateAnswers_.pop_front();
    // A scripted nullopt plays a cancelled picker: date is left as it was.
    if (!next) return false;
    date = *next;
    return true;
}

std::optional<QString> ScriptedOperator::openFile(const QString& title, const QString&) {
    if (fileAnswers_.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << title.toStdString();
        return std::nullopt;
    }
    const auto next = fileAnswers_.front();
    fileAnswers_.pop_front();
    return next;
}

// These record or count the request without acting on it; only processEvents does real work,
// running Qt's pending events.
void ScriptedOperator::openDocument(const QString& pathOrUrl) { documentsOpened << pathOrUrl; }
void ScriptedOperator::prepareForm(QObject*) { ++prepared; }
void ScriptedOperator::endProgram() { ++endRequests; }
void ScriptedOperator::processEvents() { QCoreApplication::processEvents(); }

} // namespace testsupport
