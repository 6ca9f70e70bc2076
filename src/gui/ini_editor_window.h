#pragma once

#include "core/config/catalogue_editor.h"
#include "gui/secondary_windows.h"

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarnwick {

class NumberField;

// IniForm: the catalogue editor's five panels. The window shows the editor's lists and fields
// and hands every edit, selection and button to it.
class IniEditorWindow : public SecondaryWindow {
    Q_OBJECT
public:
    // `flagList` gives the person dialog's flag list, which the window copies when it opens.
    IniEditorWindow(CatalogueEditor& editor, std::function<QStringList()> flagList, QWidget* owner);

Q_SIGNALS:
    // Another window became active: the main window takes these categories.
    void deactivated(const QStringList& categories);

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QListWidget* addList(const QString& objectName, int height, QWidget* parent);
    // A field at least `width` pixels wide, and wide enough to show `longest` whole.
    QLineEdit* addEdit(const QString& objectName, int width, QWidget* parent,
                       const QString& longest = {});
    NumberField* addSpin(const QString& objectName, int minimum, int maximum, QWidget* parent);
    QPushButton* addButton(const QString& objectName, const QString& caption, QWidget* parent,
                           void (CatalogueEditor::*operation)());
    // Shows the editor's lists, fields and button states.
    void refresh();

    CatalogueEditor& editor_;
    std::function<QStringList()> flagList_;
    bool opened_ = false;
    QListWidget* categories_;
    QListWidget* contents_;
    QListWidget* maps_;
    QListWidget* events_;
    QListWidget* encounters_;
    QListWidget* flags_;
    QLineEdit* categoryName_;
    QLineEdit* mapName_;
    QLineEdit* startAddress_;
    QLabel* endLabel_;
    NumberField* width_;
    NumberField* height_;
    NumberField* tileset_;
    QLineEdit* comment_;
    NumberField* warps_;
    QLineEdit* warpAddress_;
    NumberField* signposts_;
    QLineEdit* signpostAddress_;
    NumberField* people_;
    QLineEdit* personAddress_;
    QPushButton* newEvent_;
    QPushButton* saveEvent_;
    QPushButton* deleteEvent_;
    QLineEdit* encounterAddress_;
    QLineEdit* description_;
};

} // namespace tarnwick
