#pragma once
// The filters of the current playback graph by name, and the properties of each, for
// the settings sheet. Everything is plain Qt data; the media framework stays inside.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "playback/element_props/element_property.h"

class CFilterGraph;

class IGraphFilters {
public:
    virtual ~IGraphFilters() = default;
    // In the graph's order.
    virtual QStringList FilterNames() const = 0;
    // Empty when there is no filter of that name.
    virtual std::vector<ElementProperty> Properties(const QString& filter) const = 0;
    // Sets one writable property on the running filter; false when the filter, the
    // property or the value's type does not fit.
    virtual bool SetProperty(const QString& filter, const QString& property,
                             const QVariant& value) = 0;
};

// The filters of a graph; the graph must outlive the object.
std::unique_ptr<IGraphFilters> MakeGraphFilters(CFilterGraph* graph);
// The elements of a pipeline or bin (borrowed; it must outlive the object), by their
// element names. The pointer is a GstElement*, passed untyped so that callers need no
// media framework header.
std::unique_ptr<IGraphFilters> MakeBinFilters(void* bin);

// True when a filter has a property the user can change.
bool HasWritableProperty(const std::vector<ElementProperty>& properties);
