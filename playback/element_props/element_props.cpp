/*
 * Turns the GObject properties of media elements into plain ElementProperty records and writes
 * changed values back. Both factories wrap a lister function in a CFilters, which runs it afresh
 * on each call, finds the element by name and holds a reference while it works. Reading goes
 * through Describe for kind and range and ValueOf for the value; writing goes through IsWritable,
 * Fill and GLib's validation. Describe, ValueOf and Fill switch over the same fundamental types,
 * so a new type has to be added to all three.
 */
#include <gst/gst.h>

#include <functional>
#include <limits>

#include "playback/element_props/graph_filters.h"
#include "playback/graph/filter_graph.h"
#include "playback/graph/gst_handles.h"

namespace {

using bmd::gst::ElementHandle;

// An initialised GValue that is unset when it goes.
class ScopedValue {
public:
    explicit ScopedValue(GType type) { g_value_init(&value_, type); }
    ~ScopedValue() { g_value_unset(&value_); }
    // A copy would hold the same string or boxed pointer, and both destructors would release it.
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    GValue* get() { return &value_; }

private:
    // g_value_init accepts only a zeroed GValue, so this initialiser has to stay.
    GValue value_ = G_VALUE_INIT;
};

// The name a property's owner may not lose: the graph finds its filters by it.
bool IsFixed(const GParamSpec* spec) {
    return g_strcmp0(spec->name, "name") == 0 || g_strcmp0(spec->name, "parent") == 0;
}

// Changeable here: writable after construction and readable, so that the dialog shows
// the value it would change.
bool IsWritable(const GParamSpec* spec) {
    return (spec->flags & G_PARAM_WRITABLE) && (spec->flags & G_PARAM_READABLE) &&
           !(spec->flags & G_PARAM_CONSTRUCT_ONLY) && !IsFixed(spec);
}

// Switches on the fundamental type, because each enumeration registers a type of its own and only
// its fundamental type is G_TYPE_ENUM. Kinds without a range leave minimum and maximum as invalid
// variants.
void Describe(GParamSpec* spec, ElementProperty* out) {
    const GType type = G_PARAM_SPEC_VALUE_TYPE(spec);
    switch (G_TYPE_FUNDAMENTAL(type)) {
        case G_TYPE_INT: {
            auto* s = G_PARAM_SPEC_INT(spec);
            out->kind = ElementProperty::Kind::kInteger;
            // Signed widths all widen to qlonglong here and in ValueOf, so minimum, maximum and
            // value share one type, as ElementProperty promises. The unsigned cases do the same
            // with qulonglong.
            out->minimum = qlonglong(s->minimum);
            out->maximum = qlonglong(s->maximum);
            break;
        }
        case G_TYPE_LONG: {
            auto* s = G_PARAM_SPEC_LONG(spec);
            out->kind = ElementProperty::Kind::kInteger;
            out->minimum = qlonglong(s->minimum);
            out->maximum = qlonglong(s->maximum);
            break;
        }
        case G_TYPE_INT64: {
            auto* s = G_PARAM_SPEC_INT64(spec);
            out->kind = ElementProperty::Kind::kInteger;
            out->minimum = qlonglong(s->minimum);
            out->maximum = qlonglong(s->maximum);
            break;
        }
        case G_TYPE_UINT: {
            auto* s = G_PARAM_SPEC_UINT(spec);
            out->kind = ElementProperty::Kind::kUnsigned;
            out->minimum = qulonglong(s->minimum);
            out->maximum = qulonglong(s->maximum);
            break;
        }
        case G_TYPE_ULONG: {
            auto* s = G_PARAM_SPEC_ULONG(spec);
            out->kind = ElementProperty::Kind::kUnsigned;
            out->minimum = qulonglong(s->minimum);
            out->maximum = qulonglong(s->maximum);
            break;
        }
        case G_TYPE_UINT64: {
            auto* s = G_PARAM_SPEC_UINT64(spec);
            out->kind = ElementProperty::Kind::kUnsigned;
            out->minimum = qulonglong(s->minimum);
            out->maximum = qulonglong(s->maximum);
            break;
        }
        case G_TYPE_FLOAT: {
            auto* s = G_PARAM_SPEC_FLOAT(spec);
            out->kind = ElementProperty::Kind::kReal;
            out->minimum = double(s->minimum);
            out->maximum = double(s->maximum);
            break;
        }
        case G_TYPE_DOUBLE: {
            auto* s = G_PARAM_SPEC_DOUBLE(spec);
            out->kind = ElementProperty::Kind::kReal;
            out->minimum = s->minimum;
            out->maximum = s->maximum;
            break;
        }
        case G_TYPE_BOOLEAN:
            out->kind = ElementProperty::Kind::kBoolean;
            break;
        case G_TYPE_ENUM: {
            out->kind = ElementProperty::Kind::kEnum;
            // The class belongs to the spec and is only borrowed. The two lists run in parallel,
            // and an enum's numbers need not match their positions: with choices numbered 0, 2 and
            // 4, index 1 stands for the value 2.
            auto* klass = G_PARAM_SPEC_ENUM(spec)->enum_class;
            for (guint i = 0; i < klass->n_values; ++i) {
                out->enumNames << QString::fromUtf8(klass->values[i].value_nick);
                out->enumValues << klass->values[i].value;
            }
            break;
        }
        case G_TYPE_STRING:
            out->kind = ElementProperty::Kind::kText;
            break;
        default:
            // Flags, boxed types and objects end here. PropertiesOf then marks them as not
            // writable, since Fill has no conversion for them.
            out->kind = ElementProperty::Kind::kOther;
            break;
    }
}

// The value has to be initialised to the property's own type, as its type picks the getter. Floats
// widen to double, so a stored 0.1 reads as about 0.100000001.
QVariant ValueOf(const GValue* value) {
    const GType type = G_VALUE_TYPE(value);
    switch (G_TYPE_FUNDAMENTAL(type)) {
        case G_TYPE_INT:
            return qlonglong(g_value_get_int(value));
        case G_TYPE_LONG:
            return qlonglong(g_value_get_long(value));
        case G_TYPE_INT64:
            return qlonglong(g_value_get_int64(value));
        case G_TYPE_UINT:
            return qulonglong(g_value_get_uint(value));
        case G_TYPE_ULONG:
            return qulonglong(g_value_get_ulong(value));
        case G_TYPE_UINT64:
            return qulonglong(g_value_get_uint64(value));
        case G_TYPE_FLOAT:
            return double(g_value_get_float(value));
        case G_TYPE_DOUBLE:
            return g_value_get_double(value);
        case G_TYPE_BOOLEAN:
            // gboolean is an int; without the cast the variant would hold a number instead of a
            // bool.
            return bool(g_value_get_boolean(value));
        case G_TYPE_ENUM:
            return g_value_get_enum(value);
        case G_TYPE_STRING:
            // An unset string is null here and becomes a null QString, which displays like an
            // empty one.
            return QString::fromUtf8(g_value_get_string(value));
        default: {
            // The text describes the contents for display only. GLib allocates it, so the handle
            // adopts it and frees it.
            bmd::gst::StringHandle text =
                bmd::gst::StringHandle::Adopt(g_strdup_value_contents(value));
            return QString::fromUtf8(text.get());
        }
    }
}

// Fills `value` (initialised to the property's type) from `from`; false when it does
// not convert.
bool Fill(GValue* value, const QVariant& from) {
    // Booleans and strings do not report a failed conversion, so for them this stays true.
    bool ok = true;
    switch (G_TYPE_FUNDAMENTAL(G_VALUE_TYPE(value))) {
        case G_TYPE_INT:
            g_value_set_int(value, int(from.toLongLong(&ok)));
            break;
        case G_TYPE_LONG:
            g_value_set_long(value, long(from.toLongLong(&ok)));
            break;
        case G_TYPE_INT64:
            g_value_set_int64(value, from.toLongLong(&ok));
            break;
        case G_TYPE_UINT:
            g_value_set_uint(value, guint(from.toULongLong(&ok)));
            break;
        case G_TYPE_ULONG:
            g_value_set_ulong(value, gulong(from.toULongLong(&ok)));
            break;
        case G_TYPE_UINT64:
            g_value_set_uint64(value, from.toULongLong(&ok));
            break;
        case G_TYPE_FLOAT:
            g_value_set_float(value, float(from.toDouble(&ok)));
            break;
        case G_TYPE_DOUBLE:
            g_value_set_double(value, from.toDouble(&ok));
            break;
        case G_TYPE_BOOLEAN:
            g_value_set_boolean(value, from.toBool());
            break;
        case G_TYPE_ENUM:
            g_value_set_enum(value, from.toInt(&ok));
            break;
        case G_TYPE_STRING:
            // The temporary UTF-8 buffer lasts until the end of this statement, which is enough
            // because g_value_set_string makes its own copy.
            g_value_set_string(value, from.toString().toUtf8().constData());
            break;
        default:
            return false;
    }
    // On a failed conversion the setter has already stored a fallback such as 0, so the caller
    // must discard the GValue when this is false.
    return ok;
}

// A null element gives an empty list, which is how an unknown filter name reaches the caller.
// Values are read one after another from an element that may be running, so the list is not a
// snapshot of one moment.
std::vector<ElementProperty> PropertiesOf(GstElement* element) {
    std::vector<ElementProperty> result;
    if (!element)
        return result;
    guint count = 0;
    // Only the array is allocated for the caller; the specs in it belong to the class and must not
    // be freed.
    bmd::gst::GFreeHandle<GParamSpec*> list = bmd::gst::GFreeHandle<GParamSpec*>::Adopt(
        g_object_class_list_properties(G_OBJECT_GET_CLASS(element), &count));
    GParamSpec** specs = list.get();
    for (guint i = 0; i < count; ++i) {
        GParamSpec* spec = specs[i];
        ElementProperty property;
        property.name = QString::fromUtf8(g_param_spec_get_name(spec));
        property.nick = QString::fromUtf8(g_param_spec_get_nick(spec));
        property.blurb = QString::fromUtf8(g_param_spec_get_blurb(spec));
        Describe(spec, &property);
        property.writable = property.kind != ElementProperty::Kind::kOther && IsWritable(spec);
        // GLib refuses to read a write-only property, so its value stays an invalid variant and
        // only its description is listed.
        if (spec->flags & G_PARAM_READABLE) {
            ScopedValue value(G_PARAM_SPEC_VALUE_TYPE(spec));
            g_object_get_property(G_OBJECT(element), spec->name, value.get());
            property.value = ValueOf(value.get());
        }
        result.push_back(std::move(property));
    }
    return result;
}

// Checks everything again instead of relying on the `writable` flag the caller saw. Validation
// returns true when it had to alter the value: with a range of 0 to 10, 12 would become 10, so the
// call is refused and the element stays untouched. True means only that the value was handed over,
// as g_object_set_property reports no result.
bool SetPropertyOf(GstElement* element, const QString& name, const QVariant& from) {
    if (!element)
        return false;
    const QByteArray key = name.toUtf8();
    GParamSpec* spec = g_object_class_find_property(G_OBJECT_GET_CLASS(element), key.constData());
    if (!spec || !IsWritable(spec))
        return false;
    ScopedValue value(G_PARAM_SPEC_VALUE_TYPE(spec));
    if (!Fill(value.get(), from))
        return false;
    // A value outside the property's range or choices is refused, not clamped.
    if (g_param_value_validate(spec, value.get()))
        return false;
    g_object_set_property(G_OBJECT(element), spec->name, value.get());
    return true;
}

// Looks filters up through a function that gives (name, element) pairs.
class CFilters final : public IGraphFilters {
public:
    using Lister = std::function<std::vector<std::pair<QString, ElementHandle>>()>;
    explicit CFilters(Lister lister) : lister_(std::move(lister)) {}

