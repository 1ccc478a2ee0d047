#pragma once

#include <QColor>

// The app's look in one place: colours, type sizes and shared metrics, in
// design units of the 720-unit-wide layout.
namespace Theme {
inline const QColor Brand(0x1f, 0x8f, 0x8a); // teal, the clinic's colour
inline const QColor BrandDark(0x16, 0x6e, 0x6a);
inline const QColor BrandLight(0xe4, 0xf4, 0xf2);
inline const QColor Accent(0xf0, 0x8c, 0x3c); // badges and calls to action
inline const QColor Danger(0xe0, 0x4f, 0x4f);
inline const QColor Page(0xf4, 0xf6, 0xf7); // page background
inline const QColor Card(0xff, 0xff, 0xff);
inline const QColor Line(0xe3, 0xe7, 0xea);
inline const QColor Text(0x33, 0x33, 0x33); // body text
inline const QColor TextMuted(0x8a, 0x94, 0x9c);
inline const QColor TextOnBrand(0xff, 0xff, 0xff);
inline const QColor Dim(0, 0, 0, 0x80); // behind dialogs
inline const QColor Toast(0x22, 0x2b, 0x30, 0xe6);
inline const QColor AlertText(0x93, 0x82, 0x61);

inline constexpr double FontTitle = 36;
inline constexpr double FontBody = 30;
inline constexpr double FontSmall = 24;
inline constexpr double FontTiny = 20;

inline constexpr double HeaderHeight = 96;
inline constexpr double FooterHeight = 110;
inline constexpr double Radius = 16;
inline constexpr double Margin = 30;
} // namespace Theme
