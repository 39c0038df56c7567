/*
 * Picks a failure's reason: its own explanation first, else the errno text for reading or writing.
 */
#include "core/base/file_failure.h"

#include "core/base/file_error_text.h"

QString FileFailure::reasonText() const {
    if (!explanation.isEmpty()) return explanation;
    return action == Action::Read ? FileReadReasonText(errorNumber)
                                  : FileWriteReasonText(errorNumber);
}
