/*
 * Builds a complete WAVE file in memory, a 44-byte header followed by the samples, and writes it
 * out in one piece. The header sizes are derived from the trimmed sample data, so they agree with
 * what is appended.
 */
#include "engine/wave_file.h"

#include <QSaveFile>
#include <limits>

namespace {

void PutU16(QByteArray& out, uint32_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(QByteArray& out, uint32_t v) {
    // Low half first, as RIFF numbers are little-endian.
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

}  // namespace

QByteArray WaveFileBytes(const PcmFormat& format, const QByteArray& pcm) {
    const int frame = format.bytesPerFrame();
    // RIFF sizes are 32-bit: a longer recording keeps its first four gigabytes.
    constexpr int64_t kMaxData = std::numeric_limits<uint32_t>::max() - 64;
    // Only whole frames are kept: 10 bytes with 4-byte frames give 8. A frame size of zero gives
    // no data.
    int64_t dataSize = frame > 0 ? pcm.size() - pcm.size() % frame : 0;
    if (dataSize > kMaxData) dataSize = kMaxData - kMaxData % frame;
    const int64_t pad = dataSize % 2;

    QByteArray out;
    out.reserve(44 + dataSize + pad);
    out.append("RIFF", 4);
    // 36 is the 44-byte header less the 8 bytes of "RIFF" and this size. The pad byte counts here
    // but not in the data chunk's own size.
    PutU32(out, static_cast<uint32_t>(36 + dataSize + pad));
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    PutU32(out, 16);
    PutU16(out, format.isFloat ? 3 : 1);
    PutU16(out, static_cast<uint32_t>(format.channels));
    PutU32(out, static_cast<uint32_t>(format.sampleRate));
    PutU32(out, static_cast<uint32_t>(format.sampleRate * frame));
    PutU16(out, static_cast<uint32_t>(frame));
    PutU16(out, static_cast<uint32_t>(format.bitsPerSample));
    out.append("data", 4);
    PutU32(out, static_cast<uint32_t>(dataSize));
    out.append(pcm.constData(), dataSize);
    if (pad) out.append('\0');
    return out;
}

bool WriteWaveFile(const QString& path, const PcmFormat& format, const QByteArray& pcm) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = WaveFileBytes(format, pcm);
    // Nothing replaces an existing file at the path until commit, so a short write leaves it as it
    // was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

int64_t PcmMilliseconds(const PcmFormat& format, int64_t bytes) {
    // For 44100 Hz and 4-byte frames this is 176400, so 88200 bytes last 500 ms.
    const int64_t perSecond = int64_t{format.sampleRate} * format.bytesPerFrame();
    return perSecond > 0 ? bytes * 1000 / perSecond : 0;
}
