#pragma once

#include "SubScreenWin.h"
#include "main/item/PictureUrls.h"

#include <QPointer>
#include <QStringList>

struct BookingDescriptionReply;
class EasingAction;
class EasingX;
class Label;
class Rect;

// The patient's symptom description for a booking: the pictures in a strip
// that drags sideways, and the text below, scrolling when it is long.
class SymptomDescWin : public SubScreenWin {
    Q_OBJECT
public:
    static constexpr double THUMB_SIZE = 95;
    static constexpr double THUMB_STEP = 100;

    // Goes into the third layer and asks for the description of booking `oid`.
    explicit SymptomDescWin(qint64 oid);

    qint64 oid() const { return m_oid; }
    // The pictures' addresses and ids as received, in order.
    const QStringList& pictureUrls() const { return m_urls; }
    const QStringList& pictureIds() const { return m_ids; }

    Label* contentTxt = nullptr;
    Node* mPictureList = nullptr;
    Rect* mMask = nullptr;

protected:
    void onRemoved() override;

private:
    void buildStrip();
    void buildText();
    void show(const BookingDescriptionReply& reply);
    // Puts picture `index` of the description into the strip, at index x THUMB_STEP:
    // a thumbnail that opens the viewer on the description's pictures (no delete).
    void addPictureItem(int index, const QString& pid, const QString& url);

    qint64 m_oid;
    QStringList m_urls;
    QStringList m_ids;
    PictureUrls m_sharedUrls; // shared with the thumbnails and the viewer
    Node* m_textContent = nullptr;
    Rect* m_textCard = nullptr;
    QPointer<EasingX> m_stripEasing;
    QPointer<EasingAction> m_textEasing;
};
