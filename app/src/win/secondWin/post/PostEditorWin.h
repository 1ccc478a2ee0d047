#pragma once

#include "static/net/ColumnEndpoints.h"
#include "win/secondWin/EditFormWin.h"

#include <QString>

#include <optional>

class PostForm;
class TouchArea;

// The frame of a column post's editor in the second layer: the editor frame
// with the post loaded by its id and the kind's list loaded again after a
// save or delete.
//
// Nothing is saved before the post has loaded: the form would still be empty
// and saving it would wipe the post's text, pictures and thumbnail. A save
// tapped before says so and asks for the post again when the first try failed.
class PostEditorWin : public EditFormWin {
    Q_OBJECT
public:
    [[nodiscard]] qint64 postId() const { return m_postId; }
    // Whether the post has loaded and the form shows it.
    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    // The bar's buttons.
    TouchArea* deleteBn = nullptr;
    TouchArea* saveBn = nullptr;

protected:
    // `title` heads the editor bar.
    PostEditorWin(ColumnEndpoints::PostKind kind, qint64 postId, const QString& title);

    // The card in mContent that the editor adds its fields to.
    [[nodiscard]] PostForm* form() const { return m_form; }
    // The end of an editor's constructor: attaches the scroller, adds the
    // editor to the second layer and asks for the post.
    void open();
    // Puts a loaded post into the form; false when the reply did not hold one.
    virtual bool fill(const ColumnReplies::PostDetails& post) = 0;
    // The post as the form holds it; nullopt (a toast said why) when a
    // required field is empty.
    [[nodiscard]] virtual std::optional<ColumnEndpoints::ArticleFields> checkedFields() const = 0;

    // saveBn: once the post has loaded, the checks, then modify(). An editor
    // with work of its own before the request (an upload) overrides it and
    // calls isSaveAllowed() first.
    void save() override;
    // Returns whether a save may go ahead; before the post has loaded it
    // says so in a toast and asks for the post again if no request is under way.
    [[nodiscard]] bool isSaveAllowed();
    // Sends modify_article.php; success closes the editor and reloads the list.
    void modify(const ColumnEndpoints::ArticleFields& post);

    [[nodiscard]] std::function<void()> listReload() const override;

private:
    void load();
    // deleteBn: the question, then delete_article.php.
    void deleteItem() override;

    PostForm* m_form;
    ColumnEndpoints::PostKind m_kind;
    qint64 m_postId;
    bool m_loaded = false;
    bool m_loading = false;
};
