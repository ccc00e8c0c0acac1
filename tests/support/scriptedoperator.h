#pragma once

#include "platform/operator.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace testsupport {

// An operator that answers from a script. Any question it was not told to expect fails the
// running test. It installs itself on construction and restores the previous one on
// destruction, where answers that were never asked for fail the test too.
class ScriptedOperator final : public platform::Operator {
public:
    struct Shown {
        QString prompt;
        int buttons = 0;
        QString title;
    };

    ScriptedOperator();
    ~ScriptedOperator() override;
    ScriptedOperator(const ScriptedOperator&) = delete;
    ScriptedOperator& operator=(const ScriptedOperator&) = delete;

    // The next message box must contain `fragment` in its prompt; it gets `answer`.
    ScriptedOperator& expectMsgBox(const QString& fragment, int answer);
    // The next input box must contain `fragment` in its prompt; nothing means cancel.
    ScriptedOperator& expectInput(const QString& fragment, std::optional<QString> answer);
    // Modal forms of this class (QObject class name) are handled by `handler`, which plays
    // the operator and returns the dialog's result.
    ScriptedOperator& onModal(const QString& className, std::function<int(QObject*)> handler);
    ScriptedOperator& expectDate(std::optional<QDate> answer);
    // Message boxes with no expected answer left go to `answer` instead of failing the test
    // (they are still recorded in `shown`): for runs where a failure may surface anywhere.
    ScriptedOperator& answerOthers(std::function<int(const Shown&)> answer);
    // The answer that leaves: Abort, Cancel, No or OK, by the buttons offered.
    static int leaving(const Shown& box);
    ScriptedOperator& expectOpenFile(std::optional<QString> answer);

    std::vector<Shown> shown;       // every message box, in order
    QStringList modalsShown;        // class names of every modal form shown
    QStringList documentsOpened;
    int prepared = 0;
    int endRequests = 0;            // times the program was asked to end
    std::vector<int> esperas;       // every report of a wait for a locked database, in order

    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& def) override;
    int showModal(QObject* form) override;
    bool pickDate(QDate& date) override;
    std::optional<QString> openFile(const QString& title, const QString& filter) override;
    void openDocument(const QString& pathOrUrl) override;
    void prepareForm(QObject* form) override;
    void endProgram() override;
    void processEvents() override;
    void esperaBaseDeDatos(int msEsperados) override { esperas.push_back(msEsperados); }

private:
    struct MsgAnswer {
        QString fragment;
        int answer;
    };
    struct InputAnswer {
        QString fragment;
        std::optional<QString> answer;
    };
    std::deque<MsgAnswer> msgAnswers_;
    std::deque<InputAnswer> inputAnswers_;
    std::deque<std::optional<QDate>> dateAnswers_;
    std::deque<std::optional<QString>> fileAnswers_;
    std::map<QString, std::function<int(QObject*)>> modalHandlers_;
    std::function<int(const Shown&)> otrasRespuestas_;
    platform::Operator* previous_ = nullptr;
};

} // namespace testsupport
