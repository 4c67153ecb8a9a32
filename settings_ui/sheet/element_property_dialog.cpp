/*
 * Builds a form with one editor per property of a filter, then writes the edited values back on
 * OK. The constructor takes a snapshot of the properties and keeps each editor under its
 * property's name; accept() walks the same snapshot, reads the editors through EditorValue() and
 * compares the results with the values stored then. Cancel writes nothing. MakeEditor() and
 * EditorValue() must agree on which widget type serves which kind, because a value is read back by
 * the widget's type.
 */
#include "settings_ui/sheet/element_property_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "playback/element_props/graph_filters.h"

namespace {

using Kind = ElementProperty::Kind;

// Decides whether a QSpinBox, which holds an int, can cover the range. A maximum of 4294967295
// exceeds 2147483647, so that property gets the double spin box.
bool FitsInt(const ElementProperty& p) {
    if (p.kind == Kind::kInteger)
        return p.minimum.toLongLong() >= std::numeric_limits<int>::min() &&
               p.maximum.toLongLong() <= std::numeric_limits<int>::max();
    // An unsigned minimum cannot lie below int's, so the maximum alone decides.
    return p.maximum.toULongLong() <= static_cast<qulonglong>(std::numeric_limits<int>::max());
}

QWidget* MakeEditor(const ElementProperty& p, QWidget* parent) {
    switch (p.kind) {
        case Kind::kInteger:
        case Kind::kUnsigned:
            if (FitsInt(p)) {
                auto* spin = new QSpinBox(parent);
                spin->setRange(int(p.minimum.toLongLong()), int(p.maximum.toLongLong()));
                spin->setValue(int(p.value.toLongLong()));
                return spin;
            } else {
                // Wide ranges: whole numbers in a real spin box.
                auto* spin = new QDoubleSpinBox(parent);
                spin->setDecimals(0);
                spin->setRange(p.minimum.toDouble(), p.maximum.toDouble());
                spin->setValue(p.value.toDouble());
                return spin;
            }
        case Kind::kReal: {
            auto* spin = new QDoubleSpinBox(parent);
            spin->setDecimals(3);
            spin->setRange(p.minimum.toDouble(), p.maximum.toDouble());
            spin->setSingleStep(0.1);
            spin->setValue(p.value.toDouble());
            return spin;
        }
        case Kind::kBoolean: {
            auto* box = new QCheckBox(parent);
            box->setChecked(p.value.toBool());
            return box;
        }
        case Kind::kEnum: {
            auto* list = new QComboBox(parent);
            list->addItems(p.enumNames);
            // indexOf gives -1 for a value outside the list, which leaves nothing selected;
            // EditorValue() then hands back the original value, so OK does not write it.
            list->setCurrentIndex(int(p.enumValues.indexOf(p.value.toInt())));
            return list;
        }
        case Kind::kText:
        case Kind::kOther: {
            auto* edit = new QLineEdit(p.value.toString(), parent);
            // Shows the start of a long text instead of its end.
            edit->setCursorPosition(0);
            return edit;
        }
    }
    return nullptr;
}

}  // namespace

CElementPropertyDialog::CElementPropertyDialog(IGraphFilters* filters, const QString& filter,
                                               QWidget* parent)
    : QDialog(parent), filters_(filters), filter_(filter) {
    setWindowTitle(filter);
    // Without a graph the property list stays empty and the form has no rows.
    if (filters_)
        properties_ = filters_->Properties(filter);

    auto* form = new QWidget;
    auto* formLayout = new QFormLayout(form);
    for (const ElementProperty& property : properties_) {
        QWidget* editor = MakeEditor(property, form);
        editor->setEnabled(property.writable);
        editor->setToolTip(property.blurb);
        editor->setObjectName(property.name);
        formLayout->addRow(property.nick.isEmpty() ? property.name : property.nick, editor);
        editors_.insert(property.name, editor);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(form);
    scroll->setWidgetResizable(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    resize(420, 420);
}

// The widget's number is converted back to the property's own kind, since accept() compares the
// result with the original QVariant and passes it on to SetProperty().
QVariant CElementPropertyDialog::EditorValue(const ElementProperty& p) const {
    QWidget* editor = editors_.value(p.name);
    if (auto* spin = qobject_cast<QSpinBox*>(editor))
        return p.kind == Kind::kUnsigned ? QVariant(qulonglong(spin->value()))
                                         : QVariant(qlonglong(spin->value()));
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        if (p.kind == Kind::kInteger)
            return qlonglong(spin->value());
        if (p.kind == Kind::kUnsigned)
            return qulonglong(spin->value());
        return spin->value();
    }
    if (auto* box = qobject_cast<QCheckBox*>(editor))
        return box->isChecked();
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        const int index = list->currentIndex();
        return index >= 0 && index < p.enumValues.size() ? QVariant(p.enumValues[index]) : p.value;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        return edit->text();
    return p.value;
}

void CElementPropertyDialog::accept() {
    refused_.clear();
    for (const ElementProperty& property : properties_) {
        // A disabled editor still holds a value, so read-only properties are skipped here.
        if (!property.writable)
            continue;
        const QVariant value = EditorValue(property);
        // Reals are compared with a tolerance. qFuzzyCompare is relative and does not work near
        // zero, so both sides are moved up by 1: 0.0 against 0.0 compares 1.0 with 1.0.
        const bool same =
            property.kind == Kind::kReal
                ? qFuzzyCompare(1.0 + value.toDouble(), 1.0 + property.value.toDouble())
                : value == property.value;
        if (same)
            continue;
        if (!filters_ || !filters_->SetProperty(filter_, property.name, value))
            refused_ << property.name;
    }
    // A refusal is reported but does not keep the dialog open; the properties that were accepted
    // stay changed.
    if (!refused_.isEmpty())
        QMessageBox::warning(this, windowTitle(),
                             tr("These properties could not be changed: %1")
                                 .arg(refused_.join(QStringLiteral(", "))));
    QDialog::accept();
}
