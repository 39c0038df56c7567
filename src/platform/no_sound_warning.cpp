/*
 * Keeps the first failure until start() has run, then queues a single message; report() and
 * start() may come in either order.
 */
#include "platform/no_sound_warning.h"

#include <QTimer>

#include "core/base/prompter.h"
#include "platform/multimedia_module.h"

NoSoundWarning::NoSoundWarning(Prompter& prompter, QString executableDir)
    : m_prompter(prompter), m_executableDir(std::move(executableDir)) {}

void NoSoundWarning::report(const QString& failure) {
    if (m_reported) return;
    m_reported = true;
    m_failure = failure;
    if (m_started) tellLater();
}

void NoSoundWarning::start() {
    m_started = true;
    // No load was tried here, so m_failure stays empty and NoSoundText names the missing file.
    if (!m_reported && !MultimediaModuleFilePresent(m_executableDir)) m_reported = true;
    if (m_reported) tellLater();
}

void NoSoundWarning::tellLater() {
    if (m_told) return;
    m_told = true;
    QTimer::singleShot(0, [this] {
        m_prompter.tell(NoSoundText(m_executableDir, m_failure), Prompter::Icon::Exclamation);
    });
}
