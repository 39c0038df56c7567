/*
 * Repeats question and check through the prompter, so a non-empty text is returned only once
 * UnstorableTextReason has nothing against it.
 */
#include "core/admin/storable_text.h"

#include "core/admin/alarm_commit.h"
#include "core/base/kuroba.h"
#include "core/base/prompter.h"

QString AskStorableText(Kuroba& k, const QString& prompt, const QString& title,
                        const QString& initial, const QString& field) {
    QString answer = initial;
    for (;;) {
        answer = k.prompter->askText(prompt, title, answer);
        // An emptied box ends the loop just as cancelling does.
        if (answer.isEmpty()) return {};
        const QString reason = UnstorableTextReason(answer, field);
        if (reason.isEmpty()) return answer;
        k.prompter->tell(reason, Prompter::Icon::Exclamation);
    }
}
