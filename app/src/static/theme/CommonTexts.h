#pragma once

#include <QString>

// Texts that several screens show word for word.
namespace CommonTexts {
// The confirm question before anything is deleted for good.
inline const QString DeleteQuestion = QStringLiteral("您将进行删除操作，删除后将不能回复？");
} // namespace CommonTexts
