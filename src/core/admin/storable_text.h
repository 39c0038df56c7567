#pragma once
#include <QString>

struct Kuroba;

// Asks for a text (the input box with `prompt`, `title` and `initial`) until the answer is one
// the settings file can hold: an answer it cannot hold is refused with UnstorableTextReason
// naming `field` and asked for again with the answer filled in. "" when the user cancelled.
QString AskStorableText(Kuroba& k, const QString& prompt, const QString& title,
                        const QString& initial, const QString& field);
