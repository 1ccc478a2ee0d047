/*
 * Converts between server-relative paths and absolute addresses by adding or cutting a base that
 * is kept without trailing slashes.
 */
#include "PublicUrls.h"

PublicUrls::PublicUrls(QString base) : m_base(std::move(base))
{
    while (m_base.endsWith(u'/'))
        m_base.chop(1);
}

QString PublicUrls::absolute(const QString& pathOrUrl) const
{
    if (pathOrUrl.startsWith(u'/'))
        return m_base + pathOrUrl;
    return pathOrUrl;
}

QString PublicUrls::relative(const QString& url) const
{
    // The slash keeps a base ending in :80 from matching an address on :8080.
    if (url.startsWith(m_base + u'/'))
        return url.mid(m_base.size());
    return url;
}
