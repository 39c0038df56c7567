#include "core/store/field_writer.h"

namespace {

// Code page 932 lead bytes: each starts a two-byte character.
bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The bytes of `text`, cut after the last whole character that ends within `limit` bytes.
QByteArray encodeWithin(Cp932Codec& codec, const QString& text, qsizetype limit) {
    QByteArray bytes = codec.encode(text);
    if (bytes.size() <= limit) return bytes;
    qsizetype end = 0;
    while (end < bytes.size()) {
        const qsizetype width = isLeadByte(static_cast<unsigned char>(bytes.at(end))) ? 2 : 1;
        if (end + width > limit) break;
        end += width;
    }
    bytes.truncate(end);
    return bytes;
}

}  // namespace

void WriteFileString(FieldWriter& out, const QString& text) {
    const QByteArray bytes = encodeWithin(out.codec(), text, kMaxWritableStringBytes);
    out.write(static_cast<int16_t>(bytes.size()));
    out.writeBytes(bytes);
}
