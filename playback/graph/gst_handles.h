#pragma once
// Owning handles for GLib and GStreamer references. Each handle holds exactly one
// reference; the named constructors say how the pointer was obtained:
//   Adopt(p)        the call returned a reference for us (transfer full)
//   Retain(p)       the call lent us the pointer (transfer none): take our own reference
//   SinkFloating(p) a newly made object that may be floating (element factories): sink it
// Copies take a reference of their own; moves hand the reference over.

#include <glib-object.h>
#include <gst/gst.h>

#include <utility>

namespace bmd::gst {

// GObject and everything derived from it (GstObject, GstElement, GstPad, GstBus, ...).
template <typename T>
class ObjectHandle {
public:
    ObjectHandle() = default;
    static ObjectHandle Adopt(T* p) { return ObjectHandle(p); }
    static ObjectHandle Retain(T* p) {
        if (p)
            g_object_ref(p);
        return ObjectHandle(p);
    }
    static ObjectHandle SinkFloating(T* p) {
        if (p)
            g_object_ref_sink(p);
        return ObjectHandle(p);
    }

    ObjectHandle(const ObjectHandle& other) : p_(other.p_) {
        if (p_)
            g_object_ref(p_);
    }
    ObjectHandle(ObjectHandle&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ObjectHandle& operator=(ObjectHandle other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~ObjectHandle() { reset(); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Gives the reference to the caller (for calls that take ownership).
    [[nodiscard]] T* release() { return std::exchange(p_, nullptr); }
    void reset() {
        if (T* p = std::exchange(p_, nullptr))
            g_object_unref(p);
    }
    friend bool operator==(const ObjectHandle& a, const ObjectHandle& b) { return a.p_ == b.p_; }

private:
    explicit ObjectHandle(T* p) : p_(p) {}
    T* p_ = nullptr;
};

// GstMiniObject types (GstCaps, GstBuffer, GstSample, GstMessage, GstEvent, GstQuery).
template <typename T>
class MiniHandle {
public:
    MiniHandle() = default;
    static MiniHandle Adopt(T* p) { return MiniHandle(p); }
    static MiniHandle Retain(T* p) {
        if (p)
            gst_mini_object_ref(GST_MINI_OBJECT_CAST(p));
        return MiniHandle(p);
    }

    MiniHandle(const MiniHandle& other) : p_(other.p_) {
        if (p_)
            gst_mini_object_ref(GST_MINI_OBJECT_CAST(p_));
    }
    MiniHandle(MiniHandle&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    MiniHandle& operator=(MiniHandle other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~MiniHandle() { reset(); }

    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    [[nodiscard]] T* release() { return std::exchange(p_, nullptr); }
    void reset() {
        if (T* p = std::exchange(p_, nullptr))
            gst_mini_object_unref(GST_MINI_OBJECT_CAST(p));
    }

private:
    explicit MiniHandle(T* p) : p_(p) {}
    T* p_ = nullptr;
};

// Memory from g_malloc (strings from gst_caps_to_string, g_object_get, ...).
template <typename T>
class GFreeHandle {
public:
    GFreeHandle() = default;
    static GFreeHandle Adopt(T* p) { return GFreeHandle(p); }
    GFreeHandle(const GFreeHandle&) = delete;
    GFreeHandle& operator=(const GFreeHandle&) = delete;
    GFreeHandle(GFreeHandle&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    GFreeHandle& operator=(GFreeHandle&& other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~GFreeHandle() { g_free(p_); }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    explicit GFreeHandle(T* p) : p_(p) {}
    T* p_ = nullptr;
};

// A GError filled in by a call; frees it at the end of the scope.
class ErrorHandle {
public:
    ErrorHandle() = default;
    ErrorHandle(const ErrorHandle&) = delete;
    ErrorHandle& operator=(const ErrorHandle&) = delete;
    ~ErrorHandle() {
        if (e_)
            g_error_free(e_);
    }
    GError** out() { return &e_; }
    GError* get() const { return e_; }
    explicit operator bool() const { return e_ != nullptr; }

private:
    GError* e_ = nullptr;
};

using ElementHandle = ObjectHandle<GstElement>;
using PadHandle = ObjectHandle<GstPad>;
using BusHandle = ObjectHandle<GstBus>;
using ClockHandle = ObjectHandle<GstClock>;
using ElementFactoryHandle = ObjectHandle<GstElementFactory>;
using CapsHandle = MiniHandle<GstCaps>;
using BufferHandle = MiniHandle<GstBuffer>;
using SampleHandle = MiniHandle<GstSample>;
using MessageHandle = MiniHandle<GstMessage>;
using EventHandle = MiniHandle<GstEvent>;
using QueryHandle = MiniHandle<GstQuery>;
using StringHandle = GFreeHandle<gchar>;

// Makes an element from a factory name; empty when the factory is not installed.
ElementHandle MakeElement(const char* factory, const char* name = nullptr);

// Initialises GStreamer once for the process (safe to call from any thread, any time).
void EnsureInitialized();

}  // namespace bmd::gst
