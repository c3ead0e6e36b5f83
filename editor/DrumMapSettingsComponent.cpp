/*
 * Builds the drum map page: a panel whose Load and Save buttons read and write the map through the
 * page's own document chooser, and a start-up group that picks either the factory map or a user
 * file. The constructor wires every listener first and then calls updateFromPlugin, which shows
 * the plug-in's source and file without notifying anyone. Changes the musician makes to the group
 * or its path row go back to the plug-in's setters. Each of those handlers ends by refreshing the
 * note under the group, so the note always matches the choice on screen.
 */
#include "editor/DrumMapSettingsComponent.h"

DrumMachineEditor::DrumMapSettingsComponent::DrumMapSettingsComponent (DrumMachine& pluginToUse)
    : plugin (pluginToUse)
{
    followDialogFolder (documents, plugin);

    // Both buttons report to this page, and buttonClicked tells them apart by address.
    for (auto* button : {&loadButton, &saveButton})
    {
        button->addListener (this);
        buttonRow.addAndMakeVisible (button);
    }

    currentMapPanel.setContent (&buttonRow);
    addAndMakeVisible (currentMapPanel);

    defaultMapChoice.addListener (this);
    defaultMapChoice.getPathComponent().addListener (this);
    // The path row's Browse offers only files that match the plug-in's drum map filter.
    defaultMapChoice.getPathComponent().setChooserWildcard (plugin.getDrumMapFileFilter());
    followDialogFolder (defaultMapChoice.getPathComponent(), plugin);
    addAndMakeVisible (defaultMapChoice);
    // The note starts hidden; updateStartUpNote decides whether it is shown.
    addChildComponent (startUpNote);

    // This runs after the listeners are attached, so the first values are shown without any
    // callback writing them back.
    updateFromPlugin();
}

DrumMachineEditor::DrumMapSettingsComponent::~DrumMapSettingsComponent() = default;

void DrumMachineEditor::DrumMapSettingsComponent::updateFromPlugin()
{
    // With false, radioButtonsChanged does not fire, so showing the stored source does not set it
    // again.
    defaultMapChoice.setSelectedIndex (plugin.getDrumMapSource(), false);

    // Compared exactly: paths differing only in letter case name different files here.
    defaultMapChoice.getPathComponent().setPath (plugin.getUserDrumMapFile(), false);
    refreshStartUpNote();
}

void DrumMachineEditor::DrumMapSettingsComponent::refreshStartUpNote()
{
    updateStartUpNote (startUpNote, defaultMapChoice, plugin.getUnreadStartUpDrumMap(), "the factory map is in use");
}

void DrumMachineEditor::DrumMapSettingsComponent::buttonClicked (juce::Button* button)
{
    // The chooser answers later, and only while this page (which owns it) exists.
    if (button == &loadButton)
        documents.load ("Load drum map", plugin.getDrumMapFileFilter(), [this] (const juce::File& file)
                        { return plugin.loadDrumMapFile (file); });
    else if (button == &saveButton)
        documents.save ("Save drum map", plugin.getDrumMapFileExtension(), [this] (const juce::File& file)
                        { return plugin.saveDrumMapFile (file); });
}

void DrumMachineEditor::DrumMapSettingsComponent::radioButtonsChanged (RadioButtons* radioButtons)
{
    // A negative index means nothing is selected and is ignored. Otherwise the index is passed on
    // unchanged as the source number, so item order is source order: 0 is the factory map and 1 is
    // user defined.
    if (radioButtons == &defaultMapChoice && radioButtons->getSelectedIndex() >= 0)
        plugin.setDrumMapSource (radioButtons->getSelectedIndex());

    // The note is refreshed even when the sender is another group.
    refreshStartUpNote();
}

void DrumMachineEditor::DrumMapSettingsComponent::pathChanged (PathComponent* path)
{
    // Only the start-up group's path row is handled here.
    if (path != &defaultMapChoice.getPathComponent())
        return;

    // A chosen file is the start-up map: the group shows so before it reports itself.
    plugin.setUserDrumMapFile (path->getPath());
    // With two items this selects index 1, "User defined". Because false is passed,
    // radioButtonsChanged does not run, so setDrumMapSource is not called from here.
    defaultMapChoice.setSelectedIndex (defaultMapChoice.getNumItems() - 1, false);
    refreshStartUpNote();
}

void DrumMachineEditor::DrumMapSettingsComponent::resized()
{
    // The panel takes the full page width and is placed before its bottom is read on the next
    // line.
    currentMapPanel.setFixedWidth (getWidth());
    currentMapPanel.setTopLeftPosition (0, 0);
    // The group sits 10 pixels below the panel, so the panel must be laid out first.
    placeStartUpGroup (defaultMapChoice, 0, currentMapPanel.getBottom() + 10, getWidth());
    // The note is placed relative to the group, so this must follow the group's placement.
    placeStartUpNote (startUpNote, defaultMapChoice);
}
