#pragma once
#include <QString>

// The number at the start of a text, read the way the value boxes read what was typed: spaces
// anywhere are ignored, an optional sign, digits, a fraction and an exponent; a text that does
// not start with a number reads 0. Full-width digits, signs and spaces read as their ASCII forms.
double LeadingNumber(const QString& text);

// What a value box hands to its scroll bar (range `top` .. `bottom`, top the larger): the number
// at the start of the last five characters, rounded half to even, pulled inside the range when
// it lies beyond it (below the bottom gives bottom + 1, above the top gives top - 1), so that the
// carry values at either end are reached only when typed exactly.
int TypedScrollValue(const QString& text, int top, int bottom);
