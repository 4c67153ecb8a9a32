/*
 * Steps an index through a list of names. The index may rest outside the list, and both step
 * methods move it first and then read through the same bounds check, so an empty list yields empty
 * text.
 */
#include "playback/play_list.h"

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"

void CPlayList::ClearPlayList() {
    names_.clear();
    index_ = -1;
}

int32_t CPlayList::AddToPlayList(const QString& name) {
    names_.append(name);
    return int32_t(names_.size() - 1);
}

QString CPlayList::GetCurrentPlayListItem() const {
    return index_ >= 0 && index_ < names_.size() ? names_[index_] : QString();
}

QString CPlayList::GetNextPlayListItem() {
    ++index_;
    if (index_ < 0)
        index_ = 0;
    // With three names and index 2 the step gives 3: auto repeat turns that into 0, otherwise 3
    // stays and the next call makes it 4.
    if (index_ >= names_.size() &&
        ReadSettingInt(settings::kAutoRepeat.name, settings::kAutoRepeat.defaultInt) != 0)
        index_ = 0;
    return GetCurrentPlayListItem();
}

QString CPlayList::GetPreviousPlayListItem() {
    --index_;
    if (index_ < 0)
        index_ = int32_t(names_.size()) - 1;
    if (index_ >= names_.size())
        index_ = 0;
    return GetCurrentPlayListItem();
}
