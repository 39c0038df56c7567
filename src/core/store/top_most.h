#pragma once
struct Kuroba;

// Keeps the clock window above other windows (on = true) unless bit 1 of OptionFlags says
// otherwise; off always releases it.
void SetTopMost(Kuroba& k, bool on);
