#pragma once

#include "SubScreenWin.h"

#include <QJsonObject>

class TextEntry;
class TouchArea;

// The doctor's pre-diagnosis memo for a booking, edited in place and saved
// whole. Saving waits for the saved memo, so an unseen memo is never
// overwritten.
class PreDiagnosisMemo : public SubScreenWin {
    Q_OBJECT
public:
    // Goes into the third layer and asks for the memo of booking `oid`.
    explicit PreDiagnosisMemo(qint64 oid);

    qint64 oid() const { return m_oid; }
    // Whether the saved memo has arrived (saving is possible from then on).
    bool isLoaded() const { return m_loaded; }

    TextEntry* contentTxt = nullptr;
    TouchArea* saveBn = nullptr;
    TouchArea* cancelBn = nullptr;

private:
    void show(const QJsonObject& reply);
    void save();
    void setSaveUsable(bool usable);

    qint64 m_oid;
    bool m_loaded = false;
    bool m_saving = false;
};
