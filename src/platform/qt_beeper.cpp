#include "platform/qt_beeper.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

#include "core/media/beep_tone.h"

QtBeeper::QtBeeper() {
    m_buffer.setBuffer(&m_pcm);
}

QtBeeper::~QtBeeper() {
    if (m_sink) m_sink->stop();
}

void QtBeeper::Beep() {
    ++m_pending;
    // The beeps of one call chain (51 in a row) are gathered into one series.
    if (m_soundQueued) return;
    m_soundQueued = true;
    QMetaObject::invokeMethod(this, &QtBeeper::sound, Qt::QueuedConnection);
}

void QtBeeper::awaitDevices(int count) {
    m_devicesAwaited = true;
    m_pending += count;
    m_devices = std::make_unique<QMediaDevices>();
    connect(m_devices.get(), &QMediaDevices::audioOutputsChanged, this, &QtBeeper::sound);
    QTimer::singleShot(kDevicesAwaitedMs, this, &QtBeeper::sound);
}

void QtBeeper::Stop() {
    m_pending = 0;
    if (!m_sink) return;
    m_sink->stop();
    m_buffer.close();
    m_pcm.clear();
}

bool QtBeeper::IsBeeping() const {
    return m_pending > 0 || (m_sink && m_sink->state() == QAudio::ActiveState);
}

bool QtBeeper::openOutput() {
    if (m_sink) return true;
    if (m_noOutput) return false;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        // A process that beeps right after its start (a second copy) may ask before the sound
        // server has listed its outputs: the list is waited for once.
        if (m_devicesAwaited) m_noOutput = true;
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(kBeepSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_sink = std::make_unique<QAudioSink>(device, format);
    return true;
}

void QtBeeper::sound() {
    m_soundQueued = false;
    const int count = m_pending;
    m_pending = 0;
    if (count == 0) return;
    if (!openOutput()) {
        if (!m_noOutput) {
            awaitDevices(count);
            return;
        }
        for (int i = 0; i < count; ++i) QApplication::beep();
        return;
    }
    if (m_sink->state() == QAudio::ActiveState && m_buffer.isOpen() && !m_buffer.atEnd()) {
        // A series still sounding: the new beeps follow it.
        m_pcm += BeepSeriesPcm(count);
        return;
    }
    m_sink->stop();
    m_buffer.close();
    m_pcm = BeepSeriesPcm(count);
    m_buffer.open(QIODevice::ReadOnly);
    m_sink->start(&m_buffer);
    if (m_sink->error() == QAudio::OpenError) {
        // The output went away since it was found: the bell is all there is.
        m_sink.reset();
        m_buffer.close();
        m_pcm.clear();
        for (int i = 0; i < count; ++i) QApplication::beep();
    }
}
