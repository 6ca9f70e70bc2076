#pragma once

#include "core/workbench/workbench.h"
#include "gui/secondary_windows.h"

#include <QColor>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tarnwick {

// A tool window that edits the fields of the selected event of one kind. It loads its controls
// from the selected event whenever it becomes active, the selection changes or the tables are
// read again; while no event of its kind is selected (or the record no longer exists) it says
// so and its controls are disabled.
class EventDialog : public SecondaryWindow {
    Q_OBJECT
public:
    EventDialog(Workbench& bench, EventKind kind, const QString& objectName,
                const QString& baseCaption, QColor left, QColor right, QWidget* owner);

    EventKind kind() const { return kind_; }
    // Fills the controls from the selected event; changes no record.
    void load();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // A labelled spin box on the next row, writing its value into byte `index`.
    QSpinBox* addSpin(const QString& objectName, const QString& label, int index, bool bounded);
    // A control on the next row, spanning both columns.
    void addRow(QWidget* widget);
    // Fixes the window's size once its rows are in place.
    void finishLayout(QSize clientSize);
    // Sets the controls from the existing selected record.
    virtual void loadFields() = 0;

    Workbench& bench_;
    const EventKind kind_;
    QWidget* fields_;

private:
    struct Spin {
        QSpinBox* box;
        int index;
    };

    const QString baseCaption_;
    const QColor left_;
    const QColor right_;
    QGridLayout* grid_;
    QList<Spin> spins_;
};

// WarpForm: "Warp To:", "Map:" (any integer, low 8 bits stored) and "Map Bank:".
class WarpDialog : public EventDialog {
    Q_OBJECT
public:
    WarpDialog(Workbench& bench, QWidget* owner);

protected:
    void loadFields() override;
};

// SingpostForm: "Text Block:", "Text Bank:" (any integer) and "Hidden Item".
class SignpostDialog : public EventDialog {
    Q_OBJECT
public:
    SignpostDialog(Workbench& bench, QWidget* owner);

protected:
    void loadFields() override;

private:
    QCheckBox* hidden_;
};

// PeopleForm: picture, facing, movement, function, text, the shown/hidden flag and three
// unknown bytes.
class PersonDialog : public EventDialog {
    Q_OBJECT
public:
    PersonDialog(Workbench& bench, QWidget* owner);

    // Replaces the 256 items of the flag list.
    void setFlagDescriptions(const QStringList& descriptions);
    QStringList flagDescriptions() const;

protected:
    void loadFields() override;

private:
    QCheckBox* hidden_;
    QComboBox* when_;
};

// EventBuilder: new sizes of the current map's three tables and the button that rebuilds them.
class EventBuilderWindow : public SecondaryWindow {
    Q_OBJECT
public:
    EventBuilderWindow(Workbench& bench, QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;

private:
    EventCounts counts() const;
    void showBytesNeeded();

    Workbench& bench_;
    QSpinBox* warps_;
    QSpinBox* signposts_;
    QSpinBox* people_;
    QLabel* needed_;
    QLabel* available_;
};

} // namespace tarnwick
