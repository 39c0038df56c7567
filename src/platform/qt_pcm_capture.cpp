/*
 * Streams PCM from the default audio input into a QIODevice that the caller supplies. The factory
 * picks the device, the constructor settles one format for the object's life, and start() hands
 * the sink to QAudioSource, which writes to it until stop() or destruction. The sink must
 * therefore outlive the capture.
 */
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

#include "platform/pcm_capture.h"

namespace {

// Voice recordings: mono, 16 bits, 22.05 kHz, unless the input insists on something else.
QAudioFormat RecordingFormat(const QAudioDevice& device) {
    QAudioFormat format;
    format.setSampleRate(22050);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(format)) return format;
    return device.preferredFormat();
}

PcmFormat PcmFormatOf(const QAudioFormat& format) {
    PcmFormat pcm;
    pcm.sampleRate = format.sampleRate();
    pcm.channels = format.channelCount();
    // Qt counts bytes, PcmFormat bits: Int16 gives 2 * 8 = 16, Float gives 4 * 8 = 32.
    pcm.bitsPerSample = format.bytesPerSample() * 8;
    pcm.isFloat = format.sampleFormat() == QAudioFormat::Float;
    return pcm;
}

class QtPcmCapture final : public PcmCapture {
public:
    explicit QtPcmCapture(const QAudioDevice& input)
        : m_format(RecordingFormat(input)), m_source(input, m_format) {}
    ~QtPcmCapture() override { m_source.stop(); }

    PcmFormat format() const override { return PcmFormatOf(m_format); }
    bool start(QIODevice* sink) override {
        m_source.start(sink);
        return m_source.error() == QAudio::NoError;
    }
    void stop() override {
        if (m_source.state() != QAudio::StoppedState) m_source.stop();
    }
    bool failed() const override {
        // An underrun is a passing shortage of data, so it does not end a recording as failed.
        return m_source.error() != QAudio::NoError && m_source.error() != QAudio::UnderrunError;
    }

private:
    // Declared before m_source, whose construction reads it.
    QAudioFormat m_format;
    QAudioSource m_source;
};

}  // namespace

std::unique_ptr<PcmCapture> MakeDefaultInputCapture() {
    const QAudioDevice input = QMediaDevices::defaultAudioInput();
    if (input.isNull()) return nullptr;
    return std::make_unique<QtPcmCapture>(input);
}
