#pragma once
struct Kuroba;

// The reader's defaults for the window position: where the clock window stands now.
void TakeWindowPosition(Kuroba& k);
// Shows the settings on the clock window: the compact layout, the label and window colours,
// and the saved position on each axis where the window still fits on the screen.
void ApplySettingsToWindow(Kuroba& k);
// Before a save: the layout bit, the position and the colours as the clock window has them.
void TakeSettingsFromWindow(Kuroba& k);
