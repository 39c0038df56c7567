/*
 * Converts text to and from code page 932 by feeding the whole input through iconv. Decoding goes
 * by way of UTF-8 and encoding by way of UTF-32, and both share one loop that puts a replacement
 * where iconv refuses the input and then carries on. The check whether a text fits is an encode
 * whose bytes are thrown away.
 */
#include "store/cp932.h"

#include <iconv.h>

#include <QList>

#include <algorithm>
#include <cerrno>

namespace {

// One iconv conversion; on an invalid or unconvertible sequence writes `replacement` and skips
// one input unit of `step` bytes.
QByteArray convert(const char* to, const char* from, const QByteArray& in,
                   const QByteArray& replacement, size_t step, bool* clean) {
    if (clean) *clean = true;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Without a converter the result is empty; the encoder then reports a loss, while the
        // decoder has no way to tell.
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
        // The output buffer was full: its content is already appended, and inPtr and inLeft stand
        // where the next call must go on.
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: replace one unit and go on.
        if (clean) *clean = false;
        out.append(replacement);
        // A cut-off tail can be shorter than `step`; without the limit inLeft would wrap round to
        // a huge value.
        const size_t skip = std::min(step, inLeft);
        inPtr += skip;
        inLeft -= skip;
        // Puts the converter back into its initial state, so nothing of the bad sequence affects
        // what follows.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<qsizetype>(sizeof buffer - outLeft));
    iconv_close(cd);
    return out;
}

}  // namespace

QString DecodeCp932(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    // Skipping single bytes lets the byte after a bad one be tried as a fresh start. A lone 0x81
    // at the end gives EINVAL and so one U+FFFD.
    const QByteArray utf8 = convert("UTF-8", "CP932", bytes, QByteArray("\xEF\xBF\xBD"), 1, nullptr);
    return QString::fromUtf8(utf8);
}

QByteArray EncodeCp932(const QString& text, bool* lossless) {
    if (text.isEmpty()) {
        if (lossless) *lossless = true;
        return {};
    }
    // UTF-32 input so that one unconvertible character is skipped as one unit.
    const QList<uint> ucs4 = text.toUcs4();
    QByteArray in(reinterpret_cast<const char*>(ucs4.constData()),
                  static_cast<qsizetype>(ucs4.size() * sizeof(uint)));
    return convert("CP932", "UTF-32LE", in, QByteArray("?"), 4, lossless);
}

bool FitsCp932(const QString& text) {
    bool lossless = true;
    EncodeCp932(text, &lossless);
    return lossless;
}
