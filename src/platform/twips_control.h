#pragma once
#include <QString>
#include <QWidget>

#include "platform/twips.h"

// Creates a control of type W on `parent`, names it after the window description and places it
// at left, top, width, height in twips.
template <typename W>
W* MakeTwipsControl(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    PlaceTwips(w, left, top, width, height);
    return w;
}
