/*
 * Repeats the question until the answer can be stored, giving the reason for each refusal and
 * offering the refused text for editing. An empty result means an empty answer or no prompter.
 */
#include "alarm_admin/storable_text.h"

#include "alarm_admin/alarm_commit.h"
#include "store/kuroba.h"
#include "store/prompter.h"

QString AskStorableText(Kuroba& k, const QString& prompt, const QString& title,
                        const QString& initial, const QString& field) {
    if (!k.prompter) return {};
    QString answer = initial;
    for (;;) {
        answer = k.prompter->askText(prompt, title, answer);
        if (answer.isEmpty()) return {};
        const QString reason = UnstorableTextReason(answer, field);
        if (reason.isEmpty()) return answer;
        k.prompter->tell(reason, Prompter::Icon::Exclamation);
    }
}
