#pragma once
#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>
#include <initializer_list>

#include "core/base/cp932.h"

// Builds binary fixtures byte by byte (little-endian, packed), independent of any writer under
// test. Texts are given either as raw code page 932 bytes or as Unicode converted with iconv.
class FileBytes {
public:
    FileBytes& raw(std::initializer_list<int> bytes) {
        for (int b : bytes) m_bytes.append(static_cast<char>(b));
        return *this;
    }
    FileBytes& raw(const QByteArray& bytes) {
        m_bytes.append(bytes);
        return *this;
    }
    FileBytes& i16(int16_t v) { return little(static_cast<uint16_t>(v), 2); }
    FileBytes& i32(int32_t v) { return little(static_cast<uint32_t>(v), 4); }
    FileBytes& f32(float v) { return little(std::bit_cast<uint32_t>(v), 4); }
    FileBytes& f64(double v) { return little(std::bit_cast<uint64_t>(v), 8); }
    // A String: Int16 byte count, then the bytes.
    FileBytes& str(const QByteArray& cp932) {
        i16(static_cast<int16_t>(cp932.size()));
        return raw(cp932);
    }
    FileBytes& text(const QString& unicode) { return str(EncodeCp932(unicode)); }

    qsizetype size() const { return m_bytes.size(); }
    const QByteArray& bytes() const { return m_bytes; }
    operator QByteArray() const { return m_bytes; }

private:
    FileBytes& little(uint64_t v, int count) {
        for (int i = 0; i < count; ++i) m_bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }

    QByteArray m_bytes;
};
