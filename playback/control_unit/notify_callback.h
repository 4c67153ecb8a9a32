#pragma once
// The control unit's one notification callback: event code, parameter, context.
// The parameter is a number or, for the codes whose row says so, a pointer into the
// control unit, so it is pointer-sized.

#include <cstdint>

using BmdNotifyCallback = void (*)(uint32_t code, intptr_t param, void* context);