    QStringList FilterNames() const override {
        QStringList names;
        for (const auto& [name, element] : lister_()) names << name;
        return names;
    }
    std::vector<ElementProperty> Properties(const QString& filter) const override {
        // The temporary handle from Find lives until the end of the full expression, so the
        // element stays referenced throughout the call. Storing only the raw pointer first would
        // lose that hold.
        return PropertiesOf(Find(filter).get());
    }
    bool SetProperty(const QString& filter, const QString& property,
                     const QVariant& value) override {
        return SetPropertyOf(Find(filter).get(), property, value);
    }

private:
    // Returns a handle with its own reference, since the list it came from goes when the loop
    // ends. The first match wins; without one the handle is empty, which PropertiesOf and
    // SetPropertyOf both accept.
    ElementHandle Find(const QString& filter) const {
        for (auto& [name, element] : lister_())
            if (name == filter)
                return element;
        return {};
    }
    Lister lister_;
};

}  // namespace

std::unique_ptr<IGraphFilters> MakeGraphFilters(CFilterGraph* graph) {
    // Captures the bare pointer and asks the graph on each call, so filters added or removed later
    // are seen. A null graph gives an empty list.
    return std::make_unique<CFilters>([graph] {
        std::vector<std::pair<QString, ElementHandle>> filters;
        if (graph)
            for (const auto& filter : graph->EnumFilters())
                filters.emplace_back(filter->Name(), ElementHandle::Retain(filter->Element()));
        return filters;
    });
}

