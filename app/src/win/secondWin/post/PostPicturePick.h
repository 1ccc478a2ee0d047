#pragma once

#include "static/net/ColumnReplies.h"
#include "static/net/PictureUpload.h"

#include <QString>

#include <functional>
#include <optional>

class Node;

// A picture for a column post: the chooser, then the upload to the column's
// picture script, then the stored picture's id and address. Shared by the
// thumbnail slot and the picture row of every post window.
class PostPicturePick {
public:
    // A picture the server has stored.
    using Stored = ColumnReplies::Picture;
    using Uploaded = std::function<void(const Stored& picture)>;

    // Shown when the upload fails without a word from the request client, or
    // its reply names no usable picture.
    static inline const QString UPLOAD_FAILED = QStringLiteral("图片上传失败，请重新上传");

    PostPicturePick() = delete;

    // Opens the chooser in `layer`; a picked picture is uploaded and
    // `uploaded` runs with what the server stored, while `context` lives.
    // Does nothing without a layer.
    static void open(Node* layer, Lifetime context, PictureUpload::DecodeFailure onFailure, Uploaded uploaded);
    // Uploads `file` as open() does once a picture is picked.
    static void upload(const QString& file, Lifetime context, PictureUpload::DecodeFailure onFailure,
                       Uploaded uploaded);
};
