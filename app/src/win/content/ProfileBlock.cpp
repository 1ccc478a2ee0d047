/*
 * Lays out the doctor's photo frame and text lines, then fills them from a profile reply. make()
 * creates the nodes under the caller's parent and returns a plain bundle of pointers to the parts
 * that change later; show() writes a reply through such a bundle. The downloaded picture is kept
 * apart, in a QPointer that the caller owns, so a later call can find and replace the earlier
 * photo.
 */
#include "ProfileBlock.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/ServerText.h"
#include "static/GlobalConstant.h"
#include "static/net/HomeReplies.h"
#include "static/theme/Theme.h"

#include <QUrl>

namespace {

constexpr double RING = 4;
// Of the first line, the name takes this share; the title the rest.
constexpr double NAME_SHARE = 0.6;

void showPhoto(Node* frame, const QString& address, QPointer<Picture>& picture)
{
    // Without an address the photo already shown, or the placeholder, stays as it is.
    if (address.isEmpty())
        return;
    if (picture)
        picture->removeFromParent();
    picture = new Picture(QUrl(address), ProfileBlock::PHOTO_SIZE, ProfileBlock::PHOTO_SIZE, frame);
    picture->setFill(Picture::Fill::Crop);
    // A picture that is not ready stays hidden, so the placeholder is seen until loaded fires.
    picture->setVisible(picture->isReady());
    // The handlers capture this pointer and not the `picture` reference: by the time a signal
    // comes, the caller's variable may hold a newer photo or be gone.
    Picture* shownPicture = picture;
    QObject::connect(shownPicture, &Picture::loaded, shownPicture, [shownPicture] { shownPicture->setVisible(true); });
    QObject::connect(shownPicture, &Picture::failed, shownPicture,
                     [shownPicture] { shownPicture->removeFromParent(); });
}

} // namespace

ProfileBlock ProfileBlock::make(Node* parent, double photoY)
{
    // The ring sticks out by RING on each side: 100 + 2 * 4 = 108 wide, placed at x 34 - 4 = 30.
    auto* ring = new Rect(PHOTO_SIZE + 2 * RING, PHOTO_SIZE + 2 * RING, Theme::Card, parent);
    ring->setRadius(Theme::Radius + RING);
    ring->setPos(PHOTO_X - RING, photoY - RING);
    auto* photo = new Node(parent);
    photo->setPos(PHOTO_X, photoY);
    auto* placeholder = new Rect(PHOTO_SIZE, PHOTO_SIZE, Theme::BrandLight, photo);
    placeholder->setRadius(Theme::Radius);
    new Picture(QUrl(QStringLiteral("qrc:/icons/remind-photo.svg")), PHOTO_SIZE, PHOTO_SIZE, photo);

    auto* name = new Label(QString(), Theme::FontTitle, Theme::TextOnBrand, parent);
    name->setBold(true);
    name->setPos(TEXT_X, photoY - 2);
    auto* title = new Label(QString(), Theme::FontSmall, Theme::BrandLight, parent);
    title->setPos(TEXT_X, photoY + 8);
    auto* hospital = new Label(QString(), Theme::FontSmall, Theme::TextOnBrand, parent);
    hospital->setPos(TEXT_X, photoY + 46);
    auto* fans = new Label(QString(), Theme::FontSmall, Theme::BrandLight, parent);
    fans->setPos(TEXT_X, photoY + 84);
    // Server texts: bounded before layout, one line each; name and title share the first line.
    const double lineWidth = GlobalConstant::MAIN_WIDTH - TEXT_X - Theme::Margin;
    for (Label* label : {name, title, hospital, fans}) {
        label->setServerKind(ServerText::Kind::Field);
        label->setElideWidth(lineWidth);
    }
    name->setElideWidth(lineWidth * NAME_SHARE);
    title->setElideWidth(lineWidth * (1 - NAME_SHARE) - TITLE_GAP);
    return {photo, name, title, hospital, fans};
}

void ProfileBlock::show(const DoctorInfoReply& info, QPointer<Picture>& picture) const
{
    showPhoto(mPhoto, info.photo, picture);
    txtName->setText(info.name);
    txtTitle->setText(info.title);
    // Must follow the name's setText(), because the title starts where the measured name ends: a
    // name 120 wide puts it at 166 + 120 + 10 = 296.
    txtTitle->setX(txtName->x() + txtName->textWidth() + TITLE_GAP);
    txtHospital->setText(info.hospital + QLatin1Char(' ') + info.department);
    fansTxt->setText(info.followers + QStringLiteral("位粉丝"));
}
