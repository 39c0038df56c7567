#include "core/base/cp932.h"

#include <iconv.h>

#include <QList>
#include <algorithm>
#include <cerrno>

namespace {

#include "cp932_table.inc"

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

iconv_t converter(void*& slot, const char* to, const char* from) {
    if (!slot) slot = iconv_open(to, from);
    return static_cast<iconv_t>(slot);
}

void closeConverter(void* slot) {
    if (slot && static_cast<iconv_t>(slot) != kNoConverter) iconv_close(static_cast<iconv_t>(slot));
}

// One conversion through `cd` (left in its initial state afterwards); on an invalid or
// unconvertible sequence writes `replacement` and skips one input unit of `step` bytes.
QByteArray convert(iconv_t cd, const QByteArray& in, const QByteArray& replacement, size_t step,
                   bool* clean) {
    if (clean) *clean = true;
    if (cd == kNoConverter) {
        if (clean) *clean = false;
        return {};
    }
    QByteArray out;
    out.reserve(in.size() * 2 + 8);
    char* inPtr = const_cast<char*>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - outLeft));
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: replace one unit and go on.
        if (clean) *clean = false;
        out.append(replacement);
        const size_t skip = std::min(step, inLeft);
        inPtr += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<qsizetype>(sizeof buffer - outLeft));
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return out;
}

// The code page holds ASCII as it is, so such text needs no converter.
bool isAscii(const char* data, qsizetype size) {
    return std::all_of(data, data + size,
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

}  // namespace

Cp932Codec::~Cp932Codec() {
    closeConverter(m_encoder);
}

QString Cp932Codec::decode(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    if (isAscii(bytes.constData(), bytes.size())) return QString::fromLatin1(bytes);
    return DecodeCp932Table(bytes);
}

QByteArray Cp932Codec::encode(const QString& text, bool* lossless) {
    if (lossless) *lossless = true;
    if (text.isEmpty()) return {};
    if (isAscii(text)) return text.toLatin1();
    // UTF-32 input so that one unconvertible character is skipped as one unit.
    const QList<uint> ucs4 = text.toUcs4();
    QByteArray in(reinterpret_cast<const char*>(ucs4.constData()),
                  static_cast<qsizetype>(ucs4.size() * sizeof(uint)));
    return convert(converter(m_encoder, "CP932", "UTF-32LE"), in, QByteArray("?"), 4, lossless);
}

QString DecodeCp932Table(const QByteArray& bytes) {
    // Each byte gives at most one UTF-16 unit.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = in[i];
        char16_t c = kCp932Single[b];
        if (c == 0xFFFE) {
            // A lead byte: with a second byte that makes no character (or none at all), only
            // the lead is replaced and the next byte is read on its own, as iconv does.
            c = i + 1 < size ? kCp932Pairs[kCp932LeadRow[b]][in[i + 1]] : char16_t{0xFFFF};
            if (c != 0xFFFF) ++i;
        }
        out[n++] = c == 0xFFFF ? char16_t{0xFFFD} : c;
    }
    text.truncate(n);
    return text;
}

QString DecodeCp932Iconv(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    // A byte that does not decode becomes U+FFFD.
    const QByteArray utf16 = convert(cd, bytes, QByteArray("\xFD\xFF", 2), 1, nullptr);
    if (cd != kNoConverter) iconv_close(cd);
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

QString DecodeCp932(const QByteArray& bytes) {
    return Cp932Codec().decode(bytes);
}

QByteArray EncodeCp932(const QString& text, bool* lossless) {
    return Cp932Codec().encode(text, lossless);
}

bool FitsCp932(const QString& text) {
    bool lossless = true;
    EncodeCp932(text, &lossless);
    return lossless;
}
