#pragma once

class QTranslator;

// Loads Qt's own Japanese texts (qtbase_ja) for the standard dialogs and message boxes, since
// the program's interface is Japanese whatever the locale. Without the translation the dialogs
// stay in English. Returns the installed translator, or nullptr when none could be loaded.
QTranslator* InstallQtJapanese();
