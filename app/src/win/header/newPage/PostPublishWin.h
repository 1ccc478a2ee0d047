#pragma once

#include "NewPageEntryWin.h"
#include "static/net/ColumnEndpoints.h"

#include <QString>

class PostForm;
class TouchArea;

// A window of the new-post menu that publishes a column post: its caption
// above the post's card (a PostForm), and add_article.php once the window's
// own checks pass. While the request is under way the buttons take no taps;
// a failure gives them back with everything typed still in place.
class PostPublishWin : public NewPageEntryWin {
    Q_OBJECT
public:
    static constexpr double TOP = 15;
    static constexpr double CAPTION_H = 90;

    TouchArea* cancellBn = nullptr;
    TouchArea* saveBn = nullptr;

protected:
    explicit PostPublishWin(const QString& caption);

    [[nodiscard]] PostForm* form() const { return m_form; }
    // Adds cancellBn and saveBn below the window's fields and puts the
    // window into the top-most layer: the end of a window's constructor.
    void finishLayout();
    // saveBn: the window's checks, then publish().
    virtual void save() = 0;
    // Sends the post; on success shows `savedToast`, runs `reloadShown` and closes (see publish()).
    void publishPost(const ColumnEndpoints::ArticleFields& post, const QString& savedToast,
                     const std::function<void()>& reloadShown);

    void setButtonsActive(bool active) override;

private:
    PostForm* m_form;
};
