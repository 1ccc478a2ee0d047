#pragma once

#include <QPointer>

class Label;
class Node;
class Picture;
struct DoctorInfoReply;

// The doctor's own lines as the home and the personal page show them: the
// photo in its frame, the name with the title after it, hospital and
// department, and the number of followers.
struct ProfileBlock {
    static constexpr double PHOTO_SIZE = 100;
    static constexpr double TITLE_GAP = 10;
    static constexpr double PHOTO_X = 34;
    static constexpr double TEXT_X = 166;

    // Builds the block in `parent`: the photo frame at (PHOTO_X, photoY) with a
    // placeholder, the lines to its right, all empty.
    static ProfileBlock make(Node* parent, double photoY);

    // Builds the block in `parent` and hands its parts to the window's members of the same names.
    template <typename Window> static void makeInto(Window& win, Node* parent, double photoY)
    {
        const ProfileBlock block = make(parent, photoY);
        win.mPhoto = block.mPhoto;
        win.txtName = block.txtName;
        win.txtTitle = block.txtTitle;
        win.txtHospital = block.txtHospital;
        win.fansTxt = block.fansTxt;
    }

    Node* mPhoto;
    Label* txtName;
    Label* txtTitle;
    Label* txtHospital;
    Label* fansTxt;

    // Fills the lines from the doctor's profile. A photo address replaces
    // `picture`, which shows once loaded over the frame's placeholder; one
    // that fails to load is dropped.
    void show(const DoctorInfoReply& info, QPointer<Picture>& picture) const;
};
