/*
 * Builds, checks and reads RIFF/WAVE data. Writing puts a 44-byte header in front of whole frames.
 * HoldsAudio and ReadPcmWave both walk the chunk list from byte 12, where a chunk is an 8-byte
 * header, its body and a pad byte after an odd size. HoldsAudio gets its bytes through a callback,
 * so one walk serves both a byte array and a file on disk.
 */
#include "core/media/wave_file.h"

#include <QFile>
#include <algorithm>
#include <limits>

#include "core/base/regular_file.h"
#include "core/store/checked_save_file.h"

namespace {

// Low byte first whatever the host's byte order: 0x1234 is stored as 34 12. Bits above the
// sixteenth are dropped.
void PutU16(QByteArray& out, uint32_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(QByteArray& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Goes through unsigned char so that a byte above 0x7F is not sign-extended into the higher ones.
// The caller must make sure that four bytes exist at `at`.
uint32_t U32At(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint16_t U16At(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Walks the chunk list; `read(offset, length)` gives the file's bytes there (fewer at its end).
template <typename Read>
bool HoldsAudio(int64_t fileSize, Read read) {
    const QByteArray head = read(0, 12);
    if (head.size() < 12 || (!head.startsWith("RIFF") && !head.startsWith("RF64")) ||
        head.mid(8, 4) != "WAVE")
        return false;
    int64_t at = 12;
    // The limit of 4096 chunks bounds the reads on a file made of countless tiny chunks.
    for (int chunks = 0; chunks < 4096 && at + 8 <= fileSize; ++chunks) {
        const QByteArray chunk = read(at, 8);
        if (chunk.size() < 8) return false;
        const uint32_t size = U32At(chunk, 4);
        // The declared size plays no part here; a single byte after the header is enough.
        if (chunk.startsWith("data")) return fileSize > at + 8;
        // Added up in 64 bits, so a size near four gigabytes cannot wrap and send the walk
        // backwards. A size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + int64_t{size} + (size & 1);
    }
    return false;
}

}  // namespace

QByteArray WaveFileBytes(const PcmFormat& format, const QByteArray& pcm) {
    const int frame = format.bytesPerFrame();
    // RIFF sizes are 32-bit: a longer recording keeps its first four gigabytes.
    constexpr int64_t kMaxData = std::numeric_limits<uint32_t>::max() - 64;
    // A partial frame at the end is left out: 10 bytes of 4-byte frames keep 8. A frame size of 0
    // gives a file without data and avoids a division by zero.
    int64_t dataSize = frame > 0 ? pcm.size() - pcm.size() % frame : 0;
    if (dataSize > kMaxData) dataSize = kMaxData - kMaxData % frame;
    const int64_t pad = dataSize % 2;

    QByteArray out;
    out.reserve(44 + dataSize + pad);
    out.append("RIFF", 4);
    // The RIFF size counts what follows its own 8 bytes, hence 44 - 8 = 36. The pad byte counts
    // here but not in the "data" size. The 64 bytes held back in kMaxData keep this sum within 32
    // bits.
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
    return WriteWholeFile(path, WaveFileBytes(format, pcm));
}

int64_t PcmMilliseconds(const PcmFormat& format, int64_t bytes) {
    // The default format makes 22050 * 2 = 44100 bytes a second, so 22050 bytes last 500 ms.
    // Fractions are cut off, and a format without a rate or frame size gives 0.
    const int64_t perSecond = int64_t{format.sampleRate} * format.bytesPerFrame();
    return perSecond > 0 ? bytes * 1000 / perSecond : 0;
}

bool WaveBytesHoldAudio(const QByteArray& bytes) {
    return HoldsAudio(bytes.size(),
                      [&bytes](int64_t at, int64_t length) { return bytes.mid(at, length); });
}

bool WaveFileHoldsAudio(const QString& path) {
    // A FIFO named as a sound would hold the caller for ever.
    QFile file;
    if (!OpenRegularFile(file, path)) return false;
    return HoldsAudio(file.size(), [&file](int64_t at, int64_t length) {
        // A failed seek gives no bytes, which the walk takes as a broken file.
        return file.seek(at) ? file.read(length) : QByteArray();
    });
}

bool ReadPcmWave(const QByteArray& bytes, PcmFormat* format, QByteArray* pcm) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return false;
    bool haveFormat = false;
    // Filled in here and copied out only on success, so a false return leaves *format and *pcm
    // untouched.
    PcmFormat f;
    qsizetype at = 12;
    for (int chunks = 0; chunks < 4096 && at + 8 <= bytes.size(); ++chunks) {
        const QByteArray id = bytes.mid(at, 4);
        const int64_t size = U32At(bytes, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt ") {
            // The 16 bytes read below must be both declared by the chunk and present in the data.
            if (size < 16 || body + 16 > bytes.size()) return false;
            uint16_t tag = U16At(bytes, body);
            f.channels = U16At(bytes, body + 2);
            f.sampleRate = static_cast<int>(U32At(bytes, body + 4));
            f.bitsPerSample = U16At(bytes, body + 14);
            // The extensible layout names the real format in the first two bytes of its GUID.
            if (tag == 0xFFFE) {
                if (size < 40 || body + 26 > bytes.size()) return false;
                tag = U16At(bytes, body + 24);
            }
            f.isFloat = tag == 3;
            const bool integer = tag == 1 && (f.bitsPerSample == 8 || f.bitsPerSample == 16 ||
                                              f.bitsPerSample == 24 || f.bitsPerSample == 32);
            if (!integer && !(f.isFloat && f.bitsPerSample == 32)) return false;
            // A rate too large for int has turned negative and is refused here. At least one
            // channel also keeps the frame size below from being 0.
            if (f.channels < 1 || f.channels > 8 || f.sampleRate < 1000 || f.sampleRate > 384000)
                return false;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return false;
            const int frame = f.channels * f.bitsPerSample / 8;
            // The header may promise more than a cut-off file holds, so the length is limited to
            // what is there, then to whole frames.
            int64_t length = std::min<int64_t>(size, bytes.size() - body);
            length -= length % frame;
            QByteArray audio = bytes.mid(body, length);
            if (f.bitsPerSample == 24) {
                // Widened to 32 bits: the outputs take 8, 16 and 32-bit samples.
                QByteArray wide(audio.size() / 3 * 4, '\0');
                // Each sample moves into the upper three bytes above a zero low byte, which keeps
                // its sign and relative level: 56 34 12 becomes 00 56 34 12, that is 0x123456
                // becomes 0x12345600.
                for (qsizetype i = 0, o = 0; i + 3 <= audio.size(); i += 3, o += 4) {
                    wide[o + 1] = audio[i];
                    wide[o + 2] = audio[i + 1];
                    wide[o + 3] = audio[i + 2];
                }
                audio = wide;
                f.bitsPerSample = 32;
            }
            *format = f;
            *pcm = audio;
            return true;
        }
        at = body + size + (size & 1);
    }
    return false;
}
