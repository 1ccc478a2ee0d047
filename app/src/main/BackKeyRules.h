#pragma once

class QString;

// What the phone's back key does: the first rule that applies closes one
// thing, or asks whether to quit; nothing more happens on that press.
class BackKeyRules {
public:
    BackKeyRules() = delete;

    // Carries out the first rule that applies. Before the sign-in phase no
    // rule applies and nothing happens.
    static void apply();

    // The text of the quit question.
    static QString quitQuestion();

private:
    // A hold made with Space or Enter is taken back before anything closes.
    static bool cancelKeyHold();
    static bool closeBrowser();
    static bool closeDatePicker();
    static bool closeTimePicker();
    // A picture viewer opened from the patient dialog goes before the dialog.
    static bool closeDialogViewer();
    static bool closeDialog();
    // A picture viewer opened over a window of the top-most layer goes before that window.
    static bool closeTopmostViewer();
    static bool closeShare();
    static bool closeNewPageMenu();
    static bool askQuitWhileSigningIn();
    static bool closeThirdLayerViewer();
    static bool closeThirdLayerWin();
    static bool closeSecondLayerWin();
    static bool closeMoreSettings();
    static bool askQuitFromMainForm();

    static void askQuit();
};
