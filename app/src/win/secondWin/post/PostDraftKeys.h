#pragma once

#include "static/net/ColumnEndpoints.h"

#include <QString>

// The names a post's fields have in its draft, and the draft's key: one per
// post, and one per kind for the post not yet published.
namespace PostDraftKeys {
inline const QString Title = QStringLiteral("title");
inline const QString Content = QStringLiteral("content");
inline const QString Link = QStringLiteral("link");

inline constexpr qint64 NEW_POST = 0;

inline QString of(ColumnEndpoints::PostKind kind, qint64 postId)
{
    const QString post = postId == NEW_POST ? QStringLiteral("new") : QString::number(postId);
    return QStringLiteral("post/%1/%2").arg(int(kind)).arg(post);
}
} // namespace PostDraftKeys
