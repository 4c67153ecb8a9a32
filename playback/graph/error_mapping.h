#pragma once
// The result code that stands for an error the pipeline reported.

#include "playback/graph/result_codes.h"

#include <glib.h>

namespace bmd::graph_internal {

HRESULT ResultOfError(const GError* error);

}  // namespace bmd::graph_internal
