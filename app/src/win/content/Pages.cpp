#include "Pages.h"

#include "PersonalWin.h"
#include "RemindWin.h"
#include "main/MainForm.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/HeaderWin.h"
#include "win/header/NewPageWin.h"

namespace {
constexpr int PERSONAL_PAGE = 4;
} // namespace

void Pages::registerAll()
{
    MainForm::footerFactory = [] { return new FooterWin(); };
    HeaderWin::addBnAction = [] { NewPageWin::open(); };
    ContentWin::registerPage(ContentWin::HOME_PAGE, [](ContentWin* content) { return new RemindWin(content); });
    ContentWin::registerPage(PERSONAL_PAGE, [](ContentWin* content) { return new PersonalWin(content); });
}
