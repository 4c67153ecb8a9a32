#pragma once
// Owning handles for GStreamer objects. Adopt takes over a reference the caller owns
// (a call marked "transfer full"); Retain adds one (for "transfer none"); SinkFloating
// makes a new floating element owned.

#include <gst/gst.h>

#include <utility>

namespace dvd {

template <typename T>
class GstHandle {
public:
    GstHandle() = default;
    static GstHandle Adopt(T* object) { return GstHandle(object); }
    static GstHandle Retain(T* object) {
        if (object)
            gst_object_ref(object);
        return GstHandle(object);
    }
    static GstHandle SinkFloating(T* object) {
        if (object)
            gst_object_ref_sink(object);
        return GstHandle(object);
    }
    GstHandle(const GstHandle& other) : object_(other.object_) {
        if (object_)
            gst_object_ref(object_);
    }
    GstHandle(GstHandle&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GstHandle& operator=(GstHandle other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~GstHandle() { reset(); }

    void reset() {
        if (object_)
            gst_object_unref(std::exchange(object_, nullptr));
    }
    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    explicit GstHandle(T* object) : object_(object) {}
    T* object_ = nullptr;
};

using ElementHandle = GstHandle<GstElement>;
using PadHandle = GstHandle<GstPad>;

// Mini objects (caps, events, buffers).
struct CapsDeleter {
    void operator()(GstCaps* caps) const { gst_caps_unref(caps); }
};

}  // namespace dvd
