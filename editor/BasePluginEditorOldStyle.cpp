/*
 * Extends the base editor for old-style plug-ins. It adds a hidden preset browser window opened by
 * a controller event and a "Presets" options tab, and it writes edits in the preset name display
 * back to the current preset. It also gives the MIDI control page its map file types and makes
 * file choosers share the plug-in's dialog folder. The layout and note helpers serve start-up
 * resource groups, where a note names a start-up file that failed to load. The constructor
 * registers this editor as a listener, and the destructor removes it from the name display before
 * releasing the presets page and then the browser.
 */
#include "editor/BasePluginEditorOldStyle.h"

#include "editor/MidiControlComponent.h"
#include "editor/OldStylePresetBrowserWindow.h"
#include "editor/OptionsWindow.h"
#include "editor/PresetsSettingsComponent.h"
#include "framework/BasePluginOldStyle.h"
#include "gui/EmbeddedFonts.h"
#include "gui/controls/DefaultResourcesRadioButtons.h"
#include "gui/widgets/GFXDisplay.h"

namespace
{
// This controller event uid opens the preset browser, and all other uids go to the base editor.
constexpr int browsePresetsEvent = 1004;
}

BasePluginEditorOldStyle::BasePluginEditorOldStyle (BasePluginOldStyle& pluginToUse)
    : BasePluginEditor (pluginToUse)
    , oldStylePlugin (pluginToUse)
{
    // The display may be absent, so every use checks it for null.
    presetNameDisplay = findControlAs<GFXDisplay> ("PresetNameDisplay");

    if (presetNameDisplay != nullptr)
        presetNameDisplay->addListener (static_cast<GFXDisplayListener*> (this));

    if (auto* page = getMidiControlComponent())
    {
        page->setMapFileTypes (oldStylePlugin.getMidiMapFileExtension(), oldStylePlugin.getMidiMapFilePatterns());
        followDialogFolder (page->getDocumentChooser(), oldStylePlugin);
        followDialogFolder (page->getDefaultMapCheckBox().getPathComponent(), oldStylePlugin);
    }

    // Added with addChildComponent, the window stays hidden until show() is called.
    presetBrowserWindow = std::make_unique<OldStylePresetBrowserWindow> (oldStylePlugin);
    addChildComponent (*presetBrowserWindow);
    presetBrowserWindow->setSize (639, 350);

    presetsPage = std::make_unique<PresetsSettingsComponent> (oldStylePlugin, oldStylePlugin.getBankFilePatterns());
    presetsPage->getDefaultPresetsChoice().addListener (this);

    // Without an options window the presets page is still created but placed in no tab.
    if (auto* options = getOptionsWindow())
        options->addTab ("Presets", presetsPage.get(), 0);
}

BasePluginEditorOldStyle::~BasePluginEditorOldStyle()
{
    if (presetNameDisplay != nullptr)
        presetNameDisplay->removeListener (static_cast<GFXDisplayListener*> (this));

    presetsPage.reset();
    presetBrowserWindow.reset();
}

void BasePluginEditorOldStyle::controllerEvent (GUIController* controller, int uid)
{
    if (uid == browsePresetsEvent)
    {
        // No null check is needed here because the constructor always creates the window.
        presetBrowserWindow->show();
        return;
    }

    BasePluginEditor::controllerEvent (controller, uid);
}

void BasePluginEditorOldStyle::radioButtonsChanged (RadioButtons* radioButtons)
{
    // Only the presets page's default choice raises the settings note.
    if (presetsPage != nullptr && radioButtons == &presetsPage->getDefaultPresetsChoice())
        showSettingsNote ("Default Presets");
}

void BasePluginEditorOldStyle::displayTextChanged (GFXDisplay* display)
{
    // The text renames whichever preset is current at the time of the edit.
    if (display != nullptr && display == presetNameDisplay)
        oldStylePlugin.setPresetName (oldStylePlugin.getCurrentPreset(), display->getText());
}

void BasePluginEditorOldStyle::placeStartUpGroup (DefaultResourcesRadioButtons& group, int x, int y, int width)
{
    // The group keeps its own height. The path width runs to the group's right edge less two text
    // gaps and never goes below 0, so width 300, path x 120 and gap 5 give 170.
    group.setBounds (x, y, width, group.getHeight());
    auto& path = group.getPathComponent();
    // The button keeps clear of the rounded frame as the radio buttons do on the left.
    path.setSize (juce::jmax (0, width - path.getX() - 2 * group.getTextGap()), path.getHeight());
}

void BasePluginEditorOldStyle::updateStartUpNote (juce::Label& note, DefaultResourcesRadioButtons& group,
                                                  const juce::String& unreadPath, const juce::String& standIn)
{
    // The note shows only when a path failed, the last item (the file choice) is selected, and the
    // path still equals the failed one, so picking another file hides it.
    const bool shown = unreadPath.isNotEmpty() && group.getSelectedIndex() == group.getNumItems() - 1
                       && group.getPathComponent().getPath() == unreadPath;
    // Only the part after the last "/" is shown, so "/maps/kit.drmap" appears as "kit.drmap".
    const auto name = unreadPath.fromLastOccurrenceOf ("/", false, false);
    note.setFont (EmbeddedFonts::tahoma (13.0f));
    note.setBorderSize ({});
    note.setText (shown ? "\"" + name + "\" could not be loaded at start-up; " + standIn + "." : juce::String(),
                  juce::dontSendNotification);
    note.setVisible (shown);
}

void BasePluginEditorOldStyle::placeStartUpNote (juce::Label& note, const DefaultResourcesRadioButtons& group)
{
    // The note sits 4 pixels below the group, matches its width and is 15 pixels high.
    note.setBounds (group.getX(), group.getBottom() + 4, group.getWidth(), 15);
}

void BasePluginEditorOldStyle::followDialogFolder (DocumentFileChooser& chooser, BasePluginOldStyle& plugin)
{
    // Both lambdas capture the plug-in by reference, so the plug-in must outlive the chooser.
    chooser.setFolder ([&plugin]
                       { return plugin.getDialogFolder(); },
                       [&plugin] (const juce::File& folder)
                       { plugin.setDialogFolder (folder); });
}

void BasePluginEditorOldStyle::followDialogFolder (PathComponent& path, BasePluginOldStyle& plugin)
{
    // The path component only reads the dialog folder and never writes it back.
    path.setChooserFolder ([&plugin]
                           { return plugin.getDialogFolder(); });
}
