/*
 * Switches between the tab pages and makes each one when it is first asked for. initContentWin
 * records the chosen id and sets the header's title, then setContentPage makes the page if needed
 * and walks over the pages made so far, showing one and hiding the rest. On that walk noteShown
 * keeps the time each page went out of sight, which decides whether its lists are reloaded on
 * return.
 */
#include "ContentWin.h"

#include "static/GlobalConstant.h"
#include "time/Scheduler.h"
#include "win/HeaderWin.h"
#include "win/content/PageWin.h"
#include "win/content/bg/CommonBg.h"

namespace {
std::array<ContentWin::PageFactory, ContentWin::PAGE_COUNT>& factories()
{
    // Built on the first call, so registering a page works even from another file's static
    // initialisers.
    static std::array<ContentWin::PageFactory, ContentWin::PAGE_COUNT> makers;
    return makers;
}
} // namespace

void ContentWin::registerPage(int id, PageFactory make)
{
    if (isPageId(id))
        factories()[id] = std::move(make);
}

ContentWin::ContentWin(int curShowPageId)
{
    GlobalConstant::myContentWin = this;
    setPos(0, 0);
    initContentWin(curShowPageId);
}

void ContentWin::initContentWin(int id)
{
    if (!isPageId(id))
        return;
    myShowPageId = id;
    if (HeaderWin* header = GlobalConstant::myHeaderWin)
        header->setTitle(titleArr[id]);
    setContentPage(id);
}

void ContentWin::setContentPage(int showPageId)
{
    if (!isPageId(showPageId))
        return;
    if (!m_pages[showPageId])
        m_pages[showPageId] = makePage(showPageId);
    for (int id = 0; id < PAGE_COUNT; ++id)
        if (m_pages[id]) {
            noteShown(id, id == showPageId);
            m_pages[id]->setVisible(id == showPageId);
        }
}

void ContentWin::noteShown(int id, bool shown)
{
    qint64& hiddenSince = m_hiddenSince[id];
    const qint64 now = Scheduler::instance()->now();
    // Only the first hiding sets the time; later switches between other pages leave it. A page
    // hidden at 10000 and passed over at 50000 still counts from 10000, so showing it at 70000
    // makes 60000 ms and reloads it.
    if (!shown) {
        if (hiddenSince == NOT_HIDDEN)
            hiddenSince = now;
        return;
    }
    const bool longAway = hiddenSince != NOT_HIDDEN && now - hiddenSince >= RELOAD_AFTER_MS;
    hiddenSince = NOT_HIDDEN;
    if (longAway)
        m_pages[id]->reloadLists();
}

PageWin* ContentWin::makePage(int id)
{
    const PageFactory& make = factories()[id];
    PageWin* page = make ? make(this) : nullptr;
    if (!page) {
        page = new PageWin();
        new CommonBg(page);
    }
    // Pages add themselves; one that did not goes on top here.
    if (page->parentNode() != this)
        addChild(page);
    return page;
}

PageWin* ContentWin::page(int id) const
{
    return isPageId(id) ? m_pages[id].data() : nullptr;
}

void ContentWin::showDoctorInfo() const
{
    for (const QPointer<PageWin>& page : m_pages)
        if (page)
            page->setDoctorInfo();
}

void ContentWin::onRemoved()
{
    setAlpha(0);
}
