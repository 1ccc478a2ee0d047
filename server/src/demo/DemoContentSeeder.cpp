/*
 * Fills the database and media store with demo content for one doctor: patient dialogs, public
 * questions with answers, reusable texts and posts. seed runs the steps in turn, and a step that
 * needs pictures or sound stores them first, because the rows refer to media by id or path. Times
 * are counted back from the clock through m_time, so the content looks recent whenever it is
 * seeded. Texts, counts and states come from fixed lists and index arithmetic, not from chance.
 */
#include "DemoContentSeeder.h"
#include "DemoPictures.h"
#include "ToneMp3.h"
#include "core/Database.h"
#include "media/MediaStore.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// Entry n is answered by entry n of DoctorLines. seedLongDialog wraps the index by this list's
// size for both, so DoctorLines must not be shorter.
const QStringList PatientLines = {
    u"林医生您好，我今天早上量的血压是 145/92。"_s,
    u"吃了新开的药以后有点头晕，正常吗？"_s,
    u"晚上睡眠不太好，经常半夜醒来。"_s,
    u"这是我这周的血压记录，您帮我看看。"_s,
    u"饮食上还需要注意什么？"_s,
    u"今天走路多了一些，感觉心跳有点快。"_s,
    u"好的，我记住了，谢谢医生！"_s,
    u"请问下次复诊需要带哪些检查结果？"_s,
};

const QStringList DoctorLines = {
    u"您好，这个血压偏高，先继续按时服药，每天早晚各测一次。"_s,
    u"刚开始服药有轻微头晕是常见的，起身时动作慢一些。"_s,
    u"睡前少喝茶和咖啡，晚饭不要吃得太咸。"_s,
    u"记录很完整，整体在下降，继续保持。"_s,
    u"每天盐不超过 5 克，多吃蔬菜，适当散步。"_s,
    u"心跳快时先坐下休息，如果胸痛要及时就医。"_s,
    u"不客气，有情况随时留言。"_s,
    u"带上最近的血常规、血脂和心电图就可以。"_s,
};

// The first tab's question count does not depend on this list, so titles repeat when it runs out:
// question 12 would take title 0 again.
const QStringList QuestionTitles = {
    u"血压 150/95 需要吃药吗？"_s, u"降压药可以突然停吗？"_s,       u"早上血压高晚上正常是怎么回事？"_s,
    u"家用血压计怎么选？"_s,       u"高血压能喝酒吗？"_s,           u"血压忽高忽低怎么办？"_s,
    u"年轻人高血压要紧吗？"_s,     u"吃降压药后脚踝水肿正常吗？"_s, u"高血压患者能做运动吗？"_s,
    u"测血压左手还是右手？"_s,     u"孕期血压偏高怎么办？"_s,       u"低盐饮食具体怎么做？"_s,
};

// Tabs after the first ask each of their titles once, so a title added here or to CareTitles adds
// a question.
const QStringList HeartTitles = {
    u"胸口偶尔刺痛是冠心病吗？"_s, u"支架术后还能运动吗？"_s, u"冠脉 CT 和造影有什么区别？"_s,
    u"阿司匹林要吃一辈子吗？"_s,   u"心绞痛发作时怎么办？"_s, u"冠心病患者能坐飞机吗？"_s,
};

const QStringList CareTitles = {
    u"每天走多少步合适？"_s,
    u"冬天早上锻炼好不好？"_s,
    u"体检多久做一次？"_s,
    u"午睡对心脏有好处吗？"_s,
};

} // namespace

DemoContentSeeder::DemoContentSeeder(const Database& db, const Clock& clock, const MediaStore& media)
    : m_db(db), m_media(media), m_time(clock)
{
}

// Patients are picked by position, up to patients[8] in seedShortDialogs, so the list must hold at
// least nine ids. Nothing here looks for rows of an earlier run.
void DemoContentSeeder::seed(qint64 doctor, const QList<qint64>& patients) const
{
    seedLongDialog(doctor, patients[0]);
    seedShortDialogs(doctor, patients);
    seedQuestions(doctor, patients);
    seedWords(doctor);
    seedPosts(doctor);
}

