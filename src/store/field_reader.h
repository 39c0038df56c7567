#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

class QIODevice;

// Reads the packed little-endian fields of the settings-file format from an open device. A read
// that would run past the end fails and leaves its target untouched; after the first failure
// every later read fails too, so a short file yields exactly the fields it holds.
class FieldReader final {
public:
    explicit FieldReader(QIODevice& device);

    bool read(int16_t& value);
    bool read(int32_t& value);
    bool read(float& value);
    bool read(double& value);
    bool readBytes(QByteArray& out, int64_t count);
    // Passes over `count` bytes; fails (and stops the reader) when fewer are left.
    bool skip(int64_t count);
    // Gives up on the rest of the file: every later read fails.
    void stop() { m_ok = false; }

    bool ok() const { return m_ok; }
    int64_t bytesLeft() const;

private:
    bool readRaw(char* out, int64_t count);
    template <class T>
    bool readValue(T& value);

    QIODevice& m_device;
    bool m_ok = true;
};

// Strings are an Int16 byte count and that many code page 932 bytes. Only counts of 1 to 1023
// are taken as text; a longer string is passed over so the fields after it stay readable, and a
// negative count reads as empty without consuming anything.
inline constexpr int kMaxStringBytes = 1023;

// One String; empty when the reader failed.
QString ReadFileString(FieldReader& in);
// Assigns the String to `target` only when it was fully present.
bool ReadFileString(FieldReader& in, QString& target);
