/*
 * Builds the system description from the iOS version, the machine name uname() reports and the
 * kernel type, as in "iPhone OS 17.2 (iPhone14,2) darwin".
 */
#include "QtApplication.h"

#include <QSysInfo>

#include <sys/utsname.h>

namespace {

// The device model, e.g. "iPhone14,2".
QString deviceModel()
{
    utsname u{};
    uname(&u);
    return QString::fromLatin1(u.machine);
}

} // namespace

QString QtApplication::osDescription() const
{
    return QStringLiteral("iPhone OS %1 (%2) %3")
        .arg(QSysInfo::productVersion(), deviceModel(), QSysInfo::kernelType());
}
