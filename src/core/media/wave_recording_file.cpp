#include "core/media/wave_recording_file.h"

#include <unistd.h>

#include <algorithm>
#include <limits>

#include "core/base/pellory_log.h"
#include "core/store/checked_save_file.h"

namespace {

constexpr qint64 kHeaderBytes = 44;
// RIFF sizes are 32-bit: a longer recording keeps its first four gigabytes.
constexpr int64_t kMaxData = std::numeric_limits<uint32_t>::max() - 64;

// A temporary file that stays is cleaned up with the voice files at the next start.
void removeTemporary(const QString& path) {
    if (QFile::exists(path) && !QFile::remove(path))
        qCWarning(lcPellory, "cannot remove the recording's temporary file %s",
                  qUtf8Printable(path));
}

}  // namespace

WaveRecordingFile::~WaveRecordingFile() {
    discard();
}

bool WaveRecordingFile::begin(const QString& target) {
    discard();
    m_failed = false;
    m_dataBytes = 0;
    m_temporary = target + kRecordingSuffix;
    m_file.setFileName(m_temporary);
    // Unbuffered: every write reaches the file system at once and reports its own failure.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        m_temporary.clear();
        return false;
    }
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (updateHeader()) return true;
    discard();
    return false;
}

bool WaveRecordingFile::writeAll(const char* data, qint64 size) {
    while (size > 0) {
        const qint64 n = m_file.write(data, size);
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

bool WaveRecordingFile::updateHeader() {
    if (m_failed || !m_file.isOpen()) return false;
    // WaveFileBytes of no frames is exactly the header; the sizes are then set to what is there.
    QByteArray header = WaveFileBytes(m_format, {});
    const int64_t pad = m_dataBytes % 2;
    const auto put32 = [&header](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put32(4, static_cast<uint32_t>(36 + m_dataBytes + pad));
    put32(40, static_cast<uint32_t>(m_dataBytes));
    const qint64 end = kHeaderBytes + m_dataBytes;
    if (!m_file.seek(0) || !writeAll(header.constData(), header.size()) || !m_file.seek(end)) {
        m_failed = true;
        return false;
    }
    return true;
}

qint64 WaveRecordingFile::readData(char*, qint64) {
    return -1;
}

qint64 WaveRecordingFile::writeData(const char* data, qint64 size) {
    if (m_failed || !m_file.isOpen()) return -1;
    // Past the RIFF limit the rest is dropped; only whole frames are kept.
    const int frame = std::max(m_format.bytesPerFrame(), 1);
    const int64_t room = kMaxData - kMaxData % frame - m_dataBytes;
    const qint64 kept = std::min<qint64>(size, std::max<int64_t>(room, 0));
    if (kept > 0 && !writeAll(data, kept)) {
        m_failed = true;
        return -1;
    }
    m_dataBytes += kept;
    return size;
}

bool WaveRecordingFile::finish(const QString& path) {
    if (!m_file.isOpen()) return false;
    // A partial frame at the end is cut off.
    const int frame = std::max(m_format.bytesPerFrame(), 1);
    m_dataBytes -= m_dataBytes % frame;
    bool ok = !m_failed && m_file.resize(kHeaderBytes + m_dataBytes) && updateHeader();
    if (ok && m_dataBytes % 2) ok = m_file.seek(kHeaderBytes + m_dataBytes) && writeAll("", 1);
    const qint64 expected = kHeaderBytes + m_dataBytes + m_dataBytes % 2;
    ok = ok && m_file.flush() && m_file.size() == expected;
#ifdef Q_OS_UNIX
    // On the disk before it takes the old file's place.
    ok = ok && ::fsync(m_file.handle()) == 0;
#endif
    m_file.close();
    close();
    ok = ok && PutFinishedFileInPlace(m_temporary, path);
    if (!ok) {
        m_failed = true;
        removeTemporary(m_temporary);
    }
    m_temporary.clear();
    return ok;
}

void WaveRecordingFile::discard() {
    if (isOpen()) close();
    if (m_file.isOpen()) m_file.close();
    if (!m_temporary.isEmpty()) removeTemporary(m_temporary);
    m_temporary.clear();
}
