#pragma once

#include "FaultTable.h"

#include <QHash>
#include <QString>

#include <functional>

class AppFixture;
class ScriptedHttpServer;

// One screen's request, described for FaultCheck.
struct FaultScreen {
    QString script;                              // path of the script whose answer is spoiled
    QString* address = nullptr;                  // the app's address of that script (GlobalConstant::n…URL)
    QByteArray goodReply;                        // what the script answers when it works
    std::function<void()> send;                  // makes the screen send the request (a tap, a start)
    std::function<bool()> ready;                 // the screen takes input again after a failed request
    std::function<bool()> recovered;             // a good answer has taken effect
    std::function<void()> retry;                 // the screen's way back (a retry tap, a pull, a reopen); default: send
    std::function<QString()> typed;              // the person's typed text, which must survive; may be unset
    QString ownToast;                            // the screen's toast when its request fails quietly
    QHash<FaultTable::Fault, QString> toastFor;  // the screen's own toast for a fault, where it differs
    QHash<FaultTable::Fault, QString> noWayBack; // faults the screen cannot recover from yet: why (expected to fail)
};

// Runs a screen's request through one fault of the table and checks what a
// person sees: no crash or freeze, the toast that belongs to the fault (the
// request client's, else the screen's own), the typed text kept, the screen
// usable, and working again once the server answers well: where the fault left
// the screen short, its way back (the retry) must send the request again and
// the screen fill.
//
//   void loginFaults_data() { FaultTable::addRows(); }
//   void loginFaults()
//   {
//       QFETCH(FaultTable::Fault, fault);
//       FaultScreen login;
//       login.script = "/quorina/doctor_login.php";
//       login.address = &GlobalConstant::nLoginURL;
//       login.goodReply = R"({"result":1,"uuid":"42"})";
//       login.send = [&] { f.click(win->loginbn); };
//       login.ready = [&] { return win->isNeedLogin; };
//       login.recovered = [] { return !GlobalConstant::myDoctorID.isEmpty(); };
//       FaultCheck(f, server).run(fault, login);
//   }
//
// Failures are reported through Qt Test from inside run().
class FaultCheck {
public:
    FaultCheck(AppFixture& app, ScriptedHttpServer& server) : m_app(app), m_server(server) {}

    void run(FaultTable::Fault fault, const FaultScreen& screen);

    // The toast on the stage, or empty.
    static QString toastText();
    // Whether a loading overlay still covers the stage.
    static bool overlayShown();

private:
    void waitForTheOutcome(FaultTable::Fault fault, const FaultScreen& screen);
    // Waits until for half a second nothing arrives, nothing is answered and no
    // request ends, with at least one request still waiting.
    bool waitUntilQuiet();
    // Advances manual time in frames, so slides and fades run as they would.
    void play(qint64 ms);

    AppFixture& m_app;
    ScriptedHttpServer& m_server;
};
