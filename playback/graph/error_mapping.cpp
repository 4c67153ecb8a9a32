/*
 * Translates a GStreamer error into one of the graph's result codes, first by the error's domain
 * and then by its code within that domain. A null or unrecognised error becomes E_FAIL.
 */
#include "playback/graph/error_mapping.h"

#include <gst/gst.h>

namespace bmd::graph_internal {

HRESULT ResultOfError(const GError* error) {
    if (!error)
        return E_FAIL;
    // Code numbers are unique only within a domain, so the domain has to be compared before the
    // code means anything.
    if (error->domain == GST_RESOURCE_ERROR) {
        switch (error->code) {
            case GST_RESOURCE_ERROR_NOT_FOUND:
                return E_FILE_NOT_FOUND;
            case GST_RESOURCE_ERROR_NOT_AUTHORIZED:
                return E_ACCESSDENIED;
            case GST_RESOURCE_ERROR_OPEN_READ:
            case GST_RESOURCE_ERROR_OPEN_READ_WRITE:
            case GST_RESOURCE_ERROR_READ:
            case GST_RESOURCE_ERROR_SEEK:
                return VFW_E_CANNOT_LOAD_SOURCE_FILTER;
            // Opening for writing is what an output does, so this and a busy device are reported
            // as an audio hardware failure, whichever element raised them.
            case GST_RESOURCE_ERROR_OPEN_WRITE:
            case GST_RESOURCE_ERROR_BUSY:
                return VFW_E_NO_AUDIO_HARDWARE;
            default:
                return E_FAIL;
        }
    }
    if (error->domain == GST_STREAM_ERROR) {
        switch (error->code) {
            case GST_STREAM_ERROR_TYPE_NOT_FOUND:
                return VFW_E_UNKNOWN_FILE_TYPE;
            case GST_STREAM_ERROR_CODEC_NOT_FOUND:
                return VFW_E_UNSUPPORTED_STREAM;
            case GST_STREAM_ERROR_WRONG_TYPE:
            case GST_STREAM_ERROR_DEMUX:
            case GST_STREAM_ERROR_DECODE:
            case GST_STREAM_ERROR_FORMAT:
                return VFW_E_INVALID_FILE_FORMAT;
            default:
                return E_FAIL;
        }
    }
    // Gives the same result as a missing codec above, so callers handle both cases alike.
    if (error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN)
        return VFW_E_UNSUPPORTED_STREAM;
    return E_FAIL;
}

}  // namespace bmd::graph_internal
