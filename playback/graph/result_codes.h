#pragma once
// Result codes of the media graph layer (the table of values, result_code_table.h) and
// their texts.

#include <QString>
#include <cstdint>

#include "playback/graph/result_code_table.h"

// The system text of a result code: a clear English sentence, never empty (an unknown
// code reads "Unknown error 0x........"). The buffer form copies at most size - 1
// characters and a terminating NUL and returns the number of characters copied (0 for
// a null buffer or size 0); the player passes 260.
QString AMGetErrorText(HRESULT hr);
uint32_t AMGetErrorText(HRESULT hr, char* buffer, uint32_t size);
