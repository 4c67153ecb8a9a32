#pragma once
// The player's user-visible texts, by their numeric ids.

#include <QString>

// The text of string `id`, or null when there is none.
const char* StringText(int id);
// The same as a QString; empty when there is none.
QString LoadString(int id);
