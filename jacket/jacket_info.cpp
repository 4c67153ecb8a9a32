#include "jacket/jacket_info.h"

CJacketInfo::CJacketInfo() = default;

QString CJacketInfo::LoadJacket(const JacketControlInfo*, const QString&, const QString&) {
    return QString();
}

const JacketControlInfo& CJacketInfo::GetControl(int id) const {
    static const JacketControlInfo kHidden{.flags = _NEVER_SHOW_CONTROL};
    return id >= 0 && id < kJacketControlCount ? controls_[id] : kHidden;
}

void CJacketInfo::SetControl(int id, const JacketControlInfo& record) {
    if (id >= 0 && id < kJacketControlCount)
        controls_[id] = record;
}

void CJacketInfo::SetMessageSink(MessageSink sink) {
    sink_ = std::move(sink);
}