// Returns the id of the stored media row. Callers pass the doctor's id as owner for the doctor's
// own media and 0 for media that comes from patients; recording follows the same rule.
qint64 DemoContentSeeder::picture(const QString& caption, int variant, qint64 owner) const
{
    return m_media.store(MediaStore::Kind::Jpeg, DemoPictures::illustration(caption, variant), owner).id;
}

qint64 DemoContentSeeder::recording(double frequency, double seconds, qint64 owner) const
{
    return m_media.store(MediaStore::Kind::Mp3, ToneMp3::encode(frequency, seconds), owner).id;
}

// Sound posts keep their audio as a link instead of a media id, so the path is read back once the
// recording has been stored.
QString DemoContentSeeder::mediaPath(qint64 mediaId) const
{
    return m_db.scalar(u"SELECT url_path FROM media WHERE id = ?"_s, {mediaId}).toString();
}

// The callers use type 1 for text, 2 for a picture and 3 for voice. Text comes with media 0, the
// other two with an empty text.
void DemoContentSeeder::addMessage(qint64 doctor, qint64 patient, bool fromDoctor, int type, const QString& text,
                                   qint64 media, const QString& at, bool read) const
{
    // Media 0 means none and is bound as a NULL of integer type, so that no row points at a media
    // id that does not exist.
    m_db.run(u"INSERT INTO messages(doctor_id, patient_id, from_doctor, type, body, media_id, sent_at, is_read) "
             u"VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {doctor, patient, fromDoctor ? 1 : 0, type, text,
              media > 0 ? QVariant(media) : QVariant(QMetaType(QMetaType::LongLong)), at, read ? 1 : 0});
}

// The speakers alternate, the patient on even i and the doctor on odd i. The loop runs from the
// oldest message to the newest, so row order follows time order.
void DemoContentSeeder::seedLongDialog(qint64 doctor, qint64 patient) const
{
    // Two recordings shared by the dialog, to keep seeding quick.
    const qint64 patientVoice = recording(523.25, 2.5, 0);
    const qint64 doctorVoice = recording(392.0, 3.0, doctor);
    for (int i = 0; i < LongDialogMessages; ++i) {
        const bool fromDoctor = i % 2 == 1;
        // One message every three hours, the newest two hours ago; the last two from the
        // patient are still unread.
        const QString at = m_time.minutesAgo(120 + qint64(LongDialogMessages - 1 - i) * 180);
        // The last four messages hold two from each side, which leaves two unread; the doctor's
        // own count as read.
        const bool read = fromDoctor || i < LongDialogMessages - 4;
        // Halving i gives a question and its reply the same index: 6 and 7 both give 3, and 16
        // starts again at 0.
        const QString& line = (fromDoctor ? DoctorLines : PatientLines)[(i / 2) % PatientLines.size()];
        // Pictures and voice from both sides: every bubble kind shows on the first pages.
        if (i % 8 == 3 || i % 16 == 4) {
            // 3, 11 and 19 are odd and come from the doctor; 4 and 20 come from the patient. The
            // caption number grows every eight messages, so 3 and 4 both show 1 and 11 shows 2.
            addMessage(doctor, patient, fromDoctor, 2, {},
                       picture(u"血压记录 %1"_s.arg(i / 8 + 1), i, fromDoctor ? doctor : 0), at, read);
        } else if (i % 8 == 6 || i % 16 == 9) {
            // The patient speaks at 6, 14 and 22, the doctor at 9 and 25. These never meet the
            // picture positions, so the order of the branches does not matter.
            addMessage(doctor, patient, fromDoctor, 3, {}, fromDoctor ? doctorVoice : patientVoice, at, read);
        } else {
            addMessage(doctor, patient, fromDoctor, 1, line, 0, at, read);
        }
    }
}

void DemoContentSeeder::seedShortDialogs(qint64 doctor, const QList<qint64>& patients) const
{
    // Patient 3: answered, then a new unread question. Patient 4: all read.
    // Patient 9: a single unread message.
    addMessage(doctor, patients[2], false, 1, u"医生，我的体检报告血脂偏高。"_s, 0, m_time.minutesAgo(60 * 30), true);
    // Offsets are in minutes: 60 * 29 is 29 hours ago, one hour after the question above.
    addMessage(doctor, patients[2], true, 1, u"先调整饮食，三个月后复查血脂。"_s, 0, m_time.minutesAgo(60 * 29), false);
    addMessage(doctor, patients[2], false, 1, u"复查需要空腹吗？"_s, 0, m_time.minutesAgo(45), false);
    addMessage(doctor, patients[3], false, 1, u"胸闷的情况好多了。"_s, 0, m_time.minutesAgo(60 * 50), true);
    addMessage(doctor, patients[3], true, 1, u"很好，继续观察，有不适及时联系。"_s, 0, m_time.minutesAgo(60 * 49),
               false);
    addMessage(doctor, patients[8], false, 1, u"您好，我想预约下周的视频问诊。"_s, 0, m_time.minutesAgo(15), false);
}

