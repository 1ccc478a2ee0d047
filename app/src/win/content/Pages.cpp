#include "Pages.h"

#include "RemindWin.h"
#include "ReplyWin.h"
#include "main/MainForm.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/HeaderWin.h"
#include "win/header/NewPageWin.h"

void Pages::registerAll()
{
    MainForm::footerFactory = [] { return new FooterWin(); };
    HeaderWin::addBnAction = [] { NewPageWin::open(); };
    ContentWin::registerPage(ContentWin::HOME_PAGE, [](ContentWin* content) { return new RemindWin(content); });
    ContentWin::registerPage(ReplyWin::PAGE, [](ContentWin* content) { return new ReplyWin(content); });
}
