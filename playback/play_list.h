#pragma once
// The play list: an ordered list of media names and the current index (-1 when no
// entry is current). The control unit owns one; it is used on the user-interface
// thread only.

#include <QString>
#include <QStringList>
#include <cstdint>

class CPlayList {
public:
    void ClearPlayList();
    int32_t AddToPlayList(const QString& name);  // the new entry's index
    void SetPlayListIndex(int32_t index) { index_ = index; }
    void ResetPlayListIndex() { index_ = 0; }
    int32_t GetPlayListIndex() const { return index_; }
    const QStringList& GetPlayList() const { return names_; }

    // The entry at the index, or empty text when the index is outside the list.
    QString GetCurrentPlayListItem() const;
    // Steps forward; past the end it wraps to the first entry when bAutoRepeat is set,
    // else the index stays past the end and the result is empty.
    QString GetNextPlayListItem();
    // Steps back, wrapping from the first entry to the last.
    QString GetPreviousPlayListItem();

private:
    QStringList names_;
    int32_t index_ = -1;
};