void DemoContentSeeder::seedQuestions(qint64 doctor, const QList<qint64>& patients) const
{
    const QList<std::pair<QString, QStringList>> tabs = {
        {u"高血压"_s, QuestionTitles}, {u"冠心病"_s, HeartTitles}, {u"日常保健"_s, CareTitles}};
    // Raised before each use, so the first picture gets 101. It runs on across the tabs, which
    // gives each question picture its own variant.
    int variant = 100;
    for (int t = 0; t < tabs.size(); ++t) {
        const qint64 tab =
            m_db.insert(u"INSERT INTO question_tabs(name, position) VALUES (?, ?)"_s, {tabs[t].first, t + 1});
        const QStringList& titles = tabs[t].second;
        // Only the first tab can have more questions than titles.
        const int count = t == 0 ? FirstTabQuestions : int(titles.size());
        for (int q = 0; q < count; ++q) {
            // Adding t shifts the start, so the tabs do not all open with the same patient.
            const qint64 asker = patients[(q + t) % patients.size()];
            const QString& title = titles[q % titles.size()];
            // Questions lie five hours apart, with q = 0 the newest. The 17 minutes per tab keep
            // equal positions in different tabs from sharing a time.
            const qint64 question = m_db.insert(
                u"INSERT INTO questions(tab_id, patient_id, title, content, asked_at) VALUES (?, ?, ?, ?, ?)"_s,
                {tab, asker, title, u"我今年 %1 岁，想咨询：%2 麻烦医生帮忙看看，谢谢！"_s.arg(40 + q % 30).arg(title),
                 m_time.minutesAgo(60 + qint64(q) * 300 + t * 17)});
            // Only even q get pictures: q = 2 gets two, q = 4 one, q = 0 and q = 6 none, and the
            // pattern repeats every six questions.
            for (int p = 0; p < q % 3 && q % 2 == 0; ++p)
                m_db.run(u"INSERT INTO question_pictures(question_id, media_id, position) VALUES (?, ?, ?)"_s,
                         {question, picture(u"检查报告 %1"_s.arg(p + 1), ++variant, 0), p});
            // Thirty minutes after the question, since the other terms are the same.
            const QString answeredAt = m_time.minutesAgo(30 + qint64(q) * 300 + t * 17);
            // Every third question, starting with q = 2, stays without a doctor's answer, so the
            // unanswered state can be seen too.
            if (q % 3 != 2)
                m_db.run(u"INSERT INTO answers(question_id, doctor_id, answer, answered_at) VALUES (?, ?, ?, ?)"_s,
                         {question, doctor, DoctorLines[q % DoctorLines.size()], answeredAt});
            // Another patient replies to every fourth question. With nine or more patients the
            // offset of 5 never lands on the asker, whose offset is at most 2. q = 8 has only this
            // reply, as the doctor skips it.
            if (q % 4 == 0)
                m_db.run(u"INSERT INTO answers(question_id, patient_id, answer, answered_at) VALUES (?, ?, ?, ?)"_s,
                         {question, patients[(q + 5) % patients.size()], u"我也有类似的情况，谢谢分享。"_s,
                          m_time.minutesAgo(20 + qint64(q) * 300)});
        }
    }
}

void DemoContentSeeder::seedWords(qint64 doctor) const
{
    const QList<std::pair<QString, QString>> words = {
        {u"复诊提醒"_s, u"请在复诊前一周内完成血常规、血脂和心电图检查。"_s},
        {u"服药须知"_s, u"降压药需长期规律服用，不可自行停药或减量。"_s},
        {u"饮食建议"_s, u"每日食盐不超过 5 克，少吃腌制食品，多吃新鲜蔬菜水果。"_s},
    };
    for (const auto& [title, content] : words)
        m_db.run(u"INSERT INTO word_library(doctor_id, title, content, created_at) VALUES (?, ?, ?, ?)"_s,
                 {doctor, title, content, m_time.minutesAgo(60 * 24 * 10)});
}

