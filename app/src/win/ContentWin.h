#pragma once

#include "display/Node.h"

#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>

class PageWin;

// The content area under the header: shows one of the five tab pages. A page
// is made on its first visit and afterwards only hidden and shown, so it keeps
// its lists and scroll position; shown again after RELOAD_AFTER_MS or more
// away, it reloads its lists.
class ContentWin : public Node {
    Q_OBJECT
public:
    // The tab pages by id: their places in the content area, the footer and titleArr.
    static constexpr int COLUMN_PAGE = 0, REPLY_PAGE = 1, HOME_PAGE = 2, VIDEO_PAGE = 3, PERSONAL_PAGE = 4;
    static constexpr int PAGE_COUNT = 5;
    static constexpr qint64 RELOAD_AFTER_MS = 60000;
    // Page titles by page id: column, consultations, home, bookings, personal centre.
    static inline const QStringList titleArr{QStringLiteral("专栏管理"), QStringLiteral("回复咨询"),
                                             QStringLiteral("我的诊所"), QStringLiteral("视频预约"),
                                             QStringLiteral("个人中心")};

    using PageFactory = std::function<PageWin*(ContentWin*)>;
    // Installs what makes page `id` (0 to 4) on its first visit; an empty
    // factory takes it out again. Filled once at start-up. A page without a
    // factory shows the plain page background.
    static void registerPage(int id, PageFactory make);

    // Registers itself in GlobalConstant::myContentWin and shows page `curShowPageId`.
    explicit ContentWin(int curShowPageId = HOME_PAGE);

    // Shows page `id` and gives the header its title; remembers it as the chosen page.
    void initContentWin(int id);
    // Shows page `showPageId` and leaves the header's title alone. Other ids change nothing.
    // A page shown again RELOAD_AFTER_MS or more after it was hidden reloads its lists.
    void setContentPage(int showPageId);

    int myShowPageId = HOME_PAGE;
    // The page made for `id`, or nullptr before its first visit.
    PageWin* page(int id) const;
    // Tells every page made so far that GlobalConstant::myDoctorInfo changed.
    void showDoctorInfo() const;

protected:
    void onRemoved() override;

private:
    static bool isPageId(int id) { return id >= 0 && id < PAGE_COUNT; }
    PageWin* makePage(int id);
    // Marks when page `id` went out of sight, and reloads it when it comes back after a while.
    void noteShown(int id, bool shown);

    std::array<QPointer<PageWin>, PAGE_COUNT> m_pages;
    static constexpr qint64 NOT_HIDDEN = -1;
    std::array<qint64, PAGE_COUNT> m_hiddenSince{NOT_HIDDEN, NOT_HIDDEN, NOT_HIDDEN, NOT_HIDDEN, NOT_HIDDEN};
};
