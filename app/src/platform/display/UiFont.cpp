#include "UiFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QFuture>
#include <QStringList>
#include <QtConcurrent>

namespace {

const QString SystemFamily = QStringLiteral("Noto Sans CJK SC");
const QStringList Faces = {QStringLiteral(":/fonts/ui-regular.otf"), QStringLiteral(":/fonts/ui-bold.otf")};

// Safe on any thread: the font database locks itself.
QString registerShippedFaces()
{
    QString family;
    for (const QString& face : Faces) {
        const int id = QFontDatabase::addApplicationFont(face);
        const QString registered = QFontDatabase::applicationFontFamilies(id).value(0);
        if (registered.isEmpty() || (!family.isEmpty() && registered != family)) {
            qWarning("UI font: %s could not be registered, texts use %s", qPrintable(face), qPrintable(SystemFamily));
            return SystemFamily;
        }
        family = registered;
    }
    return family;
}

QFuture<QString>& registration()
{
    static QFuture<QString> future;
    return future;
}

} // namespace

void UiFont::prepareInBackground()
{
    Q_ASSERT_X(!registration().isValid(), "UiFont", "prepareInBackground() called twice");
    registration() = QtConcurrent::run(registerShippedFaces);
}

QString UiFont::family()
{
    static const QString family = [] {
        const QString registered = registration().isValid() ? registration().result() : registerShippedFaces();
        // Characters it lacks come from the system's Simplified Chinese face,
        // whatever the desktop's language. Substitutions are not locked: set here,
        // on the interface thread, before any text asks for the family.
        if (registered != SystemFamily)
            QFont::insertSubstitution(registered, SystemFamily);
        return registered;
    }();
    return family;
}
