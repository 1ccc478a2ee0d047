#pragma once

#include <QObject>
#include <QString>

// What the live channel says changed on the server. It carries no data: a
// window that shows the data asks again through its own script. Windows
// connect with lifetime().object() as the context, so a released window
// hears nothing more. Without a channel (a server that has none, or while it
// is down) nothing is emitted and the windows' own polls carry on.
class LiveEvents : public QObject {
    Q_OBJECT
public:
    // Returns the one hub of the process.
    [[nodiscard]] static LiveEvents& hub();

signals:
    // A patient wrote to the signed-in doctor; `uid` is the patient.
    void messageArrived(const QString& uid);
    // A booking of the doctor was made, changed or cancelled.
    void bookingsChanged();
    // A patient's blood-pressure warning came in.
    void warningsChanged();
    // A question or an answer was added under the question tab `tabid`.
    void questionsChanged(const QString& tabid);
    // The reminder counts changed.
    void countsChanged();
    // Events may have been missed (a gap in the numbering, or the channel came
    // back after a break): everything shown asks again, once.
    void resync();
};
