#include "Pages.h"

#include "BookingInfoCell.h"
#include "PersonalWin.h"
#include "QuestionTabCell.h"
#include "RemindWin.h"
#include "ReplyWin.h"
#include "VideoWin.h"
#include "main/MainForm.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/HeaderWin.h"
#include "win/header/NewPageWin.h"
#include "win/secondWin/EditScheduleWin.h"
#include "win/secondWin/EditTabWin.h"

namespace {
constexpr int PERSONAL_PAGE = 4;
} // namespace

void Pages::registerAll()
{
    MainForm::footerFactory = [] { return new FooterWin(); };
    HeaderWin::addBnAction = [] { NewPageWin::open(); };
    ContentWin::registerPage(ContentWin::HOME_PAGE, [](ContentWin* content) { return new RemindWin(content); });
    ContentWin::registerPage(ReplyWin::PAGE, [](ContentWin* content) { return new ReplyWin(content); });
    QuestionTabCell::tabWinFactory = [](qint64 tabId) { return new EditTabWin(tabId); };
    BookingInfoCell::makeSlotEditor = [](const QString& sid) { return new EditScheduleWin(sid); };
    ContentWin::registerPage(VideoWin::PAGE_ID, [](ContentWin* content) { return new VideoWin(content); });
    ContentWin::registerPage(PERSONAL_PAGE, [](ContentWin* content) { return new PersonalWin(content); });
}
