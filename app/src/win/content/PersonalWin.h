#pragma once

#include "PageWin.h"
#include "ProfileBlock.h"

#include <QPointer>

class ContentWin;
class Label;
class MoreSettingsWin;
class Picture;
class TouchArea;

// The personal tab (page 4): the doctor's profile block over a column of
// entries: the column posts, the service's web pages, the version check,
// further settings and sign-out.
class PersonalWin : public PageWin {
    Q_OBJECT
public:
    static constexpr double PHOTO_SIZE = ProfileBlock::PHOTO_SIZE;
    static constexpr double TITLE_GAP = ProfileBlock::TITLE_GAP;
    static constexpr double CARD_HEIGHT = 190;
    static constexpr double ROW_HEIGHT = 88;
    static constexpr double GROUP_GAP = 20;

    // Registers itself in GlobalConstant::myPersonalWin, goes into `content`
    // over the page background and fills the profile block if it is there.
    explicit PersonalWin(ContentWin* content);

    // Fills the profile block from GlobalConstant::myDoctorInfo; an empty one changes nothing.
    void setDoctorInfo() override;
    bool closeMoreSettings() override;

    // Forgets the remembered sign-in, then removes the main frame and starts the sign-in phase again.
    void actionLoginOut();

    Node* mPhoto = nullptr;
    Label* txtName = nullptr;
    Label* txtTitle = nullptr;
    Label* txtHospital = nullptr;
    Label* fansTxt = nullptr;

    TouchArea* columnBn = nullptr;
    TouchArea* myInfoBn = nullptr;
    TouchArea* sataBn = nullptr;
    TouchArea* callBn = nullptr;
    TouchArea* serviceBn = nullptr;
    TouchArea* verBn = nullptr;
    TouchArea* moreBn = nullptr;
    TouchArea* logoutBn = nullptr;

    // The open further-settings window, or empty.
    QPointer<MoreSettingsWin> moreSettings;

    // The statistics page's address for doctor `doctorId`.
    [[nodiscard]] static QString statisticsAddress(const QString& doctorId);

protected:
    void onRemoved() override;

private:
    void buildProfileCard();
    void buildEntries();
    // A row of the entry column at y; `side` is an optional text at its right.
    TouchArea* addEntry(double y, const QString& caption, const QString& side = {}, bool warning = false);
    void checkVersion();
    void openMoreSettings();
    void askToSignOut();
    static void restartSignIn();
    void setButtonsActive(bool on);

    Node* m_content = nullptr;
    QPointer<Picture> m_picture;
    bool m_signingOut = false;
};
