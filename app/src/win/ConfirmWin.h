#pragma once

#include "DialogFrame.h"

// The question with OK and Cancel. One at a time: a question asked while
// another shows is lost with its callbacks.
class ConfirmWin : public DialogFrame {
    Q_OBJECT
public:
    // Returns the dialog, or nullptr when one was already showing.
    static ConfirmWin* show(Node* s, const QString& msg, Callback ok = {}, Callback cancel = {});
    static ConfirmWin* show(const QString& msg, Callback ok = {}, Callback cancel = {});
    // Asks on the stage for the window `owner`: the question closes with the
    // owner (its back key closes both), and an answer runs only while the owner
    // lives. Returns nullptr when a question was already showing.
    static ConfirmWin* askFor(const Node* owner, const QString& msg, Callback ok, Callback cancel = {});
    // The same with the buttons' faces of its own.
    static ConfirmWin* askFor(const Node* owner, const QString& msg, const Captions& captions, Callback ok,
                              Callback cancel = {});

    void Dispose() { removeFromParent(); }
    QString message() const { return m_msg; }
    Node* mConfirmWin() const { return m_box; }
    TouchArea* mConfirmOK() const { return okArea(); }
    TouchArea* mConfirmCancel() const { return cancelArea(); }

protected:
    void onRemoved() override;

private:
    ConfirmWin(const QString& msg, Callback ok, Callback cancel, Node* box, const Captions& captions);
    static ConfirmWin* show(Node* s, const QString& msg, const Captions& captions, Callback ok, Callback cancel);

    QString m_msg;
    Node* m_box;
};
