#include "Pages.h"

#include "BookingInfoCell.h"
#include "PersonalConsultingCell.h"
#include "PersonalWin.h"
#include "RemindWin.h"
#include "ReplyWin.h"
#include "VideoWin.h"
#include "main/MainForm.h"
#include "static/GlobalConstant.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/HeaderWin.h"
#include "win/content/ColumnDataList.h"
#include "win/header/NewPageWin.h"
#include "win/secondWin/DialogServiceWin.h"
#include "win/secondWin/EditBookingWin.h"
#include "win/secondWin/EditScheduleWin.h"
#include "win/topmostWin/ShareWin.h"
#include "win/topmostWin/TopmostMc.h"

namespace {
constexpr int PERSONAL_PAGE = 4;
} // namespace

void Pages::registerAll()
{
    MainForm::footerFactory = [] { return new FooterWin(); };
    HeaderWin::addBnAction = [] { NewPageWin::open(); };
    ContentWin::registerPage(ContentWin::HOME_PAGE, [](ContentWin* content) { return new RemindWin(content); });
    ContentWin::registerPage(ReplyWin::PAGE, [](ContentWin* content) { return new ReplyWin(content); });
    BookingInfoCell::makeSlotEditor = [](const QString& sid) { return new EditScheduleWin(sid); };
    ContentWin::registerPage(VideoWin::PAGE_ID, [](ContentWin* content) { return new VideoWin(content); });
    PersonalConsultingCell::dialogFactory = [](const QString& uid) { return new DialogServiceWin(uid); };
    EditBookingWin::makePatientDialog = [](const QString& uid) { return new DialogServiceWin(uid); };
    ColumnDataList::openSharePanel = [] { new ShareWin(GlobalConstant::myTopmostMc); };
    ContentWin::registerPage(PERSONAL_PAGE, [](ContentWin* content) { return new PersonalWin(content); });
}
