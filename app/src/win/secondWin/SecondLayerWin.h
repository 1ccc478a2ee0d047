#pragma once

#include "win/LayerWin.h"

#include <QString>

#include <functional>

// The layer of detail screens: inside the main frame right under the header,
// which stays visible above it and closes the screen with its back button.
class SecondLayerWin : public LayerWin {
    Q_OBJECT
public:
    static constexpr int OPEN_MS = 200;

    // Registers itself in GlobalConstant::mySecondWin and takes its place.
    SecondLayerWin();

    // Opens a detail screen: takes ownership of `mc`, puts it on top of the
    // layer, slides it in from the right edge and then hands it to the header's
    // back button. A non-empty `title` is the header's title while it is on top.
    void openWin(Node* mc, const QString& title = {});

    // Opens the window `make` returns, unless a detail screen is already in
    // the layer or sliding (one at a time: a second tap opens nothing), there
    // is no layer, or nothing is made. True when it opened.
    static bool openAlone(const std::function<Node*()>& make, const QString& title = {});

    // Closes a detail screen as the header's back button does (it slides out
    // and the back button goes), or takes it out at once when the header does
    // not hold it. Editors call it after a save or delete.
    static void closeAsBack(Node* win);

protected:
    // Takes the header's back button out of view again, or hands it and the
    // title to the screen below.
    void onWinCleared() override;
};
