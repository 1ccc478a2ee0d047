#pragma once

#include "win/DialogFrame.h"

// An error message with two closing buttons; any number may show at once.
class AlertWin : public DialogFrame {
    Q_OBJECT
public:
    static AlertWin* show(const QString& msg, Callback ok = {}, Callback cancel = {});

    QString message() const { return m_msg; }
    TouchArea* mConfirmOK() const { return okArea(); }
    TouchArea* mConfirmCancel() const { return cancelArea(); }

protected:
    void onRemoved() override;

private:
    AlertWin(const QString& msg, Callback ok, Callback cancel, Node* box);
    QString m_msg;
};
