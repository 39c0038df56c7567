#pragma once
class QWidget;
class ClockDisplay;

// Centres a window on the screen (a window larger than the screen gets negative coordinates).
void CenterForm(QWidget* window);
// Gives `first` and `second` the fore and back colour of the clock's lblAMPM and `window` the
// clock window's back colour.
void ApplyClockColours(const ClockDisplay& clock, QWidget* window, QWidget* first, QWidget* second);
