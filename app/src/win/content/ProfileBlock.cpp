#include "ProfileBlock.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "static/ReplyMember.h"

#include <QJsonObject>
#include <QUrl>

namespace {

// Server values are shown as they came, numbers and texts alike.
QString shown(const QJsonObject& info, const char* key)
{
    return ReplyMember::shownOrEmpty(info, QLatin1String(key));
}

void showPhoto(Node* frame, const QString& address, QPointer<Picture>& picture)
{
    if (address.isEmpty())
        return;
    if (picture)
        picture->removeFromParent();
    picture = new Picture(QUrl(address), ProfileBlock::PHOTO_SIZE, ProfileBlock::PHOTO_SIZE, frame);
    picture->setFill(Picture::Fill::Crop);
    picture->setVisible(picture->isReady());
    Picture* shownPicture = picture;
    QObject::connect(shownPicture, &Picture::loaded, shownPicture, [shownPicture] { shownPicture->setVisible(true); });
    QObject::connect(shownPicture, &Picture::failed, shownPicture,
                     [shownPicture] { shownPicture->removeFromParent(); });
}

} // namespace

void ProfileBlock::show(const QJsonObject& info, QPointer<Picture>& picture) const
{
    showPhoto(mPhoto, ReplyMember::textOf(info, QStringLiteral("photo")).value_or(QString()), picture);
    txtName->setText(shown(info, "name"));
    txtTitle->setText(shown(info, "title"));
    txtTitle->setX(txtName->x() + txtName->textWidth() + TITLE_GAP);
    txtHospital->setText(shown(info, "hospital") + QLatin1Char(' ') + shown(info, "department"));
    fansTxt->setText(shown(info, "focuscount") + QStringLiteral("位粉丝"));
}
