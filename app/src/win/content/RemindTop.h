#pragma once

#include "ProfileBlock.h"
#include "display/Node.h"
#include "static/GetNetData.h"
#include "static/net/TypedReply.h"

#include <QPointer>

#include <functional>

class Label;
class Picture;
struct DoctorInfoReply;
class TouchArea;

// The upper block of the home page: who the doctor is (photo, name, title,
// hospital, followers), how the doctor stands (score, rank) and how often the
// doctor's posts were read, with buttons into the column tab's lists.
class RemindTop : public Node {
    Q_OBJECT
public:
    static constexpr double PHOTO_SIZE = ProfileBlock::PHOTO_SIZE;
    static constexpr double TITLE_GAP = ProfileBlock::TITLE_GAP;
    static constexpr double CARD_HEIGHT = 200;
    static constexpr double STATS_Y = 150;
    static constexpr double STATS_HEIGHT = 250;

    // Adds itself to `parent`; the buttons stay inactive until the profile is shown.
    explicit RemindTop(Node* parent);

    // Fills the block from GlobalConstant::myDoctorInfo and asks for the ranking.
    void setRemindTopInfo();
    // Asks again for what has not yet come with success: the ranking while it
    // has no score, and the profile while myDoctorInfo is empty or names no
    // doctor. At most one request of each is in flight; once both have come,
    // nothing is asked.
    void askForMissing();
    // Shows GlobalConstant::myDoctorInfo, if there is one, and makes the buttons live.
    void showProfileIfThere();

    // Shows the column tab with one of its lists: `marker` in its top bar, `list` in the page.
    static void openColumnList(int marker, int list);

    Node* mPhoto = nullptr;
    Label* txtName = nullptr;
    Label* txtTitle = nullptr;
    Label* txtHospital = nullptr;
    Label* fansTxt = nullptr;
    Label* txtScore = nullptr;
    Label* txtRank = nullptr;
    Label* blogCount = nullptr;
    Label* audioCount = nullptr;
    Label* videoCount = nullptr;

    TouchArea* columnBn = nullptr;
    TouchArea* blogBn = nullptr;
    TouchArea* soundBn = nullptr;
    TouchArea* videoBn = nullptr;

protected:
    void onRemoved() override;

private:
    void buildProfileCard();
    void buildStatsCard();
    // A figure over its caption, and what the two grew at the text scale.
    struct Stacked {
        Label* value;
        double grown;
    };
    Stacked buildStat(Node* card, const QString& caption, double x, double width);
    Stacked buildReadTile(Node* card, int index, double top, const QString& caption, TouchArea*& button);
    void requestRanking();
    void requestProfile();
    template <class Reply> using Send = std::function<void(ReplyOk<Reply>, GetNetData::Fail)>;
    // Sends with `send` unless the request flagged by `inFlight` is still on
    // its way; `done` runs on success while the block lives.
    template <class Reply> void askOnce(bool RemindTop::*inFlight, const Send<Reply>& send, ReplyOk<Reply> done);
    void showProfile(const DoctorInfoReply& info);
    void setButtonsActive(bool active);

    QPointer<Picture> m_picture;
    bool m_rankingShown = false; // the ranking came with success and a score
    bool m_rankingAsked = false; // a ranking request is in flight
    bool m_profileAsked = false; // a profile request is in flight
};