std::unique_ptr<IGraphFilters> MakeBinFilters(void* bin) {
    GstBin* owner = bin ? GST_BIN(bin) : nullptr;
    return std::make_unique<CFilters>([owner] {
        std::vector<std::pair<QString, ElementHandle>> filters;
        if (!owner)
            return filters;
        // Guards the child list against elements being added or removed on other threads. The lock
        // is not recursive, so nothing in the loop may lock the bin itself; reading a name locks
        // only the child.
        GST_OBJECT_LOCK(owner);
        // The bin keeps its newest child first; the list is in the order of adding.
        for (GList* child = owner->children; child; child = child->next) {
            GstElement* element = GST_ELEMENT(child->data);
            bmd::gst::StringHandle name =
                bmd::gst::StringHandle::Adopt(gst_element_get_name(element));
            // Inserting at the front reverses the list: children stored as C, B, A come out as A,
            // B, C. The reference is taken under the lock, so a child removed right afterwards
            // stays valid for the caller.
            filters.emplace(filters.begin(), QString::fromUtf8(name.get()),
                            ElementHandle::Retain(element));
        }
        GST_OBJECT_UNLOCK(owner);
        return filters;
    });
}

// An empty list, as an unknown filter gives, counts as nothing to change.
bool HasWritableProperty(const std::vector<ElementProperty>& properties) {
    for (const auto& property : properties)
        if (property.writable)
            return true;
    return false;
}
