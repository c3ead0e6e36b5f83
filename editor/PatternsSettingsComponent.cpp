/*
 * Builds the patterns page with one start-up group per pattern set: a host group and a native
 * group when the sequencer keeps those apart, and a single common group otherwise. The arrays
 * groups and kinds are filled together in addGroup, so index i in each refers to the same set, and
 * every handler finds a group's index and then reads its kind. Source and path changes go to the
 * sequencer. The note is placed and updated only for the common set's group, because that is the
 * set read when the plug-in starts. Each handler ends by refreshing that note.
 */
#include "editor/PatternsSettingsComponent.h"

#include "sequencer/DrumMachineSeq.h"

DrumMachineEditor::PatternsSettingsComponent::PatternsSettingsComponent (DrumMachine& pluginToUse)
    : plugin (pluginToUse)
{
    auto* sequencer = plugin.getSequencer();

    // Without a sequencer no groups are made and the note is never added. Every later handler then
    // loops over nothing, and kinds.indexOf returns -1, so none of them touches the null
    // sequencer.
    if (sequencer == nullptr)
        return;

    // The lambda captures the sequencer pointer so each group can ask it for that set's file
    // filter.
    auto addGroup = [this, sequencer] (const juce::String& title, int kind)
    {
        // The group has three items. The last one, "User defined", is what pathChanged selects,
        // and the index is passed on as the source number.
        auto* group = groups.add (new DefaultResourcesRadioButtons (title, {"Factory patterns", "Clear patterns", "User defined"}));
        // The kind is added directly after the group, which keeps index i of both arrays aligned.
        kinds.add (kind);
        // Each group's Browse filters for its own set's bank files.
        group->getPathComponent().setChooserWildcard (sequencer->getPatternBankFileFilter (kind));
        followDialogFolder (group->getPathComponent(), plugin);
        group->addListener (this);
        group->getPathComponent().addListener (this);
        addAndMakeVisible (group);
    };

    // Two groups in the order host then native; the layout in resized stacks them in this order.
    if (sequencer->hasSeparateHostAndNativePatterns())
    {
        addGroup ("Default host patterns", DrumMachineSeq::hostPatternSet);
        addGroup ("Default native patterns", DrumMachineSeq::nativePatternSet);
    }
    else
    {
        addGroup ("Default patterns", DrumMachineSeq::commonPatternSet);
    }

    addChildComponent (startUpNote);
    updateFromPlugin();
}

DrumMachineEditor::PatternsSettingsComponent::~PatternsSettingsComponent() = default;

void DrumMachineEditor::PatternsSettingsComponent::updateFromPlugin()
{
    auto* sequencer = plugin.getSequencer();

    for (int i = 0; i < groups.size(); ++i)
    {
        // With false, no callback fires, so showing the sequencer's source does not write it back.
        groups[i]->setSelectedIndex (sequencer->getPatternsSource (kinds[i]), false);

        // Paths differing only in letter case name different files here, so the
        // path component compares them exactly.
        groups[i]->getPathComponent().setPath (sequencer->getPatternsFile (kinds[i]), false);
    }

    refreshStartUpNote();
}

void DrumMachineEditor::PatternsSettingsComponent::refreshStartUpNote()
{
    // Only the common set is loaded when the plug-in starts.
    if (const int i = kinds.indexOf (DrumMachineSeq::commonPatternSet); i >= 0)
        updateStartUpNote (startUpNote, *groups[i], plugin.getSequencer()->getUnreadStartUpPatterns(),
                           "the factory patterns are in use");
}

void DrumMachineEditor::PatternsSettingsComponent::radioButtonsChanged (RadioButtons* radioButtons)
{
    // The dynamic_cast gives null for any RadioButtons that is not one of these groups. indexOf
    // then returns -1, and the source is left alone.
    const int i = groups.indexOf (dynamic_cast<DefaultResourcesRadioButtons*> (radioButtons));

    if (i >= 0 && radioButtons->getSelectedIndex() >= 0)
        plugin.getSequencer()->setPatternsSource (radioButtons->getSelectedIndex(), kinds[i]);

    refreshStartUpNote();
}

void DrumMachineEditor::PatternsSettingsComponent::pathChanged (PathComponent* path)
{
    auto* sequencer = plugin.getSequencer();

    for (int i = 0; i < groups.size(); ++i)
    {
        if (path != &groups[i]->getPathComponent())
            continue;

        // Host and native sets have their own setters; every other kind, namely the common set,
        // uses setPatternsFile.
        switch (kinds[i])
        {
            case DrumMachineSeq::hostPatternSet:
                sequencer->setHostPatternsFile (path->getPath());
                break;
            case DrumMachineSeq::nativePatternSet:
                sequencer->setNativePatternsFile (path->getPath());
                break;
            default:
                sequencer->setPatternsFile (path->getPath());
                break;
        }

        // The file is the start-up source: the group shows so before it reports itself.
        groups[i]->setSelectedIndex (groups[i]->getNumItems() - 1, false);
    }

    // This runs even when the path row belongs to no group.
    refreshStartUpNote();
}

void DrumMachineEditor::PatternsSettingsComponent::resized()
{
    // Groups stack with a 10 pixel gap. For example, a first group ending at y 120 puts the second
    // at y 130.
    int y = 0;

    for (auto* group : groups)
    {
        placeStartUpGroup (*group, 0, y, getWidth());
        y = group->getBottom() + 10;
    }

    // The note follows the common group only, which matches refreshStartUpNote.
    if (const int i = kinds.indexOf (DrumMachineSeq::commonPatternSet); i >= 0)
        placeStartUpNote (startUpNote, *groups[i]);
}
