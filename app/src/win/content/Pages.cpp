#include "Pages.h"

#include "RemindWin.h"
#include "VideoWin.h"
#include "main/MainForm.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"

void Pages::registerAll()
{
    MainForm::footerFactory = [] { return new FooterWin(); };
    ContentWin::registerPage(ContentWin::HOME_PAGE, [](ContentWin* content) { return new RemindWin(content); });
    ContentWin::registerPage(VideoWin::PAGE_ID, [](ContentWin* content) { return new VideoWin(content); });
}
