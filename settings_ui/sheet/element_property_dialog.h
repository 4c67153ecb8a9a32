#pragma once
// The property dialog of one filter of the playback graph: every property of its
// element with an editor of its kind (numbers as spin boxes within their range,
// booleans as check boxes, enumerations as lists, texts as edits); read-only ones are
// shown disabled. OK applies the changed values to the running element.

#include <QDialog>
#include <QMap>
#include <QString>
#include <vector>

#include "playback/element_props/element_property.h"

class IGraphFilters;

class CElementPropertyDialog : public QDialog {
    Q_OBJECT
public:
    CElementPropertyDialog(IGraphFilters* filters, const QString& filter,
                           QWidget* parent = nullptr);

    // The editor of a property (null when there is none of that name).
    QWidget* Editor(const QString& property) const { return editors_.value(property); }
    // The properties that could not be set at the last OK.
    const QStringList& Refused() const { return refused_; }

    void accept() override;

private:
    QVariant EditorValue(const ElementProperty& property) const;

    IGraphFilters* filters_;
    QString filter_;
    std::vector<ElementProperty> properties_;
    QMap<QString, QWidget*> editors_;
    QStringList refused_;
};
