#pragma once

#include "PageWin.h"

#include <QPointer>

class BlogDataList;
class ColumnTopBar;
class CommonBg;
class ContentWin;
class SoundDataList;
class VideoDataList;

// The column tab (page 0): the top bar over the doctor's posts in three lists
// side by side, blogs, sounds and videos, one of them shown at a time.
class ColumnWin : public PageWin {
    Q_OBJECT
public:
    // The lists by tab index, left to right, and their marker frames in the top bar.
    static constexpr int BLOG_LIST = 0, SOUND_LIST = 1, VIDEO_LIST = 2;
    static constexpr int BLOG_MARKER = 1, SOUND_MARKER = 2, VIDEO_MARKER = 3;
    static constexpr qint64 SWITCH_MS = 200;
    // The background reaches this far up under the top bar.
    static constexpr double UNDER_BAR = 10;

    // Registers itself in GlobalConstant::myColumnWin, goes into `content`,
    // builds the three lists (each sends its request at once) and shows list `curLoadItemId`.
    explicit ColumnWin(ContentWin* content, int curLoadItemId = BLOG_LIST);

    // Makes list `id` current with the switching slide; other ids change nothing.
    void initColumnWin(int id);
    void setBlog();
    void setVoice();
    void setVideo();
    // Marker frame `marker` in the top bar, then list `list`.
    void selectSubList(int marker, int list) override;
    void reloadLists() override;

    // initColumnWin of GlobalConstant::myColumnWin; nothing while there is none.
    static void showList(int id);

    // The lists' visible height: the page's room below the top bar, plus the
    // part of the background under the bar.
    static double maskHeight();

    ColumnTopBar* columnTop = nullptr;
    CommonBg* bg = nullptr;
    QPointer<BlogDataList> blogDataList;
    QPointer<SoundDataList> soundDataList;
    QPointer<VideoDataList> videoDataList;
    int myLoadItemId = BLOG_LIST;
    int lastItemId = BLOG_LIST;

protected:
    void onRemoved() override;

private:
    Node* listOf(int id) const;
    // Brings list `id` in from the side it lies on and sends the previous one to the other side.
    void switchTo(int id);
};
