/*
 * Makes a GStreamer element by factory name and hands its ownership to a new filter; an empty name
 * is turned away before GStreamer is asked.
 */
#include "playback/control_unit/installed_element_filter.h"

#include "playback/graph/element_filter.h"
#include "playback/graph/gst_handles.h"

std::shared_ptr<CGraphFilter> MakeInstalledElementFilter(const QString& factory) {
    if (factory.isEmpty())
        return nullptr;
    const QByteArray name = factory.toUtf8();
    bmd::gst::ElementHandle element = bmd::gst::MakeElement(name.constData());
    if (!element)
        return nullptr;
    return std::make_shared<CElementFilter>(factory, std::move(element));
}
