#include "UiFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

const QString SystemFamily = QStringLiteral("Noto Sans CJK SC");
const QStringList Faces = {QStringLiteral(":/fonts/ui-regular.otf"), QStringLiteral(":/fonts/ui-bold.otf")};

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

} // namespace

QString UiFont::family()
{
    static const QString family = registerShippedFaces();
    return family;
}
