#pragma once
#include <QFont>

// The Japanese system fonts of the window descriptions. Qt requests the MS family and falls
// back to the metric-compatible IPA font installed by fonts-ipafont-mincho/-gothic.
inline const char* const kMsPMincho = "ＭＳ Ｐ明朝";
inline const char* const kMsPGothic = "ＭＳ Ｐゴシック";
inline const char* const kMsMincho = "ＭＳ 明朝";
inline const char* const kMsGothic = "ＭＳ ゴシック";

// Registers IPAPMincho for ＭＳ Ｐ明朝 and so on. Call once after the application exists.
void InstallFontSubstitutions();
// A font of one of the four families above, in points.
QFont JapaneseFont(const char* family, double points, bool bold = false);
