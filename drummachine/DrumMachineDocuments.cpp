/*
 * Reads and writes the drum machine's parts of three XML documents (the plug-in state, the user
 * settings and the resources settings) and also loads and saves standalone drum map files. Each
 * read method walks an element's children and sends each one by tag name, matched without regard
 * to case, to the output routing, the owner's mode setters, the sequencer or the drum map.
 * Children it does not recognise are ignored, and the matching addTo and create methods write the
 * same tags back. The sequencer is optional, so every use of owner.getSequencer() is checked for
 * null. A drum map is parsed into a separate map and assigned to the shared one under callbackLock
 * only once the parse succeeds, while drumMapSource and drumMapUserFile record which map
 * loadStartUpDrumMap picks.
 */
#include "drummachine/DrumMachineDocuments.h"

#include "framework/BasePlugin.h"
#include "framework/EmbeddedResources.h"
#include "framework/XmlAttributes.h"
#include "framework/XmlDocuments.h"
#include "sequencer/DrumMachineSeq.h"

namespace
{
// Matching ignores case, so a child tagged "intseq" is handled as "IntSeq".
bool tagIs (const juce::XmlElement& element, const char* tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

// The value comparison is case-sensitive, so only the exact value "on" counts, and "On", "ON" or
// any other value reads as off.
bool isOn (const juce::XmlElement& element)
{
    return getAttributeIgnoringCase (element, "state") == "on";
}
} // namespace

// Only references are kept, so the owner, routing, drum map and lock must all outlive this object.
DrumMachineDocuments::DrumMachineDocuments (StateOwner& o, OutputRouting& r, DrumMap& map, const juce::CriticalSection& lock)
    : owner (o)
    , routing (r)
    , drumMap (map)
    , callbackLock (lock)
{
}

//==============================================================================
void DrumMachineDocuments::readPluginState (const juce::XmlElement& element)
{
    // The sequencer is fetched once for the whole loop, and without one any "PatternsState" child
    // is skipped.
    auto* sequencer = owner.getSequencer();

    for (auto* child : element.getChildIterator())
    {
        // The output settings test is tried first, so a child it accepts never reaches the other
        // branches, and a "DrumMap" child is only read when its application attribute names this
        // plug-in.
        if (OutputSettings::isOutputSettingsXml (*child))
            routing.readStateXml (*child);
        else if (isDrumMapXml (*child))
            readDrumMapXml (*child);
        else if (tagIs (*child, "InternalSequencer"))
            readInternalSequencerStateXml (*child);
        else if (tagIs (*child, "PatternsState") && sequencer != nullptr)
            sequencer->readPatternsStateXml (*child);
    }
}

void DrumMachineDocuments::addToPluginState (juce::XmlElement& state) const
{
    // Inserting at indices 0, 1 and 2 puts these children ahead of anything the state already
    // holds, and the readers do not rely on this order because they dispatch by tag. Without a
    // sequencer the index-2 insert is skipped, and the drum map always goes last.
    state.insertChildElement (createInternalSequencerStateXml().release(), 0);
    state.insertChildElement (routing.createStateXml().release(), 1);

    if (auto* sequencer = owner.getSequencer())
        state.insertChildElement (sequencer->createPatternsStateXml().release(), 2);

    state.addChildElement (createDrumMapXml().release());
}

// Only routing settings and the internal sequencer defaults live in the settings document, while
// patterns and the drum map do not.
void DrumMachineDocuments::readUserSettings (const juce::XmlElement& element)
{
    for (auto* child : element.getChildIterator())
    {
        if (OutputSettings::isOutputSettingsXml (*child))
            routing.readSettingsXml (*child);
        else if (tagIs (*child, "InternalSequencer"))
            readInternalSequencerSettingsXml (*child);
    }
}

void DrumMachineDocuments::addToUserSettings (juce::XmlElement& settings) const
{
    settings.addChildElement (routing.createSettingsXml().release());
    settings.addChildElement (createInternalSequencerSettingsXml().release());
}

void DrumMachineDocuments::readResourcesSettings (const juce::XmlElement& element)
{
    for (auto* child : element.getChildIterator())
    {
        // This "DrumMap" child holds the start-up choice rather than a map, so it goes to
        // readDrumMapStartupXml instead of readDrumMapXml.
        if (tagIs (*child, "DMSeqRes"))
        {
            if (auto* sequencer = owner.getSequencer())
                sequencer->readResourcesXml (*child);
        }
        else if (tagIs (*child, "DrumMap"))
        {
            readDrumMapStartupXml (*child);
        }
    }
}

void DrumMachineDocuments::addToResourcesSettings (juce::XmlElement& resources) const
{
    // The start-up choice is always written, and the sequencer resources are written only when a
    // sequencer exists.
    resources.addChildElement (createDrumMapStartupXml().release());

    if (auto* sequencer = owner.getSequencer())
        resources.addChildElement (sequencer->createResourcesXml().release());
}

//==============================================================================
void DrumMachineDocuments::readInternalSequencerStateXml (const juce::XmlElement& element)
{
    // Applied in the document's order, as each switch publishes what follows from it.
    for (auto* child : element.getChildIterator())
    {
        // Each recognised child calls one owner setter straight away, and a repeated tag is
        // applied again with its later value.
        if (tagIs (*child, "IntSeq"))
            owner.setInternalSequencer (isOn (*child));
        else if (tagIs (*child, "IntSync"))
            owner.setInternalSync (isOn (*child));
        else if (tagIs (*child, "HostMode"))
            owner.setHostMode (isOn (*child));
        else if (tagIs (*child, "NoteOff"))
            owner.setNoteOffMode (isOn (*child));
        else if (tagIs (*child, "PattWriteMode"))
            owner.setPatternWriteMode (isOn (*child));
        else if (tagIs (*child, "AutoFollow"))
            owner.setAutoFollow (isOn (*child));
        else if (tagIs (*child, "DMSeqEditionState") && owner.getSequencer() != nullptr)
            owner.getSequencer()->readEditionStateXml (*child);
    }
}

std::unique_ptr<juce::XmlElement> DrumMachineDocuments::createInternalSequencerStateXml() const
{
    auto element = std::make_unique<juce::XmlElement> ("InternalSequencer");
    element->addChildElement (BasePlugin::createStateElement ("IntSeq", owner.isInternalSequencerOn()).release());
    element->addChildElement (BasePlugin::createStateElement ("IntSync", owner.isInternalSyncOn()).release());
    element->addChildElement (BasePlugin::createStateElement ("HostMode", owner.isHostModeOn()).release());
    element->addChildElement (BasePlugin::createStateElement ("NoteOff", owner.isNoteOffModeOn()).release());
    // The pattern write mode is saved from isEditing() and read back through setPatternWriteMode.
    element->addChildElement (BasePlugin::createStateElement ("PattWriteMode", owner.isEditing()).release());
    element->addChildElement (BasePlugin::createStateElement ("AutoFollow", owner.isAutoFollowActive()).release());

    if (auto* sequencer = owner.getSequencer())
        element->addChildElement (sequencer->createEditionStateXml().release());

    return element;
}

void DrumMachineDocuments::readInternalSequencerSettingsXml (const juce::XmlElement& element)
{
    // readUserSettings has already checked this tag, but the guard also covers direct callers.
    if (!tagIs (element, "InternalSequencer"))
        return;

    // Starting from the current defaults means a missing child keeps its value. For example, a
    // settings element holding only NoteOff with state "on" changes noteOff and leaves the other
    // three defaults as they were.
    bool intSeq = owner.getInternalSequencerDefault(), intSync = owner.getInternalSyncDefault();
    bool host = owner.getHostModeDefault(), noteOff = owner.getNoteOffDefault();

    for (auto* child : element.getChildIterator())
    {
        if (tagIs (*child, "IntSeq"))
            intSeq = isOn (*child);
        else if (tagIs (*child, "IntSync"))
            intSync = isOn (*child);
        else if (tagIs (*child, "HostMode"))
            host = isOn (*child);
        else if (tagIs (*child, "NoteOff"))
            noteOff = isOn (*child);
        else if (tagIs (*child, "HostPlayDetection"))
        {
            // Host play detection is applied at once, whereas the four mode defaults are only
            // applied together after the loop.
            const auto type = getAttributeIgnoringCase (*child, "type");

            // The comparison is case-sensitive, and any other type value leaves the current
            // detection unchanged.
            if (type == "byTransportChange")
                owner.setHostPlayDetection (byTransportChange);
            else if (type == "byLowestCNoteOn")
                owner.setHostPlayDetection (byLowestCNoteOn);
        }
    }

    owner.setModeDefaults (intSeq, intSync, host, noteOff);
}

std::unique_ptr<juce::XmlElement> DrumMachineDocuments::createInternalSequencerSettingsXml() const
{
    auto element = std::make_unique<juce::XmlElement> ("InternalSequencer");
    element->addChildElement (BasePlugin::createStateElement ("IntSeq", owner.getInternalSequencerDefault()).release());
    element->addChildElement (BasePlugin::createStateElement ("IntSync", owner.getInternalSyncDefault()).release());
    element->addChildElement (BasePlugin::createStateElement ("HostMode", owner.getHostModeDefault()).release());
    element->addChildElement (BasePlugin::createStateElement ("NoteOff", owner.getNoteOffDefault()).release());
    // Any detection other than byTransportChange is written as "byLowestCNoteOn".
    element->createNewChildElement ("HostPlayDetection")
        ->setAttribute ("type", owner.getHostPlayDetection() == byTransportChange ? "byTransportChange" : "byLowestCNoteOn");
    return element;
}

//==============================================================================
void DrumMachineDocuments::clearDrumMap()
{
    // The shared map is also guarded by callbackLock, so clearing it takes the lock.
    const juce::ScopedLock sl (callbackLock);
    drumMap.clear();
}

juce::String DrumMachineDocuments::getInstrumentNameForKey (int key) const
{
    // A negative instrument marks an unmapped key, which gets an empty name.
    const int instrument = drumMap.getInstrument (key);
    return instrument >= 0 ? DrumVoiceNames::getName (instrument) : juce::String();
}

bool DrumMachineDocuments::isDrumMapXml (const juce::XmlElement& element) const
{
    // The element must be tagged "DrumMap" and carry an application attribute equal, ignoring
    // case, to the plug-in name. This is what separates a real map from the resources start-up
    // element of the same tag.
    return tagIs (element, "DrumMap") && hasAttributeIgnoringCase (element, "application") && getAttributeIgnoringCase (element, "application").equalsIgnoreCase (owner.getPluginName());
}

bool DrumMachineDocuments::readDrumMapXml (const juce::XmlElement& element)
{
    if (!isDrumMapXml (element))
        return false;

    // The fresh map starts out with the current map's name.
    DrumMap fresh;
    fresh.setName (drumMap.getName());

    // On a failed read the shared map is left untouched.
    if (!fresh.readXml (element))
        return false;

    // Parsing happens outside the lock, and the lock is held only for the assignment.
    const juce::ScopedLock sl (callbackLock);
    drumMap = fresh;
    return true;
}

std::unique_ptr<juce::XmlElement> DrumMachineDocuments::createDrumMapXml() const
{
    return drumMap.createXml (owner.getPluginName());
}

bool DrumMachineDocuments::loadDrumMapFile (const juce::File& file)
{
    // A file that cannot be parsed gives null, and the host display is refreshed only after a
    // successful read.
    auto document = parseXmlDocument (file);

    if (document == nullptr || !readDrumMapXml (*document))
        return false;

    owner.refreshHostDisplay();
    return true;
}

bool DrumMachineDocuments::saveDrumMapFile (const juce::File& file) const
{
    return writeXmlDocument (*createDrumMapXml(), file);
}

bool DrumMachineDocuments::loadFactoryDrumMap()
{
    // The resource name is "default" plus the drum map extension, so a plug-in prefix "ab" gives
    // "default.abdrmap".
    auto document = parseXmlText (loadXmlResource ("default" + getDrumMapFileExtension()));
    return document != nullptr && readDrumMapXml (*document);
}

void DrumMachineDocuments::loadStartUpDrumMap()
{
    // Clearing first means a successful load leaves no stale name behind.
    unreadStartUpDrumMap.clear();

    if (drumMapSource == userDrumMap)
    {
        // A relative path is not tried at all. For example, "maps/kit.drmap" falls through to the
        // factory map and is recorded as unread.
        if (juce::File::isAbsolutePath (drumMapUserFile) && loadDrumMapFile (juce::File (drumMapUserFile)))
            return;

        // An empty map would leave every key silent, and nothing would say why.
        unreadStartUpDrumMap = drumMapUserFile;
    }

    // The factory map is loaded whenever the source is the factory or the user map failed, and its
    // result is ignored.
    loadFactoryDrumMap();
}

juce::String DrumMachineDocuments::getDrumMapFileExtension() const
{
    // For a plug-in prefix "ab" this gives ".abdrmap".
    return "." + owner.getPluginPrefix() + "drmap";
}

juce::String DrumMachineDocuments::getDrumMapWildcard() const
{
    return BasePlugin::makeWildcard (getDrumMapFileExtension());
}

juce::String DrumMachineDocuments::getDrumMapFileFilter() const
{
    auto filter = getDrumMapWildcard();

    // The extra wildcards are appended after the plug-in's own, each separated by "; ".
    for (int i = 0; i < owner.getNumExtraDrumMapWildcards(); ++i)
        filter << "; " << owner.getExtraDrumMapWildcard (i);

    return filter;
}

void DrumMachineDocuments::setUserDrumMapFile (const juce::String& path)
{
    drumMapUserFile = path;
    // Setting any path, even an empty one, also switches the start-up source to the user map.
    drumMapSource = userDrumMap;
}

void DrumMachineDocuments::readDrumMapStartupXml (const juce::XmlElement& element)
{
    if (!tagIs (element, "DrumMap"))
        return;

    // The values are compared with case, and an unknown value leaves both the source and the file
    // as they were.
    const auto source = getAttributeIgnoringCase (element, "default");

    if (source == "factoryMapping")
        drumMapSource = factoryDrumMap;
    else if (source == "userDefinedDrumMap")
        setUserDrumMapFile (getAttributeIgnoringCase (element, "file"));
}

std::unique_ptr<juce::XmlElement> DrumMachineDocuments::createDrumMapStartupXml() const
{
    auto element = std::make_unique<juce::XmlElement> ("DrumMap");
    // The file attribute is written only for the user source, so a factory choice drops the stored
    // path from the document.
    element->setAttribute ("default", drumMapSource == userDrumMap ? "userDefinedDrumMap" : "factoryMapping");

    if (drumMapSource == userDrumMap)
        element->setAttribute ("file", drumMapUserFile);

    return element;
}
