#pragma once

#include "display/Rect.h"

class Label;

// The thin strip under the header that shows while the data server is out of reach: the
// pages under it show the rows of their last replies.
class OfflineBanner : public Rect {
    Q_OBJECT
public:
    static inline const QString TEXT = QStringLiteral("网络不可用，显示的是上次的内容");
    static constexpr double HEIGHT = 44;

    // Follows OfflineState while it lives; hidden while online.
    explicit OfflineBanner(Node* parent = nullptr);

    Label* txtNotice = nullptr;
};
