/*
 * Connects the frame, the pages and the list rows to the concrete windows they open. Each factory
 * is a function held by the class that uses it, so that class needs no header of the window it
 * opens, and this is the place that includes them all. The lambdas run later, on a page build or a
 * tap, and create a new object per call.
 */
#include "Pages.h"

#include "BookingInfoCell.h"
#include "ColumnWin.h"
#include "PersonalConsultingCell.h"
#include "PersonalWin.h"
#include "QuestionTabCell.h"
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
#include "win/secondWin/EditBlogWin.h"
#include "win/secondWin/EditBookingWin.h"
#include "win/secondWin/EditScheduleWin.h"
#include "win/secondWin/EditSoundWin.h"
#include "win/secondWin/EditTabWin.h"
#include "win/secondWin/EditVideoWin.h"
#include "win/topmostWin/ShareWin.h"
#include "win/topmostWin/TopmostMc.h"

void Pages::registerAll()
{
    MainForm::footerFactory = [] { return new FooterWin(); };
    HeaderWin::addBnAction = [] { NewPageWin::open(); };
    ContentWin::registerPage(ContentWin::HOME_PAGE, [](ContentWin* content) { return new RemindWin(content); });
    ContentWin::registerPage(ContentWin::REPLY_PAGE, [](ContentWin* content) { return new ReplyWin(content); });
    QuestionTabCell::tabWinFactory = [](qint64 tabId) { return new EditTabWin(tabId); };
    // Rows of free slots do nothing until this is set, as the cell's header states.
    BookingInfoCell::makeSlotEditor = [](const QString& sid) { return new EditScheduleWin(sid); };
    ContentWin::registerPage(ContentWin::VIDEO_PAGE, [](ContentWin* content) { return new VideoWin(content); });
    ContentWin::registerPage(ContentWin::COLUMN_PAGE, [](ContentWin* content) { return new ColumnWin(content); });
    ContentWin::registerPage(ContentWin::PERSONAL_PAGE, [](ContentWin* content) { return new PersonalWin(content); });
    // The return type is spelled out because the branches return pointers to different classes,
    // which a lambda cannot deduce to one type.
    ColumnDataList::editorFactory = [](ColumnDataList::Kind kind, qint64 postId) -> Node* {
        switch (kind) {
        case ColumnDataList::Kind::Sound:
            return new EditSoundWin(postId);
        case ColumnDataList::Kind::Blog:
            return new EditBlogWin(postId);
        case ColumnDataList::Kind::Video:
            return new EditVideoWin(postId);
        }
        // Reached only by a value outside the three enumerators; a new Kind needs its own case
        // above.
        return nullptr;
    };
    // The consultation row and the booking editor open the same patient dialog, each through its
    // own factory.
    PersonalConsultingCell::dialogFactory = [](const QString& uid) { return new DialogServiceWin(uid); };
    EditBookingWin::makePatientDialog = [](const QString& uid) { return new DialogServiceWin(uid); };
    // myTopmostMc is read when the panel opens, not at registration, which runs before the first
    // frame is built.
    ColumnDataList::openSharePanel = [] { new ShareWin(GlobalConstant::myTopmostMc); };
}
