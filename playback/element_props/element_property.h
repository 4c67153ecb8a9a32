#pragma once
// One property of a playback element, as plain data a settings page can show: its
// name and kind, its range or choices, its value and whether it can be changed.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct ElementProperty {
    enum class Kind { kInteger, kUnsigned, kReal, kBoolean, kEnum, kText, kOther };

    QString name;
    QString nick;
    QString blurb;
    Kind kind = Kind::kOther;
    // Integers, unsigned integers and reals: the range; the value has the same type.
    QVariant minimum;
    QVariant maximum;
    QVariant value;
    // Enumerations: the value is the enum's number; these are its choices.
    QStringList enumNames;
    QVector<int> enumValues;
    // Can be changed on the running element (readable too, so its value can be shown).
    bool writable = false;
};
