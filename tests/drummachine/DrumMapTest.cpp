/*
 * Tests the drum voice name table and the plug-in's drum map: the factory map, reading map
 * documents with bad entries, saving and reloading, loading the user map named in the settings at
 * start-up, and MIDI key names in each sequencer mode. Every test builds its own PulsaretTestHost,
 * so no map or setting carries over from one test to the next.
 */
#include "PulsaretTestHost.h"
#include "drummachine/DrumVoiceNames.h"

#include <gtest/gtest.h>

namespace
{
// Wraps the given assign elements in a DrumMap document of this application, version "1.1" unless
// stated, so each test writes only the children it is about.
std::unique_ptr<juce::XmlElement> mapXml (const juce::String& assigns, const juce::String& version = "1.1")
{
    return juce::parseXML ("<DrumMap application=\"Pulsaret\" ver=\"" + version + "\" name=\"Test\">" + assigns + "</DrumMap>");
}
} // namespace

// The lookups work by voice index; indices past the last voice or below zero give an empty name. A
// lower-case short name is found as well, and an unknown one gives -1.
TEST (DrumVoiceNames, NamesInVoiceOrder)
{
    EXPECT_EQ (DrumVoiceNames::getName (5), "Open Hi Hat");
    EXPECT_EQ (DrumVoiceNames::getShortName (7), "AC");
    EXPECT_EQ (DrumVoiceNames::getName (8), "");
    EXPECT_EQ (DrumVoiceNames::getShortName (-1), "");
    EXPECT_EQ (DrumVoiceNames::findShortName ("ch"), 6);
    EXPECT_EQ (DrumVoiceNames::findShortName ("XX"), -1);
}

TEST (DrumMapFiles, FactoryMapIsGeneralMidi)
{
    PulsaretTestHost host;
    const auto& map = host.plugin->getDrumMap();
    EXPECT_EQ (map.getName(), "General Midi");

    // Key to voice index for every key the factory map assigns; any key not listed here must give
    // -1. The loop checks all 128 keys, so a stray assignment anywhere fails.
    const std::map<int, int> expected{{35, 0}, {36, 0}, {38, 1}, {40, 1}, {41, 2}, {45, 2}, {43, 3}, {50, 3}, {49, 4}, {55, 4}, {57, 4}, {46, 5}, {42, 6}};

    for (int key = 0; key < 128; ++key)
        EXPECT_EQ (map.getInstrument (key), expected.count (key) ? expected.at (key) : -1) << key;

    EXPECT_EQ (host.plugin->getDrumMapFileExtension(), ".PXdrmap");
    EXPECT_EQ (host.plugin->getDrumMapFileFilter(), "*.PXdrmap");
}

TEST (DrumMapFiles, ReadingIgnoresWhatIsOutOfRange)
{
    PulsaretTestHost host;
    auto& plugin = *host.plugin;

    // Only key 62 must survive: 128 and -1 are out of range, "x1", "" and "5x" are not whole
    // numbers, one element has no key, "XX" is no voice, and the AC assignment on key 60 is
    // dropped too. The upper-case element is still read and, coming later, replaces "oh" (5) on
    // key 62 with "ch" (6). The read still succeeds, and the factory keys such as 36 are gone, so
    // a read replaces the whole map.
    ASSERT_TRUE (plugin.readDrumMapXml (*mapXml (R"(<assign midiKey="128" instrument="BD"/><assign midiKey="-1" instrument="BD"/>)"
                                                 R"(<assign midiKey="60" instrument="AC"/><assign midiKey="61" instrument="XX"/>)"
                                                 R"(<assign midiKey="x1" instrument="BD"/><assign midiKey="" instrument="BD"/><assign midiKey="5x" instrument="BD"/>)"
                                                 R"(<assign instrument="SD"/><assign midiKey="62" instrument="oh"/><ASSIGN MIDIKEY="62" instrument="ch"/>)")));

    for (int key = 0; key < 128; ++key)
        EXPECT_EQ (plugin.getDrumMapEntry (key), key == 62 ? 6 : -1) << key;

    EXPECT_EQ (plugin.getInstrumentNameForKey (62), "Closed Hi Hat");
    EXPECT_EQ (plugin.getInstrumentNameForKey (61), "");

    // A version whose keys cannot be known is refused whole: the map in force stays.
    EXPECT_FALSE (plugin.readDrumMapXml (*mapXml (R"(<assign midiKey="30" instrument="BD"/>)", "2.0")));

    for (int key = 0; key < 128; ++key)
        EXPECT_EQ (plugin.getDrumMapEntry (key), key == 62 ? 6 : -1) << key;

    // In a version 1.0 map the key is read from "note"; "midiKey" is not read there, so key 32
    // stays unassigned.
    ASSERT_TRUE (plugin.readDrumMapXml (*mapXml (R"(<assign note="31" instrument="SD"/><assign midiKey="32" instrument="SD"/>)", "1.0")));
    EXPECT_EQ (plugin.getDrumMapEntry (31), 1);
    EXPECT_EQ (plugin.getDrumMapEntry (32), -1);

    // Another application's map changes nothing.
    EXPECT_FALSE (plugin.readDrumMapXml (*juce::parseXML (R"(<DrumMap application="Other" ver="1.1"><assign midiKey="40" instrument="BD"/></DrumMap>)")));
    EXPECT_EQ (plugin.getDrumMapEntry (31), 1);
    EXPECT_EQ (plugin.getDrumMapEntry (40), -1);
}

