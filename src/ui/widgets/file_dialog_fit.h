#pragma once
class QFileDialog;

// Widens the columns of Qt's own file dialog (size, type, date) to the longest texts they show
// in the dialog's language, and the dialog so that its list shows every column whole when it
// opens. A desktop's native dialog is left alone.
void FitFileDialogColumns(QFileDialog& dialog);
