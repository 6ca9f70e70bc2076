#pragma once

#include "core/blocks/block_editing.h"
#include "core/config/catalogue_editor.h"
#include "core/session/event_structure.h"
#include "core/session/patch_sharing.h"
#include "core/session/play_test.h"
#include "core/session/rom_session.h"
#include "core/tools/map_input.h"
#include "core/view/encounter_choice.h"
#include "core/view/map_view_state.h"
#include "core/view/palette_choice.h"

#include <QObject>

namespace tarnwick {

// What the windows work with, made once and connected: the ROM session (with the map document,
// its pictures and the crash journal), the view state, the input of the map and event views,
// the block editor, the play test and the Ini editor. It holds no action of its own but undo
// and redo, which first end a stroke or drag that is still open.
class Workbench : public QObject {
    Q_OBJECT
public:
    Workbench(Config& config, Prompter& prompter, QObject* parent = nullptr);
    ~Workbench() override;

    RomSession& session() { return session_; }
    const RomSession& session() const { return session_; }
    MapDocument& document() { return session_.document(); }
    const MapDocument& document() const { return session_.document(); }
    MapPictures& pictures() { return session_.pictures(); }
    const MapPictures& pictures() const { return session_.pictures(); }
    StatusLine& status() { return session_.status(); }
    MapViewState& view() { return view_; }
    const MapViewState& view() const { return view_; }
    MapInput& mapInput() { return mapInput_; }
    EventInput& eventInput() { return eventInput_; }
    EncounterChoice& encounterChoice() { return encounterChoice_; }
    PaletteChoice& paletteChoice() { return paletteChoice_; }
    BlockEditing& blockEditing() { return blockEditing_; }
    PlayTest& playTest() { return playTest_; }
    CatalogueEditor& catalogue() { return catalogue_; }
    PatchSharing& patches() { return patches_; }
    EventStructure& eventStructure() { return eventStructure_; }

    // Edit → Undo and Redo: an open stroke or drag ends first, so that the history never holds
    // half of one.
    void undo();
    void redo();

    // The program's own guide, opened when the data folder has none.
    void setUserGuide(const QString& path) { userGuide_ = path; }
    const QString& userGuide() const { return userGuide_; }

private:
    void finishGestures();

    RomSession session_;
    MapViewState view_;
    ToolContext tools_;
    MapInput mapInput_;
    EventInput eventInput_;
    EncounterChoice encounterChoice_;
    PaletteChoice paletteChoice_;
    BlockEditing blockEditing_;
    PlayTest playTest_;
    CatalogueEditor catalogue_;
    PatchSharing patches_;
    EventStructure eventStructure_;
    QString userGuide_;
};

} // namespace tarnwick