// Callers use kind 1 for articles, 2 for sound and 3 for video. Sound and video carry their
// address in link, articles leave it empty.
qint64 DemoContentSeeder::addPost(qint64 doctor, int kind, const QString& title, const QString& content,
                                  const QString& link, qint64 thumb, int daysAgo, int praise, int reads) const
{
    // The extra 90 minutes put a post from one day ago at 1530 minutes. Both timestamps get this
    // value, so the post appears never edited.
    const QString at = m_time.minutesAgo(qint64(daysAgo) * 60 * 24 + 90);
    return m_db.insert(
        u"INSERT INTO posts(doctor_id, kind, title, content, link, thumb_media_id, praise, read_count, created_at, "
        u"updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {doctor, kind, title, content, link, thumb > 0 ? QVariant(thumb) : QVariant(QMetaType(QMetaType::LongLong)),
         praise, reads, at, at});
}

void DemoContentSeeder::seedPosts(qint64 doctor) const
{
    struct Blog {
        QString title;
        QString content;
        int daysAgo;
        int pictures;
        int praise;
        int reads;
    };
    const QList<Blog> blogs = {
        {u"高血压患者的冬季保暖要点"_s,
         u"气温骤降时血管收缩，血压容易升高。早晨起床前先在被窝里活动手脚，外出注意头颈部保暖。"_s, 1, 3, 12, 320},
        {u"读懂你的血脂化验单"_s, u"总胆固醇、甘油三酯、低密度脂蛋白……这些指标分别意味着什么？"_s, 3, 2, 5, 150},
        {u"家庭自测血压的正确姿势"_s, u"测量前静坐五分钟，袖带与心脏同高，连续测两次取平均值。"_s, 3, 0, 0, 45},
        {u"心脏支架术后的生活管理"_s, u"按时服用抗血小板药物，戒烟限酒，循序渐进地恢复运动。"_s, 8, 1, 30, 800},
    };
    // Shared by the articles and videos below, so each picture gets a new number: the first
    // article uses 301 for its thumbnail and 302 to 304 for its three pictures.
    int variant = 300;
    for (const Blog& blog : blogs) {
        // The thumbnail is stored before the post, which needs its id; the pictures in the text
        // come after, as their rows need the post's id. The caption is cut to eight characters.
        const qint64 thumb = picture(blog.title.left(8), ++variant, doctor);
        const qint64 post =
            addPost(doctor, 1, blog.title, blog.content, {}, thumb, blog.daysAgo, blog.praise, blog.reads);
        for (int p = 0; p < blog.pictures; ++p)
            m_db.run(u"INSERT INTO post_pictures(post_id, media_id, position) VALUES (?, ?, ?)"_s,
                     {post, picture(u"配图 %1"_s.arg(p + 1), ++variant, doctor), p});
    }

    const QList<std::tuple<QString, double, int, int, int>> sounds = {
        {u"一分钟了解高血压"_s, 440.0, 2, 8, 210},
        {u"服药时间有讲究"_s, 493.88, 5, 3, 96},
        {u"睡前三件事护心脏"_s, 349.23, 9, 15, 402},
    };
    // Each sound post gets its own three-second tone and no thumbnail.
    for (const auto& [title, frequency, daysAgo, praise, reads] : sounds)
        addPost(doctor, 2, title, {}, mediaPath(recording(frequency, 3.0, doctor)), 0, daysAgo, praise, reads);

    // Videos are only linked, not stored; just their thumbnails go into the media store.
    addPost(doctor, 3, u"专家讲坛：高血压的饮食管理"_s, {},
            u"https://video.tessara.example/lectures/hypertension-diet.mp4"_s,
            picture(u"专家讲坛"_s, ++variant, doctor), 4, 21, 1200);
    addPost(doctor, 3, u"专家讲坛：认识冠心病"_s, {}, u"https://video.tessara.example/lectures/coronary-basics.mp4"_s,
            picture(u"冠心病"_s, ++variant, doctor), 12, 9, 640);
}
