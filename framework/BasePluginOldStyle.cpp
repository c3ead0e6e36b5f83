/*
 * Keeps the preset machinery of the preset plug-ins: a fixed list of preset slots arranged in
 * groups, a default preset that cleared slots are filled from, a clipboard slot, and the current
 * preset index mirrored in a number parameter and a name parameter. Presets, banks and settings
 * travel as XML. readPresetXml and createPresetXml handle one preset, readPresetBankXml and
 * createPresetBankXml a bank of groups, and the plug-in state, program state and user settings
 * hooks are built on these. initialise must follow construction: it loads the default preset and
 * the start-up bank, applies the current preset and announces the not presetable parameters.
 * Parameters with uids below numPresetableParameters are stored in slots; the next
 * numNotPresetableParameters uids are saved separately.
 */
#include "framework/BasePluginOldStyle.h"

#include "framework/EmbeddedResources.h"
#include "framework/IntParameter.h"
#include "framework/NameText.h"
#include "framework/StringParameter.h"
#include "framework/XmlAttributes.h"
#include "framework/XmlDocuments.h"

#include <cmath>

namespace
{
// Tag names match ignoring case, so "presetbank" is accepted as "PresetBank".
bool tagNameMatches (const juce::XmlElement& element, const char* tagName)
{
    return element.getTagName().equalsIgnoreCase (tagName);
}

// An empty string is refused before the library call, and a relative path also counts as none.
bool isAbsolutePath (const juce::String& path)
{
    return path.isNotEmpty() && juce::File::isAbsolutePath (path);
}

// Indexed by the source constants, as in presetsSourceNames[factoryPresets], so those constants
// must be 0, 1 and 2 in this order.
const char* const presetsSourceNames[] = {"factoryPresets", "clearPresets", "userDefinedPresets"};
} // namespace

BasePluginOldStyle::BasePluginOldStyle (int numPresetable, int numNotPresetable)
    : numPresetableParameters (numPresetable)
    , numNotPresetableParameters (numNotPresetable)
    , presets (numPresetSlots, numPresetableParameters)
{
    auto& store = getParameterManager();

    // The preset number ranges from 0 to numPresetSlots - 1 and starts at 0.
    store.addParameter (std::make_unique<IntParameter> (currentPresetNumberUid, "Current Preset Number", 0, numPresetSlots - 1, 0));
    store.addParameter (std::make_unique<StringParameter> (currentPresetNameUid, "Current Preset Name", juce::String()));
    // Each cast gives null if the store holds another type under that uid; every later use checks
    // for null.
    currentPresetNumber = dynamic_cast<IntParameter*> (store.getParameter (currentPresetNumberUid));
    currentPresetName = dynamic_cast<StringParameter*> (store.getParameter (currentPresetNameUid));

    // The default and clipboard slots live outside the preset list and have the same number of
    // values as its slots.
    defaultPreset = std::make_unique<PresetSlot> ("Preset", numPresetableParameters, -1);
    clipboardPreset = std::make_unique<PresetSlot> ("Preset", numPresetableParameters, -1);

    // The default preset records each presetable parameter's start value, so clearing fills slots
    // with those start values. A uid with no parameter keeps the slot's initial value.
    for (int uid = 0; uid < numPresetableParameters; ++uid)
        if (auto* parameter = store.getParameter (uid))
            defaultPreset->setValue (uid, parameter->getNormalisedValue());

    // This points currentSlot at slot 0 before any loading, so parameterChanged has a slot to
    // write into.
    setCurrentIndex (0);
}

BasePluginOldStyle::~BasePluginOldStyle()
{
    // The editor and its preset browser watch the lists deleted below.
    deleteEditorComponent();
}

//==============================================================================
void BasePluginOldStyle::initialise()
{
    fillHostParameterTable();
    // The folder is set before the base initialise, because the settings file read there can move
    // it through loadUserSettingsXml. Setting it afterwards would overwrite the saved folder.
    dialogFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    // Listeners, the settings file, the user MIDI map and afterInitialise.
    BasePlugin::initialise();

    // The resource name is "default" plus the preset extension; for a prefix "ab" that is
    // "default.abprs". This must come before loadStartUpPresets, because clearing copies the
    // default preset.
    loadDefaultPresetResource ("default" + getPresetFileExtension());
    // The start-up source and file were read from the settings file during the base initialise.
    loadStartUpPresets();

    // Applying sets the sound parameters and the two preset parameters from the current slot and
    // tells the preset listeners.
    if (getPresetSlot (getCurrentPreset()) != nullptr)
        applyPreset();

    // A value set to itself notifies nobody, so the not presetable parameters
    // are announced explicitly for every listener to pick up its start value.
    auto& store = getParameterManager();

    // These uids run from numPresetableParameters up to one below the sum of both counts; each is
    // announced once.
    for (int uid = numPresetableParameters; uid < numPresetableParameters + numNotPresetableParameters; ++uid)
        if (auto* parameter = store.getParameter (uid))
            parameter->triggerUpdate();
}

