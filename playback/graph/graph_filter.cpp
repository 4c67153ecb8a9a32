/*
 * Presents an element's pads as pins and gives the overridable notifications neutral defaults, so
 * a subclass overrides just those it needs.
 */
#include "playback/graph/graph_filter.h"

using bmd::gst::PadHandle;

CGraphFilter::CGraphFilter(QString name, bmd::gst::ElementHandle element)
    : name_(std::move(name)), element_(std::move(element)) {}

CGraphFilter::~CGraphFilter() = default;

std::vector<CGraphPin> CGraphFilter::EnumPins() {
    std::vector<CGraphPin> pins;
    if (!element_)
        return pins;
    // The object lock keeps the pad list still during the walk. Retain gives each pin its own pad
    // reference, which stays valid after the unlock.
    GST_OBJECT_LOCK(element_.get());
    for (GList* l = GST_ELEMENT_PADS(element_.get()); l; l = l->next)
        pins.emplace_back(PadHandle::Retain(GST_PAD_CAST(l->data)), weak_from_this());
    GST_OBJECT_UNLOCK(element_.get());
    return pins;
}

CGraphPin CGraphFilter::FindPin(const QString& name) {
    for (CGraphPin& pin : EnumPins())
        if (pin.Name() == name)
            return pin;
    return {};
}

HRESULT CGraphFilter::OnPinConnected(const CGraphPin&, const CGraphPin&) {
    return S_OK;
}
void CGraphFilter::OnPinDisconnected(const CGraphPin&) {}
void CGraphFilter::OnGraphChanged(CFilterGraph*) {}
void CGraphFilter::OnStateChanging(OAFilterState) {}
// False lets the graph handle the message itself.
bool CGraphFilter::OnBusMessage(GstMessage*) {
    return false;
}
