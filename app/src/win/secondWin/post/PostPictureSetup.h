#pragma once

#include "static/net/PictureUpload.h"

#include <QString>

#include <functional>

class Node;

// Where a post window's pictures come from and where they are shown: the
// layer of the chooser, the layer of the viewer (each asked when needed),
// whether a picture that cannot be decoded is named in a toast, and the toast
// once a picture is stored.
struct PostPictureSetup {
    std::function<Node*()> chooserLayer;
    std::function<Node*()> viewerLayer;
    PictureUpload::DecodeFailure decodeFailure = PictureUpload::DecodeFailure::Quiet;
    QString uploadedToast;

    // For a window of the top-most layer: chooser and viewer open above it
    // there (the third layer lies under it); a failed decode says nothing.
    [[nodiscard]] static PostPictureSetup aboveTopmost(const QString& uploadedToast);
};
