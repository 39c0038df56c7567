#pragma once
#include <QByteArray>
#include <QString>

// Text in files is the Japanese Windows code page 932 (Shift-JIS), converted with iconv.

// Decodes code page 932 bytes; bytes that do not decode become U+FFFD.
QString DecodeCp932(const QByteArray& bytes);
// Encodes to code page 932. Characters the code page cannot hold become '?' and, when `lossless`
// is given, set it to false.
QByteArray EncodeCp932(const QString& text, bool* lossless = nullptr);
// True when every character of `text` survives a trip through code page 932.
bool FitsCp932(const QString& text);
