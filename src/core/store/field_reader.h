#pragma once
#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/base/cp932.h"

class QIODevice;

static_assert(std::endian::native == std::endian::little, "fields are copied as stored");

// Reads the packed little-endian fields of the settings-file format from an open device. A read
// that would run past the end fails and leaves its target untouched; after the first failure
// every later read fails too, so a short file yields exactly the fields it holds.
class FieldReader final {
public:
    explicit FieldReader(QIODevice& device);

    bool read(int16_t& value) { return readValue(value); }
    bool read(int32_t& value) { return readValue(value); }
    bool read(float& value) { return readValue(value); }
    bool read(double& value) { return readValue(value); }
    bool readBytes(QByteArray& out, int64_t count);
    // Passes over `count` bytes; fails (and stops the reader) when fewer are left.
    bool skip(int64_t count);
    // Gives up on the rest of the file: every later read fails.
    void stop() { m_ok = false; }

    bool ok() const { return m_ok; }
    // A value no writer produces was read; reading goes on, but the file is not whole.
    void markDamaged() { m_damaged = true; }
    bool damaged() const { return m_damaged; }
    int64_t bytesLeft() const;
    // The file's text converter, kept for the whole read.
    Cp932Codec& codec() { return m_codec; }

private:
    bool readRaw(char* out, int64_t count);
    // Fields are stored as the machine holds them: little-endian, IEEE 754.
    template <class T>
    bool readValue(T& value) {
        char bytes[sizeof(T)];
        if (!readRaw(bytes, sizeof bytes)) return false;
        std::memcpy(&value, bytes, sizeof bytes);
        return true;
    }

    QIODevice& m_device;
    // Taken once: asking the device for its size on every field costs a system call each.
    int64_t m_size = 0;
    bool m_ok = true;
    bool m_damaged = false;
    Cp932Codec m_codec;
};

// Strings are an Int16 byte count and that many code page 932 bytes. Only counts of 1 to 1023
// are taken as text; a longer string is passed over so the fields after it stay readable, and a
// negative count reads as empty without consuming anything.
inline constexpr int kMaxStringBytes = 1023;

// One String; empty when the reader failed.
QString ReadFileString(FieldReader& in);
// Assigns the String to `target` only when it was fully present.
bool ReadFileString(FieldReader& in, QString& target);
