#pragma once
#include <QString>

// The system's reason for a failed file operation, in Japanese, from its error number (errno).
// The common reasons have a sentence of their own; any other shows its number, never the
// system's English text.
QString FileWriteReasonText(int errorNumber);
QString FileReadReasonText(int errorNumber);
