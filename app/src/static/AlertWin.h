#pragma once

#include "win/DialogFrame.h"

// An error message; any number may show at once. A plain message (no cancel
// callback) has one closing button, 确定; one with a cancel callback has 取消 too.
class AlertWin : public DialogFrame {
    Q_OBJECT
public:
    static AlertWin* show(const QString& msg, Callback ok = {}, Callback cancel = {});

    QString message() const { return m_msg; }
    TouchArea* mConfirmOK() const { return okArea(); }
    // Null for a plain message.
    TouchArea* mConfirmCancel() const { return cancelArea(); }

protected:
    void onRemoved() override;

private:
    AlertWin(const QString& msg, Callback ok, Callback cancel, Node* box);
    QString m_msg;
};
