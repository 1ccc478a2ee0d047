#pragma once

#include "display/Node.h"

#include <functional>

// The frame the doctor works in after signing in. From the bottom up it holds
// the content area, the header, the offline banner under it, the footer, the
// second and the third layer.
// It is made off screen to the right, filled and slid in by each sign-in
// attempt, and scaled to the screen so its contents are in design units.
class MainForm : public Node {
    Q_OBJECT
public:
    // Makes the footer tab bar; installed once at start-up. Without one the
    // frame gets a plain bar of the footer's height.
    static inline std::function<Node*()> footerFactory;

    // Registers itself in GlobalConstant::myMainForm and goes on top of the root.
    MainForm();

    // Builds the contents anew, replacing those of an earlier attempt.
    void initMainForm();
    // Loads the doctor's profile into GlobalConstant::myDoctorInfo and builds
    // the home page; a failed load builds it without the profile (an empty
    // myDoctorInfo), which the page then asks for on its own.
    void getDoctorInfo();

protected:
    void onRemoved() override;

private:
    static Node* makeFooter();
};
