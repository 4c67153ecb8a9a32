/*
 * Keeps the process-wide list of filter factories and makes filters from it by name. The entries
 * sit behind one mutex, so threads may register, hide, list and create at the same time.
 * CRegFilterInfo::Filter joins the registry to a graph: it creates a filter by name, then has the
 * graph add it.
 */
#include "playback/graph/filter_registry.h"

#include "playback/graph/builtin_filters.h"
#include "playback/graph/filter_graph.h"

#include <mutex>
#include <vector>

struct CFilterRegistry::Entry {
    QString name;
    FilterFactory make;
    bool hidden = false;
};

struct CFilterRegistry::State {
    mutable std::mutex mutex;
    std::vector<Entry> entries;
};

CFilterRegistry::CFilterRegistry() : state_(std::make_shared<State>()) {}

CFilterRegistry& CFilterRegistry::Instance() {
    // Held by a pointer that is not deleted, so it can still be used while other static objects
    // are destroyed at exit. RegisterBuiltinFilters must work on the reference it gets; calling
    // Instance() from there would re-enter this initialisation.
    static CFilterRegistry* registry = [] {
        auto* r = new CFilterRegistry;
        bmd::graph_internal::RegisterBuiltinFilters(*r);
        return r;
    }();
    return *registry;
}

void CFilterRegistry::Register(const QString& name, FilterFactory make) {
    std::lock_guard lock(state_->mutex);
    for (Entry& e : state_->entries) {
        if (e.name == name) {
            // A replaced entry keeps its place in the order and its hidden flag.
            e.make = std::move(make);
            return;
        }
    }
    state_->entries.push_back({name, std::move(make), false});
}

void CFilterRegistry::SetHidden(const QString& name, bool hidden) {
    std::lock_guard lock(state_->mutex);
    for (Entry& e : state_->entries)
        if (e.name == name)
            e.hidden = hidden;
}

QStringList CFilterRegistry::Names() const {
    std::lock_guard lock(state_->mutex);
    QStringList names;
    for (const Entry& e : state_->entries)
        if (!e.hidden)
            names << e.name;
    return names;
}

std::shared_ptr<CGraphFilter> CFilterRegistry::Create(const QString& name) const {
    FilterFactory make;
    {
        // The factory is copied under the lock and called after it is released, so a factory may
        // itself use the registry without deadlock.
        std::lock_guard lock(state_->mutex);
        for (const Entry& e : state_->entries)
            if (e.name == name && !e.hidden)
                make = e.make;
    }
    return make ? make() : nullptr;
}

CScopedHiddenFilter::CScopedHiddenFilter(QString name) : name_(std::move(name)) {
    CFilterRegistry::Instance().SetHidden(name_, true);
}

CScopedHiddenFilter::~CScopedHiddenFilter() {
    CFilterRegistry::Instance().SetHidden(name_, false);
}

HRESULT CRegFilterInfo::Filter(std::shared_ptr<CGraphFilter>* filter) const {
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    if (!graph_)
        return E_UNEXPECTED;
    std::shared_ptr<CGraphFilter> made = CFilterRegistry::Instance().Create(name_);
    if (!made)
        return VFW_E_NOT_FOUND;
    const HRESULT hr = graph_->AddFilter(made, name_);
    if (FAILED(hr))
        return hr;
    *filter = std::move(made);
    return S_OK;
}
