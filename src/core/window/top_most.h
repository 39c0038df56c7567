#pragma once
struct Kuroba;

// Keeps the clock window above other windows (on = true) unless the option kOptionNotOnTop
// says otherwise; off always releases it.
void SetTopMost(Kuroba& k, bool on);
