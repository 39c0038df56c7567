/*
 * Encodes and decodes the length-prefixed frames of the command socket. The sending side packs
 * fields into a payload and puts the total length in front; the receiving side first cuts a whole
 * payload out of its buffer with TakeFrame() and then passes it to RequestWords() or AnswerOf(),
 * which check the kind field. The functions keep no state, so bytes of an incomplete frame stay in
 * the caller's buffer.
 */
#include "platform/command_wire.h"

#include <QtEndian>

namespace {

const QByteArray kRequestKind = QByteArrayLiteral("pellory-command-1");
const QByteArray kAnswerKind = QByteArrayLiteral("pellory-answer-1");

void putLength(QByteArray& out, qsizetype n) {
    const quint32 be = qToBigEndian(static_cast<quint32>(n));
    out.append(reinterpret_cast<const char*>(&be), 4);
}

std::optional<quint32> lengthAt(const QByteArray& in, qsizetype at) {
    if (at < 0 || in.size() - at < 4) return std::nullopt;
    return qFromBigEndian<quint32>(in.constData() + at);
}

void putField(QByteArray& out, const QByteArray& field) {
    putLength(out, field.size());
    out.append(field);
}

// The fields must fill the payload exactly: one or more stray bytes at the end, or a length
// running past it, reject the whole payload. A field of length 0 is valid.
std::optional<QList<QByteArray>> fieldsOf(const QByteArray& payload) {
    QList<QByteArray> fields;
    qsizetype at = 0;
    while (at < payload.size()) {
        const std::optional<quint32> n = lengthAt(payload, at);
        if (!n || payload.size() - at - 4 < static_cast<qsizetype>(*n)) return std::nullopt;
        fields << payload.mid(at + 4, *n);
        at += 4 + static_cast<qsizetype>(*n);
    }
    return fields;
}

QByteArray frameOf(const QByteArray& payload) {
    QByteArray frame;
    putLength(frame, payload.size());
    frame.append(payload);
    return frame;
}

}  // namespace

// For the single word --add, the kind takes 4 + 17 bytes and the word 4 + 5, so the payload is 30
// bytes and the frame 34.
QByteArray RequestFrame(const QStringList& words) {
    QByteArray payload;
    putField(payload, kRequestKind);
    for (const QString& w : words) putField(payload, w.toUtf8());
    return frameOf(payload);
}

QByteArray AnswerFrame(const CommandAnswer& answer) {
    QByteArray payload;
    putField(payload, kAnswerKind);
    putField(payload, QByteArray::number(answer.status));
    putField(payload, answer.out.toUtf8());
    putField(payload, answer.err.toUtf8());
    return frameOf(payload);
}

std::optional<QByteArray> TakeFrame(QByteArray& buffer, bool* broken, qsizetype limit) {
    if (broken) *broken = false;
    const std::optional<quint32> n = lengthAt(buffer, 0);
    if (!n) return std::nullopt;
    // Judged from the length alone, before the payload arrives: at the default limit 65536 passes
    // and 65537 is broken.
    if (static_cast<qsizetype>(*n) > limit) {
        if (broken) *broken = true;
        return std::nullopt;
    }
    if (buffer.size() - 4 < static_cast<qsizetype>(*n)) return std::nullopt;
    QByteArray payload = buffer.mid(4, *n);
    // Bytes after the frame stay at the front for the next call.
    buffer.remove(0, 4 + static_cast<qsizetype>(*n));
    return payload;
}

std::optional<QStringList> RequestWords(const QByteArray& payload) {
    const auto fields = fieldsOf(payload);
    if (!fields || fields->isEmpty() || fields->first() != kRequestKind) return std::nullopt;
    QStringList words;
    for (qsizetype i = 1; i < fields->size(); ++i) words << QString::fromUtf8(fields->at(i));
    return words;
}

std::optional<CommandAnswer> AnswerOf(const QByteArray& payload) {
    const auto fields = fieldsOf(payload);
    // Exactly kind, status, output and error text; empty texts still count as fields.
    if (!fields || fields->size() != 4 || fields->first() != kAnswerKind) return std::nullopt;
    bool ok = false;
    CommandAnswer answer;
    answer.status = fields->at(1).toInt(&ok);
    if (!ok) return std::nullopt;
    answer.out = QString::fromUtf8(fields->at(2));
    answer.err = QString::fromUtf8(fields->at(3));
    return answer;
}
