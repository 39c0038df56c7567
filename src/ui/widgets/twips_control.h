#pragma once
#include <QString>
#include <QWidget>
#include <utility>

#include "ui/widgets/twips.h"

// The one way a window builds a control from its twip table: a W made from `args` (its caption,
// say) and the parent, named after the window description and placed at `at`.
template <typename W, typename... Args>
W* MakeTwipsControl(QWidget* parent, const char* name, const TwipsRect& at, Args&&... args) {
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    PlaceTwips(w, at);
    return w;
}