void BasePluginOldStyle::loadStartUpPresets()
{
    // A "clear presets" source fills every slot from the default preset and loads no bank.
    if (defaultPresetsSource == clearedPresets)
    {
        clearPresets();
        return;
    }

    // The user file is tried only when the source is user defined and the path is absolute; any
    // failure falls through to the factory bank.
    if (defaultPresetsSource == userDefinedPresets && isAbsolutePath (userPresetsFile))
    {
        const juce::File file (userPresetsFile);

        // A successful loadBankFile also applies the current preset and moves the dialog folder to
        // the file's folder.
        if (file.existsAsFile() && loadBankFile (file))
            return;
    }

    // The source and path stay as they are, so the user's choice survives in
    // the settings file even while the file is missing or damaged.
    if (!loadDefaultBankResource ("default" + getBankFileExtension()))
        clearPresets();
}

//==============================================================================
void BasePluginOldStyle::loadResourcesSettingsXml (const juce::XmlElement& element)
{
    // Unknown child elements are skipped, so extra sections do not stop reading.
    for (auto* child : element.getChildIterator())
    {
        if (tagNameMatches (*child, "Presets"))
        {
            // The "default" attribute holds a source name compared ignoring case; an unknown value
            // leaves the source as it was.
            const auto source = getAttributeIgnoringCase (*child, "default");

            if (source.equalsIgnoreCase (presetsSourceNames[factoryPresets]))
            {
                defaultPresetsSource = factoryPresets;
            }
            else if (source.equalsIgnoreCase (presetsSourceNames[clearedPresets]))
            {
                defaultPresetsSource = clearedPresets;
            }
            else if (source.equalsIgnoreCase (presetsSourceNames[userDefinedPresets]))
            {
                defaultPresetsSource = userDefinedPresets;
                // The file is read only with the user source. It may be empty or relative, in
                // which case loadStartUpPresets ignores it.
                userPresetsFile = getAttributeIgnoringCase (*child, "file");
            }
        }
        else if (tagNameMatches (*child, "MidiCCMap"))
        {
            // Compared exactly: older settings files rely on the exact words.
            const auto mapping = getAttributeIgnoringCase (*child, "default");
            auto& midiControl = getMidiControl();

            // Any other mapping word leaves the MIDI control as it was.
            if (mapping == "noMapping")
            {
                midiControl.setUseUserMap (false);
            }
            else if (mapping == "userDefinedMidiCCMap")
            {
                const auto path = getAttributeIgnoringCase (*child, "file");
                midiControl.setUseUserMap (true);
                // A path that is not absolute becomes an empty File.
                midiControl.setUserMapFile (isAbsolutePath (path) ? juce::File (path) : juce::File());
            }
        }
    }
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createResourcesSettingsXml()
{
    auto resources = std::make_unique<juce::XmlElement> ("ResourcesSettings");

    auto* presetsSource = resources->createNewChildElement ("Presets");
    // jlimit keeps the array index in range; for example, a source of -1 is written as
    // "factoryPresets".
    presetsSource->setAttribute ("default", presetsSourceNames[juce::jlimit (0, 2, defaultPresetsSource)]);

    // The file attribute is written only with the user source, matching how
    // loadResourcesSettingsXml reads it back.
    if (defaultPresetsSource == userDefinedPresets)
        presetsSource->setAttribute ("file", userPresetsFile);

    auto* map = resources->createNewChildElement ("MidiCCMap");
    auto& midiControl = getMidiControl();

    if (midiControl.getUseUserMap())
    {
        map->setAttribute ("default", "userDefinedMidiCCMap");
        map->setAttribute ("file", midiControl.getUserMapFile().getFullPathName());
    }
    else
    {
        map->setAttribute ("default", "noMapping");
    }

    return resources;
}

bool BasePluginOldStyle::hasPresetStoringSetting() const
{
    return true;
}
bool BasePluginOldStyle::hasPresetChangingSetting() const
{
    return true;
}

// With no alternatives, makePatterns returns the main extension pattern alone; the other five
// overrides below work the same way for their kinds.
int BasePluginOldStyle::getNumAlternativePresetExtensions() const
{
    return 0;
}
juce::String BasePluginOldStyle::getAlternativePresetExtension (int) const
{
    return {};
}
int BasePluginOldStyle::getNumAlternativeBankExtensions() const
{
    return 0;
}
juce::String BasePluginOldStyle::getAlternativeBankExtension (int) const
{
    return {};
}
int BasePluginOldStyle::getNumAlternativeMidiMapExtensions() const
{
    return 0;
}
juce::String BasePluginOldStyle::getAlternativeMidiMapExtension (int) const
{
    return {};
}

bool BasePluginOldStyle::isNotPresetableParamsXml (const juce::XmlElement& element) const
{
    // Both tag names are accepted, ignoring case.
    return tagNameMatches (element, "NotPresetableParams") || tagNameMatches (element, "NotPresetParams");
}

void BasePluginOldStyle::loadNotPresetableParamsXml (const juce::XmlElement& element)
{
    if (!isNotPresetableParamsXml (element))
        return;

    auto& store = getParameterManager();

    for (auto* child : element.getChildIterator())
    {
        if (!tagNameMatches (*child, "param"))
            continue;

        // The parameter is found by its name attribute. A missing or unreadable value gives no
        // number, and that entry is skipped.
        if (auto* parameter = store.getParameter (getAttributeIgnoringCase (*child, "name")))
            if (const auto value = readNumberAttribute (*child, "value", 0.0))
                parameter->setNormalisedValue ((float) *value, true);
    }
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createNotPresetableParamsXml()
{
    auto element = std::make_unique<juce::XmlElement> ("NotPresetableParams");
    auto& store = getParameterManager();

    // Only the not presetable uids are written; the presetable ones travel in the preset and bank
    // XML.
    for (int uid = numPresetableParameters; uid < numPresetableParameters + numNotPresetableParameters; ++uid)
    {
        if (auto* parameter = store.getParameter (uid))
        {
            auto* param = element->createNewChildElement ("param");
            param->setAttribute ("name", parameter->getName());
            param->setAttribute ("value", PresetSlot::formatValue (parameter->getValue()));
        }
    }

    return element;
}

bool BasePluginOldStyle::isPresetXml (const juce::XmlElement& element) const
{
    // A preset is recognised by its application attribute together with the "Preset" kind, not by
    // its tag name.
    return checkApplicationAttribute (element, "Preset");
}

bool BasePluginOldStyle::loadPresetXmlIntoSlot (const juce::XmlElement& element, int index)
{
    auto* slot = getPresetSlot (index);
    // False for an index outside the list as well as for an element that is not a preset.
    return slot != nullptr && readPresetXml (element, *slot);
}

bool BasePluginOldStyle::readPresetXml (const juce::XmlElement& element, PresetSlot& slot)
{
    if (!isPresetXml (element))
        return false;

    // A preset with no name attribute is called "unnamed".
    slot.setName (hasAttributeIgnoringCase (element, "name") ? getAttributeIgnoringCase (element, "name")
                                                             : juce::String ("unnamed"));
    auto& store = getParameterManager();

    // Values the element does not name are not reset, so a preset that lists only some parameters
    // leaves the slot's other values as they were.
    for (auto* child : element.getChildIterator())
    {
        if (!tagNameMatches (*child, "param"))
            continue;

        auto* parameter = store.getParameter (getAttributeIgnoringCase (*child, "name"));

        if (parameter == nullptr)
            continue;

        // Compared unsigned, so that a negative uid is refused like one past the end.
        const int uid = parameter->getUid();

        if ((unsigned) uid >= (unsigned) slot.getNumValues())
            continue;

        // A damaged number must not reach the sound parameters.
        const auto value = readNumberAttribute (*child, "value", 0.0);

        if (!value.has_value())
            continue;

        // Values are clamped to 0..1; for example 1.7 becomes 1.0 and -0.2 becomes 0.0.
        slot.setValue (uid, (float) juce::jlimit (0.0, 1.0, *value));
    }

    return true;
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createPresetXmlForSlot (int index)
{
    auto* slot = getPresetSlot (index);
    return slot != nullptr ? createPresetXml (*slot) : nullptr;
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createPresetXml (const PresetSlot& slot)
{
    auto preset = setApplicationAttribute ("Preset");
    preset->setAttribute ("name", slot.getName());
    auto& store = getParameterManager();

    for (int uid = 0; uid < slot.getNumValues(); ++uid)
    {
        const auto name = store.getParameterName (uid);

        // Uids without a name are left out, because readPresetXml finds parameters only by name.
        if (name.isEmpty())
            continue;

        auto* param = preset->createNewChildElement ("param");
        param->setAttribute ("name", name);
        param->setAttribute ("value", PresetSlot::formatValue (slot.getValue (uid)));
    }

    return preset;
}

bool BasePluginOldStyle::isPresetGroupXml (const juce::XmlElement& element) const
{
    return tagNameMatches (element, "PresetGroup");
}

bool BasePluginOldStyle::isPresetBankXml (const juce::XmlElement& element) const
{
    return tagNameMatches (element, "PresetBank");
}

bool BasePluginOldStyle::readPresetBankXml (const juce::XmlElement& element)
{
    if (!isPresetBankXml (element))
        return false;

    // The bank is read into a separate list that starts from the default preset, so a failed read
    // leaves the current presets untouched.
    PresetList bank (numPresetSlots, numPresetableParameters);
    bank.clear (*defaultPreset);
    bank.clearGroups();

    int next = 0;

    for (auto* group : element.getChildIterator())
    {
        if (!isPresetGroupXml (*group))
            continue;

        // An unnamed group is called "group" plus its 1-based position; the third group read
        // becomes "group 3".
        const auto groupName = hasAttributeIgnoringCase (*group, "name")
                                   ? getAttributeIgnoringCase (*group, "name")
                                   : "group " + juce::String (bank.getNumGroups() + 1);
        int count = 0;

        for (auto* preset : group->getChildIterator())
        {
            // Presets beyond the last slot are dropped, but the group is still appended with the
            // count read so far.
            if (next >= numPresetSlots)
                break;

            // next advances only for a recognised preset, so a rejected child leaves no empty slot
            // between presets.
            if (readPresetXml (*preset, *bank.getSlot (next)))
            {
                ++next;
                ++count;
            }
        }

        // A group is appended even when it holds no presets, so its count can be 0.
        bank.appendGroup (groupName, count);
    }

    // Another application's bank, or a damaged one, leaves the presets alone.
    if (next == 0)
        return false;

    // The remaining slots form a final group. For example, with 128 slots and 100 presets read,
    // "Not used" holds 28.
    if (next < numPresetSlots)
        bank.appendGroup ("Not used", numPresetSlots - next);

    // Only a successful read changes the bank name; a bank without a name attribute is called
    // "Preset Bank".
    bankName = hasAttributeIgnoringCase (element, "name") ? cleanName (getAttributeIgnoringCase (element, "name"))
                                                          : juce::String ("Preset Bank");
    presets.assignFrom (bank);
    return true;
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createPresetBankXml()
{
    auto bank = std::make_unique<juce::XmlElement> ("PresetBank");
    bank->setAttribute ("name", bankName);

    for (int g = 0; g < getNumGroups(); ++g)
    {
        auto* group = bank->createNewChildElement ("PresetGroup");
        group->setAttribute ("name", getGroupName (g));

        const int first = getFirstPresetOfGroup (g);

        // Each group's presets run from its first index for getGroupSize(g) slots; a slot index
        // with no slot writes nothing.
        for (int i = first; i < first + getGroupSize (g); ++i)
            if (auto preset = createPresetXmlForSlot (i))
                group->addChildElement (preset.release());
    }

    return bank;
}

//==============================================================================
std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createPresetsStateXml()
{
    auto state = std::make_unique<juce::XmlElement> ("PresetsState");
    state->setAttribute ("currentPreset", getCurrentPreset());
    // The bank is written whole, groups included, inside the state element.
    state->addChildElement (createPresetBankXml().release());
    return state;
}

void BasePluginOldStyle::loadPresetsStateXml (const juce::XmlElement& element)
{
    for (auto* child : element.getChildIterator())
        if (isPresetBankXml (*child))
            readPresetBankXml (*child);

    // Selected, not applied: the sound parameters came from "ParametersState". A damaged
    // number selects nothing rather than the first preset.
    if (const auto index = readIntegerAttribute (element, "currentPreset", 0))
        selectPreset (*index, true);
}

void BasePluginOldStyle::loadPluginStateXml (const juce::XmlElement& element)
{
    // The base reads its own sections, including the parameter values, before the presets state is
    // read, so loadPresetsStateXml only selects and does not apply.
    BasePlugin::loadPluginStateXml (element);

    if (!isPluginStateXml (element))
        return;

    for (auto* child : element.getChildIterator())
        if (tagNameMatches (*child, "PresetsState"))
            loadPresetsStateXml (*child);
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createPluginStateXml()
{
    auto state = BasePlugin::createPluginStateXml();

    if (state == nullptr)
        return state;

    // The presets state goes directly after the last "ParametersState" child, or first if there is
    // none. For example, children A, ParametersState, B give position 2.
    int position = 0;

    for (int i = 0; i < state->getNumChildElements(); ++i)
        if (tagNameMatches (*state->getChildElement (i), "ParametersState"))
            position = i + 1;

    state->insertChildElement (createPresetsStateXml().release(), position);
    return state;
}

bool BasePluginOldStyle::loadProgramStateXml (const juce::XmlElement& element)
{
    // A chunk that is no preset of ours must not re-apply the slot over unsaved edits.
    if (! loadPresetXmlIntoSlot (element, getCurrentPreset()))
        return false;

    applyPreset();
    return true;
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createProgramStateXml()
{
    // A host saves this as its preset: it must hold the sound that plays, unstored edits included.
    return createCurrentSettingsXml();
}

void BasePluginOldStyle::loadUserSettingsXml (const juce::XmlElement& element)
{
    BasePlugin::loadUserSettingsXml (element);

    if (!isUserSettingsXml (element))
        return;

    for (auto* child : element.getChildIterator())
    {
        if (tagNameMatches (*child, "PluginDirectories"))
        {
            // An empty File means no folder was read; setDialogFolder also ignores any path that
            // is not a directory.
            const auto folder = readPluginDirectoriesXml (*child);

            if (folder != juce::File())
                setDialogFolder (folder);
        }
        else if (tagNameMatches (*child, "ResourcesSettings"))
        {
            loadResourcesSettingsXml (*child);
        }
        else if (tagNameMatches (*child, "PresetSettings"))
        {
            if (hasPresetStoringSetting())
            {
                const auto storing = getAttributeIgnoringCase (*child, "storing");

                if (storing.equalsIgnoreCase ("onDemand"))
                {
                    setStoringMode (onDemandStoring);
                }
                else if (storing.equalsIgnoreCase ("automatic"))
                {
                    setStoringMode (automaticStoring);
                    // Automatic storing begins by copying the live parameters into the current
                    // slot, so slot and sound agree from then on.
                    storePreset (getCurrentPreset());
                }
            }

            if (hasPresetChangingSetting())
            {
                const auto changing = getAttributeIgnoringCase (*child, "changing");

                // An unknown changing word leaves the mode as it was.
                if (changing.equalsIgnoreCase ("normal"))
                    setChangingMode (normalChanging);
                else if (changing.equalsIgnoreCase ("silent"))
                    setChangingMode (silentChanging);
            }
        }
    }
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createUserSettingsXml()
{
    auto settings = BasePlugin::createUserSettingsXml();

    if (settings == nullptr)
        return settings;

    // The folder and resource settings are appended after the base's children, followed by the
    // preset settings.
    settings->addChildElement (createPluginDirectoriesXml (dialogFolder).release());
    settings->addChildElement (createResourcesSettingsXml().release());

    auto* presetSettings = settings->createNewChildElement ("PresetSettings");

    if (hasPresetStoringSetting())
        presetSettings->setAttribute ("storing", getStoringMode() == automaticStoring ? "automatic" : "onDemand");

    if (hasPresetChangingSetting())
        presetSettings->setAttribute ("changing", getChangingMode() == silentChanging ? "silent" : "normal");

    return settings;
}

int BasePluginOldStyle::getNumSavedParameters() const
{
    // Both kinds of parameter count as saved.
    return numPresetableParameters + numNotPresetableParameters;
}

void BasePluginOldStyle::handleEvent (int uid)
{
    // The base sees every event first. Only the five ids below do anything more here, and any
    // other id is passed over.
    BasePlugin::handleEvent (uid);

    switch (uid)
    {
        case 1002:
            selectNextPreset();
            break;
        case 1003:
            selectPreviousPreset();
            break;
        case 1007:
            copyCurrentPreset();
            break;
        case 1008:
            pasteCopiedPreset();
            break;
        case 1009:
            storePreset (getCurrentPreset());
            break;
        default:
            break;
    }
}

void BasePluginOldStyle::parameterChanged (Parameter* parameter)
{
    if (parameter == nullptr)
        return;

    const int uid = parameter->getUid();

    // A change to the name parameter renames the current preset and returns without reaching the
    // base.
    if (uid == currentPresetNameUid)
    {
        setPresetName (getCurrentPreset(), parameter->getText());
        return;
    }

    // With automatic storing, each presetable change goes straight into the current slot. Uids
    // outside 0..numPresetableParameters-1 are never written into a slot.
    if (storingMode.load() == automaticStoring && uid >= 0 && uid < numPresetableParameters)
        if (auto* slot = currentSlot.load())
            slot->setValue (uid, parameter->getNormalisedValue());

    BasePlugin::parameterChanged (parameter);
}

//==============================================================================
int BasePluginOldStyle::getNumPresets() const
{
    return presets.getNumPresets();
}

void BasePluginOldStyle::setCurrentIndex (int index)
{
    // Index and slot pointer are stored together; currentSlot is what parameterChanged and the
    // move methods use.
    currentPreset.store (index);
    currentSlot.store (presets.getSlot (index));
}

void BasePluginOldStyle::selectPreset (int index, bool notify)
{
    // An index with no slot is ignored, so nothing changes.
    auto* slot = getPresetSlot (index);

    if (slot == nullptr)
        return;

    setCurrentIndex (index);

    // Only the number and name parameters follow; the sound parameters keep their values until
    // applyPreset.
    if (currentPresetNumber != nullptr)
        currentPresetNumber->setIntValue (index, notify);

    if (currentPresetName != nullptr)
        currentPresetName->setText (slot->getName(), notify);
}

void BasePluginOldStyle::applyPreset()
{
    const int index = getCurrentPreset();
    auto* slot = getPresetSlot (index);

    if (slot == nullptr)
        return;

    auto& store = getParameterManager();

    // Every presetable parameter is set from the slot with notification, followed by the number
    // and name.
    for (int uid = 0; uid < numPresetableParameters; ++uid)
        if (auto* parameter = store.getParameter (uid))
            parameter->setNormalisedValue (slot->getValue (uid), true);

    if (currentPresetNumber != nullptr)
        currentPresetNumber->setIntValue (index, true);

    if (currentPresetName != nullptr)
        currentPresetName->setText (slot->getName(), true);

    // Listeners are called from last to first, so one that removes itself during the call does not
    // cause another to be skipped.
    for (int i = presetListeners.size(); --i >= 0;)
        presetListeners.getUnchecked (i)->presetApplied();
}

void BasePluginOldStyle::changePreset (int index)
{
    if (getPresetSlot (index) == nullptr)
        return;

    setCurrentIndex (index);

    // In silent mode, with a handler set, the change is handed to that handler with the new index
    // already current. Without a handler the preset is applied at once.
    if (getChangingMode() == silentChanging && deferredChangeHandler != nullptr)
        deferredChangeHandler->handlePresetChange();
    else
        applyPreset();
}

void BasePluginOldStyle::selectNextPreset()
{
    const int next = getCurrentPreset() + 1;

    // Stepping stops at the last preset and does not wrap; selectPreviousPreset likewise stops at
    // 0.
    if (next < getNumPresets())
        changePreset (next);
}

void BasePluginOldStyle::selectPreviousPreset()
{
    const int previous = getCurrentPreset() - 1;

    if (previous >= 0)
        changePreset (previous);
}

juce::String BasePluginOldStyle::getPresetName (int index) const
{
    return presets.getPresetName (index);
}

void BasePluginOldStyle::setPresetName (int index, const juce::String& name)
{
    // The name parameter is updated only when the list accepts the name and the preset is the
    // current one.
    if (presets.setPresetName (index, name) && index == getCurrentPreset() && currentPresetName != nullptr)
        currentPresetName->setText (name, true);
}

PresetSlot* BasePluginOldStyle::getPresetSlot (int index) const
{
    return presets.getSlot (index);
}

void BasePluginOldStyle::storePreset (int index)
{
    auto* slot = getPresetSlot (index);

    if (slot == nullptr)
        return;

    // Only an index with a slot stores; others are ignored.
    copyParameterValuesInto (*slot);
}

void BasePluginOldStyle::copyParameterValuesInto (PresetSlot& slot)
{
    auto& store = getParameterManager();

    // The live values are copied up to the slot's own value count.
    for (int uid = 0; uid < slot.getNumValues(); ++uid)
        slot.setValue (uid, store.getNormalisedValue (uid));
}

int BasePluginOldStyle::getNumGroups() const
{
    return presets.getNumGroups();
}
juce::String BasePluginOldStyle::getGroupName (int group) const
{
    return presets.getGroupName (group);
}
void BasePluginOldStyle::setGroupName (int group, const juce::String& name)
{
    presets.setGroupName (group, name);
}
int BasePluginOldStyle::getGroupSize (int group) const
{
    return presets.getGroupSize (group);
}
int BasePluginOldStyle::getFirstPresetOfGroup (int group) const
{
    return presets.getFirstPresetOfGroup (group);
}
int BasePluginOldStyle::getLastPresetOfGroup (int group) const
{
    return presets.getLastPresetOfGroup (group);
}
int BasePluginOldStyle::getGroupOfPreset (int index) const
{
    return presets.getGroupOfPreset (index);
}
int BasePluginOldStyle::getPresetIndex (int group, int position) const
{
    return presets.getPresetIndex (group, position);
}

juce::String BasePluginOldStyle::getPresetNameInGroup (int group, int position) const
{
    const int first = getFirstPresetOfGroup (group);
    // A group with no first preset gives an empty name; position is added to that first index
    // unchecked.
    return first < 0 ? juce::String() : getPresetName (first + position);
}

void BasePluginOldStyle::insertGroup (int group)
{
    presets.insertGroup (group);
}
void BasePluginOldStyle::removeGroup (int group)
{
    presets.removeGroup (group);
}

void BasePluginOldStyle::movePreset (int from, int to, int fromGroup, int toGroup)
{
    // The current slot is remembered before the move so that, afterwards, the current index
    // follows that slot. For example, if the current preset moves from 5 to 2, preset 2 is
    // selected. The two methods below follow the same pattern.
    auto* current = currentSlot.load();

    if (presets.movePreset (from, to, fromGroup, toGroup))
        selectPreset (presets.indexOf (current), false);
}

void BasePluginOldStyle::movePresetsToGroup (int toGroup, int fromGroup, const juce::SparseSet<int>& selection)
{
    auto* current = currentSlot.load();

    if (presets.movePresetsToGroup (toGroup, fromGroup, selection))
        selectPreset (presets.indexOf (current), false);
}

void BasePluginOldStyle::moveGroup (int from, int to)
{
    auto* current = currentSlot.load();

    if (presets.moveGroup (from, to))
        selectPreset (presets.indexOf (current), false);
}

void BasePluginOldStyle::copyCurrentPreset()
{
    // The copy takes the current name plus "_copy", so "Pad" becomes "Pad_copy".
    clipboardPreset->setName (getPresetName (getCurrentPreset()) + "_copy");
    copyParameterValuesInto (*clipboardPreset);
    // Until a copy has been made, paste does nothing.
    clipboardFilled = true;
}

void BasePluginOldStyle::pasteCopiedPreset()
{
    if (!clipboardFilled)
        return;

    auto& store = getParameterManager();

    // Pasting overwrites the current preset: the values go to the parameters, the name and a store
    // follow, and applyPreset then sends all of them out with notification.
    for (int uid = 0; uid < clipboardPreset->getNumValues(); ++uid)
        store.setNormalisedValue (uid, clipboardPreset->getValue (uid));

    const int index = getCurrentPreset();
    setPresetName (index, clipboardPreset->getName());
    storePreset (index);

    if (getPresetSlot (index) != nullptr)
        applyPreset();
}

void BasePluginOldStyle::clearPresets()
{
    // Every slot is filled from the default preset.
    presets.clear (*defaultPreset);
}

void BasePluginOldStyle::setDialogFolder (const juce::File& folder)
{
    // A path that is not an existing directory leaves the folder unchanged.
    if (folder.isDirectory())
        dialogFolder = folder;
}

void BasePluginOldStyle::setDialogFolderFromFile (const juce::File& file)
{
    setDialogFolder (file.getParentDirectory());
}

void BasePluginOldStyle::addPresetListener (PresetListener* listener)
{
    // Null and duplicate listeners are ignored.
    if (listener != nullptr)
        presetListeners.addIfNotAlreadyThere (listener);
}

void BasePluginOldStyle::removePresetListener (PresetListener* listener)
{
    presetListeners.removeFirstMatchingValue (listener);
}

//==============================================================================
bool BasePluginOldStyle::loadPresetFile (const juce::File& file, int index)
{
    // An index with no slot is refused before the file is parsed.
    if (getPresetSlot (index) == nullptr)
        return false;

    auto document = parseXmlDocument (file);

    if (document == nullptr || !loadPresetXmlIntoSlot (*document, index))
        return false;

    // Loading into a slot other than the current one leaves the sound as it is.
    if (index == getCurrentPreset())
        applyPreset();

    return true;
}

bool BasePluginOldStyle::savePresetFile (const juce::File& file, int index)
{
    auto document = createPresetXmlForSlot (index);
    // An index with no slot gives no document, and nothing is written.
    return document != nullptr && writeXmlDocument (*document, file);
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createCurrentSettingsXml()
{
    // The temporary slot takes the current name and the live values, so unstored edits are
    // included.
    PresetSlot current (getPresetName (getCurrentPreset()), numPresetableParameters, -1);
    copyParameterValuesInto (current);
    return createPresetXml (current);
}

bool BasePluginOldStyle::saveCurrentSettingsFile (const juce::File& file)
{
    auto document = createCurrentSettingsXml();
    return document != nullptr && writeXmlDocument (*document, file);
}

bool BasePluginOldStyle::loadBankFile (const juce::File& file)
{
    auto document = parseXmlDocument (file);
    const bool loaded = document != nullptr && readPresetBankXml (*document);

    // A failed load leaves the presets, the sound and the dialog folder unchanged.
    if (!loaded)
        return false;

    if (getPresetSlot (getCurrentPreset()) != nullptr)
        applyPreset();

    // The dialog folder moves only after a successful load.
    setDialogFolderFromFile (file);
    return true;
}

bool BasePluginOldStyle::saveBankFile (const juce::File& file)
{
    auto document = createPresetBankXml();
    // Only a file written counts: a failure leaves the dialog folder where it was.
    if (!writeXmlDocument (*document, file))
        return false;

    setDialogFolderFromFile (file);
    return true;
}

bool BasePluginOldStyle::loadDefaultPresetResource (const juce::String& logicalName)
{
    // If the resource does not parse or is not a preset, the default preset keeps the parameter
    // start values from the constructor.
    auto document = parseXmlText (loadXmlResource (logicalName));
    return document != nullptr && readPresetXml (*document, *defaultPreset);
}

bool BasePluginOldStyle::loadDefaultBankResource (const juce::String& logicalName)
{
    auto document = parseXmlText (loadXmlResource (logicalName));

    // A bank that fails to read leaves the presets as they were, and the caller decides what
    // happens next.
    if (document == nullptr || !readPresetBankXml (*document))
        return false;

    if (getPresetSlot (getCurrentPreset()) != nullptr)
        applyPreset();

    return true;
}

juce::String BasePluginOldStyle::makePatterns (const juce::String& extension, int numAlternatives,
                                               const std::function<juce::String (int)>& alternative) const
{
    // For example, extension ".abprs" with one alternative ".x" gives "*.abprs; *.x".
    auto patterns = "*" + extension;

    for (int i = 0; i < numAlternatives; ++i)
        patterns << "; *" << alternative (i);

    return patterns;
}

juce::String BasePluginOldStyle::getPresetFileExtension() const
{
    // All three extensions add the plug-in prefix in front of a fixed ending: prs, prsb or ccmap.
    return "." + getPluginPrefix() + "prs";
}
juce::String BasePluginOldStyle::getPresetFileWildcard() const
{
    return makeWildcard (getPresetFileExtension());
}

juce::String BasePluginOldStyle::getPresetFilePatterns() const
{
    return makePatterns (getPresetFileExtension(), getNumAlternativePresetExtensions(),
                         [this] (int i)
                         { return getAlternativePresetExtension (i); });
}

juce::String BasePluginOldStyle::getBankFileExtension() const
{
    return "." + getPluginPrefix() + "prsb";
}
juce::String BasePluginOldStyle::getBankFileWildcard() const
{
    return makeWildcard (getBankFileExtension());
}

juce::String BasePluginOldStyle::getBankFilePatterns() const
{
    return makePatterns (getBankFileExtension(), getNumAlternativeBankExtensions(),
                         [this] (int i)
                         { return getAlternativeBankExtension (i); });
}

juce::String BasePluginOldStyle::getMidiMapFileExtension() const
{
    return "." + getPluginPrefix() + "ccmap";
}

juce::String BasePluginOldStyle::getMidiMapFilePatterns() const
{
    return makePatterns (getMidiMapFileExtension(), getNumAlternativeMidiMapExtensions(),
                         [this] (int i)
                         { return getAlternativeMidiMapExtension (i); });
}

//==============================================================================
void BasePluginOldStyle::setDefaultPresetsSource (int source)
{
    // Values outside the three sources are ignored.
    if (source >= factoryPresets && source <= userDefinedPresets)
        defaultPresetsSource = source;
}

void BasePluginOldStyle::setStoringMode (int mode)
{
    // Any value other than the two storing modes is ignored, and setChangingMode below does the
    // same.
    if (mode == automaticStoring || mode == onDemandStoring)
        storingMode.store (mode);
}

void BasePluginOldStyle::setChangingMode (int mode)
{
    if (mode == normalChanging || mode == silentChanging)
        changingMode.store (mode);
}
