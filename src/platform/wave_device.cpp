/*
 * Plays an uncompressed wave file held wholly in memory. open() reads the samples into m_pcm,
 * m_buffer presents them as a device, and play() lets an audio output pull from that buffer.
 * stop() only suspends the output, so the next play() goes on from there; close() drops the output
 * and the samples.
 */
#include "platform/wave_device.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>

#include "core/base/regular_file.h"

namespace {

QAudioFormat AudioFormatOf(const PcmFormat& pcm) {
    QAudioFormat format;
    format.setSampleRate(pcm.sampleRate);
    format.setChannelCount(pcm.channels);
    // Float is tested first, since the bit depth alone cannot tell 32-bit float from 32-bit
    // integer samples.
    if (pcm.isFloat)
        format.setSampleFormat(QAudioFormat::Float);
    else if (pcm.bitsPerSample == 8)
        format.setSampleFormat(QAudioFormat::UInt8);
    else if (pcm.bitsPerSample == 16)
        format.setSampleFormat(QAudioFormat::Int16);
    else
        format.setSampleFormat(QAudioFormat::Int32);
    return format;
}

}  // namespace

WaveDevice::WaveDevice() {
    m_buffer.setBuffer(&m_pcm);
}

WaveDevice::~WaveDevice() {
    close();
}

bool WaveDevice::open(const QString& path) {
    // The previous medium is dropped even if the new file turns out to be unusable.
    close();
    QFile file(path);
    // The size is checked before readAll() brings the whole file into memory.
    if (!OpenRegularFile(file, path) || file.size() > kLargestFile) return false;
    PcmFormat format;
    QByteArray pcm;
    if (!ReadPcmWave(file.readAll(), &format, &pcm) || pcm.isEmpty()) return false;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    // An output that cannot take the format is left to the media player, which converts.
    if (!output.isNull() && !output.isFormatSupported(AudioFormatOf(format))) return false;
    m_format = format;
    m_pcm = pcm;
    m_open = true;
    return true;
}

MediaFault WaveDevice::play() {
    if (!m_open) return MediaFault::InvalidFile;
    if (m_sink && m_sink->state() == QAudio::SuspendedState) {
        m_sink->resume();
        return MediaFault::None;
    }
    // Played out: the same output reads the medium again from its start, without the pause
    // of a new stream.
    if (m_sink && m_sink->state() == QAudio::IdleState && m_buffer.isOpen() && m_buffer.atEnd() &&
        m_sink->error() == QAudio::NoError) {
        // Suspended while the buffer is rewound, so the output resumes with the first sample.
        m_sink->suspend();
        m_buffer.seek(0);
        m_sink->resume();
        return MediaFault::None;
    }
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) return MediaFault::NoDevice;
    // In every other case, an output still playing included, the medium starts over on a new
    // output. The old one must stop reading before its buffer is closed; reopening puts the buffer
    // back at 0.
    if (m_sink) m_sink->stop();
    m_buffer.close();
    m_buffer.open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(output, AudioFormatOf(m_format));
    m_sink->start(&m_buffer);
    if (m_sink->error() == QAudio::OpenError) return MediaFault::NoDevice;
    return MediaFault::None;
}

void WaveDevice::stop() {
    // Only an active output is suspended. Suspending one that has played out would make the next
    // play() resume at the end instead of rewinding.
    if (m_sink && m_sink->state() == QAudio::ActiveState) m_sink->suspend();
}

void WaveDevice::close() {
    if (m_sink) {
        // The output reads from m_buffer, which reads from m_pcm, so they are shut down in that
        // order.
        m_sink->stop();
        m_sink.reset();
    }
    m_buffer.close();
    m_pcm.clear();
    m_open = false;
}

MediaProgress WaveDevice::progress() const {
    MediaProgress p;
    if (!m_open) return p;
    p.length = PcmMilliseconds(m_format, m_pcm.size());
    if (!m_sink) return p;
    p.position = std::min<int64_t>(m_sink->processedUSecs() / 1000, p.length);
    // All of it handed over and the output run dry: the medium has played to its end.
    p.ended = m_buffer.isOpen() && m_buffer.atEnd() && m_sink->state() == QAudio::IdleState;
    // A finished medium reports its full length, even if the output's count fell slightly short.
    if (p.ended) p.position = p.length;
    p.failed = m_sink->error() == QAudio::OpenError || m_sink->error() == QAudio::FatalError;
    return p;
}