TEST (DrumMapFiles, SavedMapReadsBackTheSame)
{
    PulsaretTestHost host;
    auto& plugin = *host.plugin;
    ASSERT_TRUE (plugin.readDrumMapXml (*mapXml (R"(<assign midiKey="70" instrument="CH"/><assign midiKey="20" instrument="CH"/><assign midiKey="90" instrument="BD"/>)")));

    // The written map keeps version 1.1 and, as expected here, lists its keys grouped by
    // instrument: BD on 90 first, then CH on 20 and on 70.
    const auto xml = plugin.createDrumMapXml();
    EXPECT_EQ (xml->getStringAttribute ("ver"), "1.1");
    ASSERT_EQ (xml->getNumChildElements(), 3);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("midiKey"), "90");
    EXPECT_EQ (xml->getChildElement (1)->getStringAttribute ("midiKey"), "20");
    EXPECT_EQ (xml->getChildElement (2)->getStringAttribute ("instrument"), "CH");

    const auto file = host.folder.getChildFile ("mine.PXdrmap");
    ASSERT_TRUE (plugin.saveDrumMapFile (file));
    const auto saved = plugin.getDrumMap();

    ASSERT_TRUE (plugin.loadFactoryDrumMap());
    // The factory map must differ from the saved one, or reloading the file below would prove
    // nothing.
    EXPECT_NE (plugin.getDrumMap(), saved);
    ASSERT_TRUE (plugin.loadDrumMapFile (file));
    EXPECT_EQ (plugin.getDrumMap(), saved);

    // An unparsable file and a missing file both fail and leave the map read from the file in
    // force.
    file.replaceWithText ("not a document <<");
    EXPECT_FALSE (plugin.loadDrumMapFile (file));
    EXPECT_FALSE (plugin.loadDrumMapFile (host.folder.getChildFile ("missing.PXdrmap")));
    EXPECT_EQ (plugin.getDrumMap(), saved);
}

TEST (DrumMapFiles, UserMapIsLoadedAtStartUpOrGivesWayToTheFactoryMap)
{
    // The unique temporary name is used as a folder that holds the user map.
    const auto folder = juce::File::createTempFile ("pulsaret-map");
    folder.createDirectory();
    const auto file = folder.getChildFile ("user.PXdrmap");
    const juce::String map = R"(<DrumMap application="Pulsaret" ver="1.1" name="User"><assign midiKey="10" instrument="SD"/></DrumMap>)";
    file.replaceWithText (map);
    // Builds a settings document whose resources choose the user-defined drum map at the given
    // path.
    const auto settingsNaming = [] (const juce::File& f)
    { return "<UserSettings application=\"Pulsaret\"><ResourcesSettings><DrumMap default=\"userDefinedDrumMap\" file=\"" + f.getFullPathName() + "\"/></ResourcesSettings></UserSettings>"; };

    {
        PulsaretTestHost host (settingsNaming (file));
        EXPECT_EQ (host.plugin->getDrumMapSource(), DrumMachine::userDrumMap);
        EXPECT_EQ (host.plugin->getDrumMap().getName(), "User");
        EXPECT_EQ (host.plugin->getDrumMapEntry (10), 1);
        EXPECT_EQ (host.plugin->getDrumMapEntry (36), -1);
        EXPECT_EQ (host.plugin->getUnreadStartUpDrumMap(), "");
    }

    // A map that is missing or refused would leave every key silent.
    const auto refused = folder.getChildFile ("future.PXdrmap");
    refused.replaceWithText (map.replace ("1.1", "2.0"));

    // Both a file that does not exist and one with a refused version must be reported as unread
    // and fall back to the factory map.
    for (const auto& unread : {folder.getChildFile ("missing.PXdrmap"), refused})
    {
        PulsaretTestHost host (settingsNaming (unread));
        EXPECT_EQ (host.plugin->getUnreadStartUpDrumMap(), unread.getFullPathName());
        // Keys 36 and 38 are the bass and snare drum keys of the factory map; a note on each
        // reaching output 1 shows the factory map took over.
        EXPECT_EQ (host.outputsSoundingAfter (36), std::vector<int>{1}) << unread.getFileName();
        EXPECT_EQ (host.outputsSoundingAfter (38), std::vector<int>{1}) << unread.getFileName();
    }

    folder.deleteRecursively();
}

// With the host sequencer, keys are named by the drum map: unassigned keys give "---" and keys
// outside 0..127 give nothing. With the internal sequencer on and host mode off, keys get no
// names. In host mode key 12 carries pattern 0's name, while key 11 just below it names no
// pattern.
TEST (DrumMapFiles, HostKeyNamesFollowTheMode)
{
    PulsaretTestHost host;
    auto& plugin = *host.plugin;

    plugin.setInternalSequencer (false);
    EXPECT_EQ (plugin.getMidiKeyName (36), "Bass Drum");
    EXPECT_EQ (plugin.getMidiKeyName (37), "---");
    EXPECT_EQ (plugin.getMidiKeyName (-1), "");
    EXPECT_EQ (plugin.getMidiKeyName (128), "");
    EXPECT_EQ (plugin.getMidiKeyName (1 << 30), "");

    plugin.setInternalSequencer (true);
    EXPECT_EQ (plugin.getMidiKeyName (36), "");

    plugin.setHostMode (true);
    host.seq().setPatternName (0, "First");
    EXPECT_EQ (plugin.getMidiKeyName (11), "---");
    EXPECT_EQ (plugin.getMidiKeyName (12), "First");
    EXPECT_EQ (plugin.getMidiKeyName (108), "---");
}
