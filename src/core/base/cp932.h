#pragma once
#include <QByteArray>
#include <QString>

// Text in files is the Japanese Windows code page 932 (Shift-JIS). It is decoded through a table
// made from iconv's own at build time and encoded with iconv.

// Converts many texts in a row, opening each iconv converter once: readers and writers of a
// whole file keep one. Behaves exactly as the free functions below.
class Cp932Codec final {
public:
    Cp932Codec() = default;
    ~Cp932Codec();
    Cp932Codec(const Cp932Codec&) = delete;
    Cp932Codec& operator=(const Cp932Codec&) = delete;

    QString decode(const QByteArray& bytes);
    QByteArray encode(const QString& text, bool* lossless = nullptr);

private:
    // iconv_t, opened on first use; null until then, (void*)-1 when it could not be opened.
    void* m_encoder = nullptr;
};

// Decodes code page 932 bytes; bytes that do not decode become U+FFFD.
QString DecodeCp932(const QByteArray& bytes);
// The two ways of decoding, which give the same text: the table the program uses and iconv
// itself, which the table is checked and measured against.
QString DecodeCp932Table(const QByteArray& bytes);
QString DecodeCp932Iconv(const QByteArray& bytes);
// Encodes to code page 932. Characters the code page cannot hold become '?' and, when `lossless`
// is given, set it to false.
QByteArray EncodeCp932(const QString& text, bool* lossless = nullptr);
// True when every character of `text` survives a trip through code page 932.
bool FitsCp932(const QString& text);
