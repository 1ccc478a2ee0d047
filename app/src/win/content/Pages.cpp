#include "Pages.h"

#include "RemindWin.h"
#include "main/MainForm.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"

void Pages::registerAll()
{
    MainForm::footerFactory = [] { return new FooterWin(); };
    ContentWin::registerPage(ContentWin::HOME_PAGE, [](ContentWin* content) { return new RemindWin(content); });
}
