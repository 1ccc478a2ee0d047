/*
 * Draws one patient row and opens that patient's dialog on a tap. The constructor keeps the data,
 * and build() later makes the nodes from it, so the public node pointers must be tested before use
 * on a row not yet built. A tap runs through tapped() to openPatientDialog(), whose result decides
 * whether the red dot goes.
 */
#include "PersonalConsultingCell.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TextScale.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"
#include "static/widgets/RowGrowth.h"
#include "win/secondWin/SecondLayerWin.h"

namespace {

// Splits at blanks and keeps the first piece: "2024-05-01 09:30" gives "2024-05-01", and a text
// without a blank comes back whole.
QString dateOf(const QString& dateTime)
{
    return dateTime.section(QLatin1Char(' '), 0, 0);
}

} // namespace

PersonalConsultingCell::PersonalConsultingCell(const QString& uid, const QString& userName, const QString& userPhoto,
                                               const QString& lasttime, const QString& nexttime, bool isNew,
                                               Node* parent)
    : LazyRow(GlobalConstant::MAIN_WIDTH, scaledHeight(), parent), m_uid(uid), m_userName(userName),
      m_userPhoto(userPhoto), m_lasttime(lasttime), m_nexttime(nexttime), m_isNew(isNew)
{
}

QString PersonalConsultingCell::messageText(const QString& lasttime, const QString& nexttime)
{
    QString line;
    if (!lasttime.isEmpty())
        line = QStringLiteral("上次预约：") + dateOf(lasttime);
    // The blank depends on the first part alone: with no last booking the line starts directly
    // with the next one, and with no next booking it ends in this blank.
    if (!line.isEmpty())
        line += QLatin1Char(' ');
    if (!nexttime.isEmpty())
        line += QStringLiteral("下次预约：") + dateOf(nexttime);
    return line;
}

// Static, so that the constructor can hand it to LazyRow before the row exists; build() calls it
// again and must get the same height.
double PersonalConsultingCell::scaledHeight()
{
    return HEIGHT + TextScale::lineGrowth(Theme::FontBody) + TextScale::lineGrowth(Theme::FontSmall);
}

void PersonalConsultingCell::build()
{
    const double height = scaledHeight();
    new Rect(GlobalConstant::MAIN_WIDTH, height, Theme::Card, this);
    auto* line = new Rect(GlobalConstant::MAIN_WIDTH - TEXT_X, 1, Theme::Line, this);
    // The line takes the row's last unit of height, so it follows the scaled height and not
    // HEIGHT.
    line->setPos(TEXT_X, height - 1);

    auto* placeholder = new Rect(PHOTO_SIZE, PHOTO_SIZE, Theme::BrandLight, this);
    // Half the side as radius turns the square into a circle, here 43 for a side of 86.
    placeholder->setRadius(PHOTO_SIZE / 2);
    placeholder->setPos(PHOTO_X, PHOTO_Y);
    // A photo that fails to load stays empty over the placeholder.
    if (!m_userPhoto.isEmpty()) {
        // Made after the placeholder and at the same place, so a loaded photo covers it. Without
        // an address mPhoto stays null even in a built row.
        mPhoto = new Picture(QUrl(m_userPhoto), PHOTO_SIZE, PHOTO_SIZE, this);
        mPhoto->setFill(Picture::Fill::Crop);
        mPhoto->setPos(PHOTO_X, PHOTO_Y);
    }

    const double textWidth = GlobalConstant::MAIN_WIDTH - TEXT_X - Theme::Margin;
    userNameTxt = new Label(m_userName, Theme::FontBody, Theme::Text, this);
    userNameTxt->setElideWidth(textWidth);
    userNameTxt->setPos(TEXT_X, 16);
    messageTxt = new Label(messageText(m_lasttime, m_nexttime), Theme::FontSmall, Theme::TextMuted, this);
    messageTxt->setElideWidth(textWidth);
    messageTxt->setPos(TEXT_X, 62);
    // The fixed positions 16 and 62 are the design's; the stacking comes after both labels have
    // their text and place, and scaledHeight() has already added room for both fonts.
    RowGrowth::stack({userNameTxt, messageTxt});

    promptRedDot = new Rect(DOT_SIZE, DOT_SIZE, Theme::Danger, this);
    promptRedDot->setRadius(DOT_SIZE / 2);
    // Puts the dot in the photo's top right corner: 2 + 86 - 18 = 70, so its right edge ends with
    // the photo's at 88.
    promptRedDot->setPos(PHOTO_X + PHOTO_SIZE - DOT_SIZE, PHOTO_Y);
    promptRedDot->setVisible(m_isNew);

    clickBn = new TouchArea(GlobalConstant::MAIN_WIDTH, height, this);
    new TapTest(clickBn, [this] { tapped(); });
}

void PersonalConsultingCell::tapped()
{
    // The server is not told: the dot stays off until the frame is built anew.
    if (openPatientDialog())
        promptRedDot->setVisible(false);
}

bool PersonalConsultingCell::openPatientDialog()
{
    // Both cases return false, which makes tapped() leave the dot on. The factory is tested here
    // because calling an empty std::function throws.
    if (m_uid.isEmpty() || !dialogFactory)
        return false;
    return SecondLayerWin::openAlone([this] { return dialogFactory(m_uid); }, m_userName);
}
