#include "AccountData.h"

#include "store/LocalStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <map>

namespace {
QString g_owner;
std::map<int, AccountData::Closer> g_closers;
int g_nextCloser = 1;

QString rootPath()
{
    return QDir(LocalStore::dataDirectory()).filePath(QStringLiteral("account"));
}

QString ownerFilePath()
{
    return QDir(rootPath()).filePath(QStringLiteral("owner"));
}

QString storedOwner()
{
    QFile file(ownerFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool writeOwner(const QString& doctorId)
{
    QSaveFile file(ownerFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(doctorId.toUtf8());
    return file.commit();
}

bool makePrivateRoot()
{
    if (!QDir().mkpath(rootPath()))
        return false;
    return QFile::setPermissions(rootPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
} // namespace

void AccountData::enter(const QString& doctorId)
{
    if (doctorId.isEmpty())
        return;
    if (QFileInfo::exists(rootPath()) && storedOwner() != doctorId)
        removeAll();
    g_owner.clear();
    // Without a private directory nothing of the doctor is kept: better than kept readable.
    if (makePrivateRoot() && writeOwner(doctorId))
        g_owner = doctorId;
}

void AccountData::leave()
{
    removeAll();
    g_owner.clear();
}

QString AccountData::directory()
{
    return g_owner.isEmpty() ? QString() : rootPath();
}

QString AccountData::owner()
{
    return g_owner;
}

QString AccountData::filePath(const QString& name)
{
    return g_owner.isEmpty() ? QString() : QDir(rootPath()).filePath(name);
}

int AccountData::addCloser(Closer closer)
{
    const int id = g_nextCloser++;
    g_closers.emplace(id, std::move(closer));
    return id;
}

void AccountData::removeCloser(int id)
{
    g_closers.erase(id);
}

void AccountData::removeAll()
{
    // A closer may remove itself (or another) while it runs.
    const auto closers = g_closers;
    for (const auto& [id, closer] : closers)
        if (closer)
            closer();
    QDir(rootPath()).removeRecursively();
}
