/*
 * Reads fields in order from a device and remembers the first failure in `m_ok`, after which every
 * read fails. Lengths are checked against the bytes left before any are read or skipped.
 * ReadFileString builds on this and changes its target only when it returns true.
 */
#include "core/store/field_reader.h"

#include <QIODevice>

FieldReader::FieldReader(QIODevice& device) : m_device(device), m_size(device.size()) {}

int64_t FieldReader::bytesLeft() const {
    if (!m_ok) return 0;
    const int64_t left = m_size - m_device.pos();
    return left > 0 ? left : 0;
}

bool FieldReader::readRaw(char* out, int64_t count) {
    if (!m_ok) return false;
    if (count > bytesLeft() || m_device.read(out, count) != count) {
        m_ok = false;
        return false;
    }
    return true;
}

bool FieldReader::readBytes(QByteArray& out, int64_t count) {
    // Checked before allocating, so a count from a damaged file never sizes a buffer.
    if (count < 0 || count > bytesLeft()) {
        m_ok = false;
        return false;
    }
    // Filled locally first, so a failed read leaves `out` as it was.
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    if (!readRaw(bytes.data(), count)) return false;
    out = bytes;
    return true;
}

bool FieldReader::skip(int64_t count) {
    if (!m_ok) return false;
    if (count < 0 || count > bytesLeft() || !m_device.seek(m_device.pos() + count)) {
        m_ok = false;
        return false;
    }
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
    // Marks the file but does not stop the reader, so the text becomes empty and the call still
    // succeeds.
    if (count < 0) in.markDamaged();  // no writer writes one
    if (count <= 0) {
        target.clear();
        return true;
    }
    if (count > kMaxStringBytes) {
        // A count of 2000 moves 2000 bytes on and gives an empty text.
        if (!in.skip(count)) return false;
        target.clear();
        return true;
    }
    QByteArray bytes;
    if (!in.readBytes(bytes, count)) return false;
    target = in.codec().decode(bytes);
    return true;
}
