/*
 * Declares a notice created only through show(), since the constructor is private, with getters
 * for its text, box and button.
 */
#pragma once

#include "DialogFrame.h"

// A notice with a single OK button.
class NotificationConfirmWin : public DialogFrame {
    Q_OBJECT
public:
    static NotificationConfirmWin* show(Node* s, const QString& msg, Callback ok = {});

    QString message() const { return m_msg; }
    Node* mNotificationConfirmWin() const { return m_box; }
    TouchArea* mConfirmOK() const { return okArea(); }

protected:
    // Switches off the buttons that show() switched on.
    void onRemoved() override { setButtonsActive(false); }

private:
    NotificationConfirmWin(const QString& msg, Callback ok, Node* box);
    QString m_msg;
    Node* m_box;
};
