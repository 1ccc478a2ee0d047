#pragma once

#include "display/Node.h"

#include <QPointer>
#include <QString>

class Label;
class Rect;
class TouchArea;
class WebView;

// One web page inside the app: a header with a back button and, when offered,
// history back, reload and history forward; below the header a native web
// view fills the rest of the screen. At most one browser is open at a time;
// Dispose() closes it (the header's back button and the back key).
class BrowserWin : public Node {
    Q_OBJECT
public:
    static constexpr double HEADER_HEIGHT = 96;
    static constexpr double BUTTON_WIDTH = 88;

    // Whether the header offers history back, reload and history forward.
    enum class Navigation { Shown, Hidden };

    // Opens a browser in container `m` (it takes the container's scale) and
    // loads `url` when it is an http or https address; any other address
    // leaves only the header and background. Returns nullptr and opens
    // nothing while another browser is open.
    static BrowserWin* open(Node* m, const QString& url, Navigation navigation = Navigation::Shown);

    QString myURL;
    // True when the navigation buttons are shown.
    bool myControl = true;

    Rect* mBackground = nullptr;
    Node* mPayHeader = nullptr;
    TouchArea* mBack = nullptr;
    TouchArea* bnHistoryBack = nullptr;
    TouchArea* bnReFresh = nullptr;
    TouchArea* bnHistoryForward = nullptr;
    Label* txtLoading = nullptr;

protected:
    void onRemoved() override;

private:
    BrowserWin(const QString& url, Navigation navigation);
    void buildHeader();
    TouchArea* makeButton(const QString& icon, double x);
    void offerNavigation(bool on);
    void openWebView();
    QRect webViewport() const;
    void goBack();
    void reload();
    void goForward();

    QPointer<WebView> m_webView;
};
