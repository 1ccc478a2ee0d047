#pragma once

#include "display/Node.h"

#include <QPointer>
#include <QString>

#include <functional>

struct BookingDetailReply;
class EasingAction;
class Label;
class Rect;
class TouchArea;

// A booking's detail in the second layer: day, time, duration, fee, remark,
// patient and state, with the symptoms, the patient's history, a chat with
// the patient and the pre-diagnosis memo one tap away.
class EditBookingWin : public Node {
    Q_OBJECT
public:
    static constexpr int PENDING = 1;
    static constexpr int EXECUTED = 2;

    // What opens the chat with patient `uid`; installed once at start-up. The
    // chat button stays inert while it is empty or the patient is unknown.
    static inline std::function<Node*(const QString& uid)> makePatientDialog;

    // Registers itself in GlobalConstant::myEditBookingWin and asks for booking `oid`.
    explicit EditBookingWin(qint64 oid, Node* parent = nullptr);

    qint64 oid() const { return m_oid; }
    QString uid() const { return m_uid; }
    QString did() const { return m_did; }
    // Returns the address of the patient's history page: the page's address with
    // the patient's `uid`, percent-encoded. The notes button opens it once the patient is known.
    [[nodiscard]] QString historyAddress() const;

    Node* mContent = nullptr;
    Rect* mMask = nullptr;
    Label* dayTxt = nullptr;
    Label* timeTxt = nullptr;
    Label* durationTxt = nullptr;
    Label* priceTxt = nullptr;
    Label* remarkTxt = nullptr;
    Label* userNameTxt = nullptr;
    Node* pending = nullptr;
    Node* executed = nullptr;
    TouchArea* diseaseBn = nullptr;
    TouchArea* notesBn = nullptr;
    TouchArea* sendInfoBn = nullptr;
    TouchArea* memoBn = nullptr;

protected:
    void onRemoved() override;

private:
    void buildPage();
    Label* addField(Node* card, const QString& caption, int row);
    Node* addStamp(Node* card, const QString& caption, const QColor& color);
    TouchArea* addButton(const QString& caption, int index, std::function<void()> action);
    void show(const BookingDetailReply& reply);
    void updatePatientButtons();
    static void setUsable(TouchArea* button, bool usable);
    // Opens a sub-screen in the third layer unless one is open or sliding.
    void openSubWindow(const std::function<Node*()>& make);
    void openHistory();
    void openDialog();

    qint64 m_oid;
    QString m_uid;
    QString m_did;
    QPointer<Node> m_subWindow;
    QPointer<Node> m_dialog;
    QPointer<EasingAction> m_easing;
};
