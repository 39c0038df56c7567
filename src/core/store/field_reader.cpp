#include "core/store/field_reader.h"

#include <QIODevice>
#include <algorithm>

namespace {

// Large enough for a settings file of a full table in a few reads, small enough that a damaged
// file of any length never takes more memory than this.
constexpr int64_t kBlockBytes = int64_t{4} << 20;

}  // namespace

FieldReader::FieldReader(QIODevice& device)
    : m_device(device), m_size(device.size()), m_pos(device.pos()) {}

int64_t FieldReader::bytesLeft() const {
    if (!m_ok) return 0;
    const int64_t left = m_size - m_pos;
    return left > 0 ? left : 0;
}

bool FieldReader::fill(int64_t count) {
    const qsizetype held = m_block.size() - m_at;
    if (held >= count) return true;
    // The unread tail moves to the front and the block is topped up from the device.
    const int64_t want = std::min(std::max(count, kBlockBytes), bytesLeft());
    QByteArray block(static_cast<qsizetype>(want), Qt::Uninitialized);
    std::copy(m_block.constData() + m_at, m_block.constData() + m_block.size(), block.data());
    const int64_t got = m_device.read(block.data() + held, want - held);
    if (got < 0 || held + got < count) return false;
    block.truncate(static_cast<qsizetype>(held + got));
    m_block = block;
    m_at = 0;
    return true;
}

bool FieldReader::readRaw(char* out, int64_t count) {
    if (!m_ok) return false;
    if (count > bytesLeft() || !fill(count)) {
        m_ok = false;
        return false;
    }
    std::copy(m_block.constData() + m_at, m_block.constData() + m_at + count, out);
    m_at += static_cast<qsizetype>(count);
    m_pos += count;
    return true;
}

bool FieldReader::readBytes(QByteArray& out, int64_t count) {
    // Checked before allocating, so a count from a damaged file never sizes a buffer.
    if (count < 0 || count > bytesLeft()) {
        m_ok = false;
        return false;
    }
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    if (!readRaw(bytes.data(), count)) return false;
    out = bytes;
    return true;
}

bool FieldReader::readText(QString& out, int64_t count) {
    if (!m_ok) return false;
    if (count < 0 || count > bytesLeft() || count > kBlockBytes || !fill(count)) {
        m_ok = false;
        return false;
    }
    out = m_codec.decode(
        QByteArray::fromRawData(m_block.constData() + m_at, static_cast<qsizetype>(count)));
    m_at += static_cast<qsizetype>(count);
    m_pos += count;
    return true;
}

bool FieldReader::skip(int64_t count) {
    if (!m_ok) return false;
    if (count < 0 || count > bytesLeft()) {
        m_ok = false;
        return false;
    }
    const qsizetype held = m_block.size() - m_at;
    if (count <= held) {
        m_at += static_cast<qsizetype>(count);
    } else {
        // Past the block: what it held is passed over and the device seeks beyond it.
        if (!m_device.seek(m_device.pos() + (count - held))) {
            m_ok = false;
            return false;
        }
        m_block.clear();
        m_at = 0;
    }
    m_pos += count;
    return true;
}

QString ReadFileString(FieldReader& in) {
    QString text;
    ReadFileString(in, text);
    return text;
}

bool ReadFileString(FieldReader& in, QString& target) {
    int16_t count = 0;
    if (!in.read(count)) return false;
    if (count < 0) in.markDamaged();  // no writer writes one
    if (count <= 0) {
        target.clear();
        return true;
    }
    if (count > kMaxStringBytes) {
        if (!in.skip(count)) return false;
        target.clear();
        return true;
    }
    return in.readText(target, count);
}
