#pragma once

#include "display/Node.h"

class Label;

// The opening screen, shown from the first moment until the opening reply
// has been handled. Its origin sits at the screen centre.
class ActionOpenning : public Node {
    Q_OBJECT
public:
    explicit ActionOpenning(Node* s);

    // Fades out over 0.5 s, then removes itself.
    void OpenningClose();

    Node* mLoadingLogo() const { return m_logo; }
    Node* mLoadingText() const { return m_caption; }
    Label* txtVersion() const { return m_version; }
    Label* txtLoading() const { return m_loading; }

private:
    Node* buildLogo();
    Node* buildCaption();

    Node* m_logo = nullptr;
    Node* m_caption = nullptr;
    Label* m_version = nullptr;
    Label* m_loading = nullptr;
};
