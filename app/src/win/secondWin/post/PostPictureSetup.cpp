/*
 * Supplies one layer for both chooser and viewer, looked up at each call instead of fixed at
 * creation.
 */
#include "PostPictureSetup.h"

#include "static/GlobalConstant.h"
#include "win/topmostWin/TopmostMc.h"

PostPictureSetup PostPictureSetup::aboveTopmost(const QString& uploadedToast)
{
    const auto topmost = [] { return static_cast<Node*>(GlobalConstant::myTopmostMc.data()); };
    return {topmost, topmost, PictureUpload::DecodeFailure::Quiet, uploadedToast};
}
