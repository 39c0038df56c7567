#pragma once
#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/base/cp932.h"

static_assert(std::endian::native == std::endian::little, "fields are copied as stored");

// Builds the packed little-endian fields of the settings-file format in memory.
class FieldWriter final {
public:
    void write(int16_t value) { append(value); }
    void write(int32_t value) { append(value); }
    void write(float value) { append(value); }
    void write(double value) { append(value); }
    void writeBytes(const QByteArray& bytes) { m_bytes.append(bytes); }

    const QByteArray& bytes() const { return m_bytes; }
    // The file's text converter, kept for the whole write.
    Cp932Codec& codec() { return m_codec; }

private:
    template <class T>
    void append(T value) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof bytes);
        m_bytes.append(bytes, sizeof bytes);
    }

    QByteArray m_bytes;
    Cp932Codec m_codec;
};

// The longest text a String can carry: its byte count is an Int16.
inline constexpr int kMaxWritableStringBytes = 32767;

// Converts `text` to code page 932 and writes its byte count as Int16, then the bytes (none for
// an empty text). Text of more than 32767 bytes is cut there, on a character boundary, since a
// larger count cannot be stored and would put every later field out of step.
void WriteFileString(FieldWriter& out, const QString& text);
