#pragma once
// A filter made from an installed GStreamer element factory ("videobalance",
// "audioamplify"): its pins are the element's pads. Null when no such factory exists.

#include <QString>
#include <memory>

class CGraphFilter;

std::shared_ptr<CGraphFilter> MakeInstalledElementFilter(const QString& factory);
