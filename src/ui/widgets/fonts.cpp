/*
 * Enters each MS family in Qt's substitution table and builds fonts under the same MS names, so
 * the replacement is left to Qt's font matching and callers name one family only.
 */
#include "ui/widgets/fonts.h"

#include <QString>

void InstallFontSubstitutions() {
    QFont::insertSubstitution(QString::fromUtf8(kMsPMincho), QStringLiteral("IPAPMincho"));
    QFont::insertSubstitution(QString::fromUtf8(kMsPGothic), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QString::fromUtf8(kMsMincho), QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(QString::fromUtf8(kMsGothic), QStringLiteral("IPAGothic"));
}

QFont JapaneseFont(const char* family, double points, bool bold) {
    QFont font(QString::fromUtf8(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
