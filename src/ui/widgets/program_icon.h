#pragma once
#include <QIcon>

// The program's icon: the installed one from the desktop's icon theme, else the pictures built
// into the program. Given to every window, so task bars and Alt+Tab show it.
// `name` is the icon's name in the theme, the program's application id.
QIcon ProgramIcon(const QString& name);
// Makes it the icon of every window of the application: the built-in pictures at once, the
// theme's icon from the first turn of the event loop on.
void InstallProgramIcon(const QString& name);
