#pragma once

#include <QString>

// The post windows' own words when a request fails without one from the
// request client (a reply that is not JSON, a broken page) or its reply
// cannot be used; shown only when no other toast is up.
namespace PostTexts {
inline const QString SaveFailed = QStringLiteral("保存失败，请稍后重试");
inline const QString DeleteFailed = QStringLiteral("删除失败，请稍后重试");
inline const QString LoadFailed = QStringLiteral("内容加载失败，请稍后重试");
// Saving before the post has loaded would wipe what the form does not show yet.
inline const QString NotLoaded = QStringLiteral("内容尚未加载完成，请稍后再保存");
inline const QString Saved = QStringLiteral("保存成功");
inline const QString Deleted = QStringLiteral("删除成功");
} // namespace PostTexts
