/*
 * Drives a PresetTestPlugin through its preset, bank, program and plugin-state documents, both as
 * files and as XML, to pin down what each reader accepts and what each writer produces. Most tests
 * call start() on a fresh plugin and write files into a TempFolder. Snapshot captures preset names
 * and stored values, groups, all parameter values, the bank name and the current preset. That lets
 * a refused document be shown to have changed nothing. Uids 0..23 are the values a preset slot
 * stores, and uids 24..46 are parameters that presets leave out.
 */
#include "PresetTestPlugin.h"
#include "tests/TempFolder.h"

#include "framework/EmbeddedResources.h"
#include "framework/FloatParameter.h"
#include "framework/XmlDocuments.h"

#include <gtest/gtest.h>

namespace
{
// Returns the raw file bytes, so saved files can be compared byte for byte.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// Wraps raw param elements in a Preset element. Nothing is escaped, so every argument must already
// be valid XML text.
juce::String presetText (const juce::String& application, const juce::String& name, const juce::String& params)
{
    return "<Preset application=\"" + application + "\" name=\"" + name + "\">" + params + "</Preset>";
}

struct Snapshot
{
    explicit Snapshot (BasePluginOldStyle& plugin)
    {
        for (int i = 0; i < plugin.getNumPresets(); ++i)
        {
            names.add (plugin.getPresetName (i));
            // Each slot is read for the 24 presetable uids.
            for (int uid = 0; uid < 24; ++uid)
                values.add (plugin.getPresetSlot (i)->getValue (uid));
        }
        for (int g = 0; g < plugin.getNumGroups(); ++g)
            groups.add (plugin.getGroupName (g) + ":" + juce::String (plugin.getGroupSize (g)));
        // All 47 parameters are read in normalised form.
        for (int uid = 0; uid < 47; ++uid)
            parameters.add (plugin.getParameterManager().getNormalisedValue (uid));
        bank = plugin.getBankName();
        current = plugin.getCurrentPreset();
    }

    // Every captured part must match, so a single changed value, name or group fails the
    // comparison.
    bool operator== (const Snapshot& other) const
    {
        return names == other.names && values == other.values && groups == other.groups && parameters == other.parameters && bank == other.bank && current == other.current;
    }

    juce::StringArray names, groups;
    juce::Array<float> values, parameters;
    juce::String bank;
    int current = 0;
};
} // namespace

// Each pattern is "*" followed by its extension.
TEST (PresetFiles, NamesAndPatterns)
{
    PresetTestPlugin plugin;
    EXPECT_EQ (plugin.getPresetFileExtension(), ".PXprs");
    EXPECT_EQ (plugin.getPresetFileWildcard(), "*.PXprs");
    EXPECT_EQ (plugin.getPresetFilePatterns(), "*.PXprs");
    EXPECT_EQ (plugin.getBankFileExtension(), ".PXprsb");
    EXPECT_EQ (plugin.getBankFileWildcard(), "*.PXprsb");
    EXPECT_EQ (plugin.getBankFilePatterns(), "*.PXprsb");
    EXPECT_EQ (plugin.getMidiMapFileExtension(), ".PXccmap");
    EXPECT_EQ (plugin.getMidiMapFilePatterns(), "*.PXccmap");
}

TEST (PresetFiles, PresetDocumentTextAndByteForByteRoundTrip)
{
    PresetTestPlugin plugin;
    plugin.start();
    TempFolder temp;

    // The embedded empty preset is written exactly as this layer writes it.
    plugin.selectPreset (40, false);
    // Loading the embedded default and saving it again must give the embedded bytes exactly, so
    // any change to the writer's layout shows up here.
    ASSERT_TRUE (plugin.loadPresetXmlIntoSlot (*juce::parseXML (loadXmlResource ("default.PXprs")), 40));
    ASSERT_TRUE (plugin.savePresetFile (temp.file ("empty.PXprs"), 40));
    EXPECT_EQ (bytesOf (temp.file ("empty.PXprs")), *getResourceData ("default.PXprs"));

    auto* slot = plugin.getPresetSlot (41);
    // A name with XML special characters checks escaping on the way out and on the way back.
    slot->setName ("Odd & \"quoted\" <name>");
    slot->setValue (0, 0.1234567f);
    slot->setValue (1, 1.0f);
    slot->setValue (2, 0.0f);
    slot->setValue (3, 0.776f);
    auto xml = plugin.createPresetXmlForSlot (41);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Preset");
    EXPECT_EQ (xml->getStringAttribute ("application"), "Pulsaret");
    EXPECT_EQ (xml->getStringAttribute ("name"), "Odd & \"quoted\" <name>");
    ASSERT_EQ (xml->getNumChildElements(), 24);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("name"), "Bass Drum Level");
    // Values are written with six significant digits and no trailing zeros: 0.1234567 becomes
    // "0.123457", and 1 becomes "1".
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("value"), "0.123457");
    EXPECT_EQ (xml->getChildElement (1)->getStringAttribute ("value"), "1");
    EXPECT_EQ (xml->getChildElement (2)->getStringAttribute ("value"), "0");
    EXPECT_EQ (xml->getChildElement (3)->getStringAttribute ("value"), "0.776");
    EXPECT_EQ (xml->getChildElement (23)->getStringAttribute ("name"), "Hi Hats Link Mode");
    // Slots run 0..127, so 128 has no preset document.
    EXPECT_EQ (plugin.createPresetXmlForSlot (128), nullptr);

    // Saved, read into another slot, saved again: the same bytes.
    ASSERT_TRUE (plugin.savePresetFile (temp.file ("a.PXprs"), 41));
    // Reloading takes the rounded 0.123457, so a second save writes the same bytes: rounding
    // happens only once.
    ASSERT_TRUE (plugin.loadPresetFile (temp.file ("a.PXprs"), 42));
    ASSERT_TRUE (plugin.savePresetFile (temp.file ("b.PXprs"), 42));
    EXPECT_EQ (bytesOf (temp.file ("a.PXprs")), bytesOf (temp.file ("b.PXprs")));
    EXPECT_EQ (plugin.getPresetName (42), "Odd & \"quoted\" <name>");
    EXPECT_EQ (plugin.getPresetSlot (42)->getValue (0), 0.123457f);

    // A saved file begins with the XML declaration and carries no DOCTYPE.
    EXPECT_TRUE (bytesOf (temp.file ("a.PXprs")).toString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE (bytesOf (temp.file ("a.PXprs")).toString().contains ("DOCTYPE"));

    // A file the layer cannot write reports it; the folder's old file stays whole.
    EXPECT_FALSE (plugin.savePresetFile (temp.file ("missing/folder/c.PXprs"), 41));
    // An invalid slot fails before any file is created.
    EXPECT_FALSE (plugin.savePresetFile (temp.file ("d.PXprs"), 128));
    EXPECT_FALSE (temp.file ("d.PXprs").exists());
}

TEST (PresetFiles, LoadingAPresetAppliesOnlyTheCurrentSlot)
{
    PresetTestPlugin plugin;
    plugin.start();
    TempFolder temp;
    const auto file = temp.file ("three.PXprs");
    // The application name and tag and attribute names match regardless of case, while parameter
    // names must match exactly. An entry without a value reads as 0.
    file.replaceWithText (presetText ("PULSARET", "Three",
                                      "<param name=\"Snare Drum Level\" value=\"0.25\"/>"
                                      "<PARAM NAME=\"Cymbal Tone\" VALUE=\"0.75\"/>"
                                      "<param name=\"Hi Hats Link Mode\"/>"
                                      "<param name=\"bass drum level\" value=\"0.9\"/>" // names are case-sensitive
                                      "<param name=\"Main Volume\" value=\"0.9\"/>"     // not presetable
                                      "<param name=\"No Such Parameter\" value=\"0.9\"/>"));

    // Into another slot: only that slot's three values change, no parameter.
    Snapshot before (plugin);
    // Slot 7's earlier values are kept for comparison. The file sets only uid 1 (Snare Drum
    // Level), uid 18 (Cymbal Tone) and the valueless uid 23.
    PresetSlot old ("old", 24, -1);
    old.copyFrom (*plugin.getPresetSlot (7));
    ASSERT_TRUE (plugin.loadPresetFile (file, 7));
    EXPECT_EQ (plugin.getPresetName (7), "Three");
    for (int uid = 0; uid < 24; ++uid)
    {
        const float expected = uid == 1 ? 0.25f : uid == 18 ? 0.75f
                                              : uid == 23   ? 0.0f
                                                            : old.getValue (uid);
        EXPECT_EQ (plugin.getPresetSlot (7)->getValue (uid), expected) << uid;
    }
    // Loading into a slot other than the current one leaves every parameter untouched.
    for (int uid = 0; uid < 47; ++uid)
        EXPECT_EQ (plugin.value (uid), before.parameters[uid]) << uid;

    // Into the current slot: applied.
    ASSERT_TRUE (plugin.loadPresetFile (file, 0));
    // Slot 0 is current, so the file's values reach the parameters and the preset name parameter
    // follows.
    EXPECT_EQ (plugin.value (1), 0.25f);
    EXPECT_EQ (plugin.getParameterManager().getText (BasePluginOldStyle::currentPresetNameUid), "Three");
    // Slot numbers outside 0..127 are refused.
    EXPECT_FALSE (plugin.loadPresetFile (file, 128));
    EXPECT_FALSE (plugin.loadPresetFile (file, -1));
}

TEST (PresetFiles, DamagedAndForeignPresetsChangeNothing)
{
    PresetTestPlugin plugin;
    plugin.start();
    TempFolder temp;

    // A negative uid must be refused like any uid past the presetable ones.
    plugin.getParameterManager().addParameter (std::make_unique<FloatParameter> (-5, "Negative", 0.0f, 1.0f, 0.0f));

    // The snapshot includes this unsaved edit, so a refused load must also leave it in place.
    plugin.setValue (0, 0.0625f); // an unsaved edit of the current preset
    const Snapshot before (plugin);

    // A foreign application, a missing application attribute, a wrong root tag, a truncated
    // document, an empty file, and bytes that are not XML.
    const juce::String bad[] = {
        presetText ("Other", "Foreign", "<param name=\"Bass Drum Level\" value=\"0.5\"/>"),
        "<Preset name=\"No application\"><param name=\"Bass Drum Level\" value=\"0.5\"/></Preset>",
        "<NotAPreset application=\"Pulsaret\" name=\"x\"/>",
        "<Preset application=\"Pulsaret\" name=\"Cut off\"><param name=\"Bass Drum Level\" val",
        "",
        "\xff\xfe garbage",
    };

    for (auto& text : bad)
    {
        const auto file = temp.file ("bad.PXprs");
        file.replaceWithText (text);
        // Each text is refused both for the current slot and for another slot.
        EXPECT_FALSE (plugin.loadPresetFile (file, 0)) << text;
        EXPECT_FALSE (plugin.loadPresetFile (file, 3)) << text;
        EXPECT_TRUE (Snapshot (plugin) == before) << text;

        // Texts that still parse as XML are also refused as a program state, again with no change.
        if (auto xml = juce::parseXML (text))
        {
            EXPECT_FALSE (plugin.loadProgramStateXml (*xml)) << text;
            EXPECT_TRUE (Snapshot (plugin) == before) << text;
        }
    }

    EXPECT_FALSE (plugin.loadPresetFile (temp.file ("missing.PXprs"), 0));

    // Values that are no number the parameters can take.
    temp.file ("odd.PXprs").replaceWithText (presetText ("Pulsaret", "Odd", "<param name=\"Negative\" value=\"0.5\"/>"
                                                                            "<param name=\"Bass Drum Level\" value=\"nan\"/>"
                                                                            "<param name=\"Snare Drum Level\" value=\"1e999\"/>"
                                                                            "<param name=\"Low Tom Level\" value=\"7\"/>"
                                                                            "<param name=\"Hi Tom Level\" value=\"-3\"/>"
                                                                            "<param name=\"Cymbal Level\" value=\"x\"/>"
                                                                            "<param name=\"Open Hi Hat Level\" value=\"0.5x\"/>"));
    // Slot 5's old values are kept. The checks below show that bad entries keep them: if "x" were
    // read as 0, or "0.5x" as 0.5, the two guards make that visible.
    const float bassDrum = plugin.getPresetSlot (5)->getValue (0);
    const float snareDrum = plugin.getPresetSlot (5)->getValue (1);
    const float cymbal = plugin.getPresetSlot (5)->getValue (4);
    const float openHiHat = plugin.getPresetSlot (5)->getValue (5);
    ASSERT_NE (cymbal, 0.0f);
    ASSERT_NE (openHiHat, 0.5f);
    // The document itself is valid, so the load succeeds and takes its name. Only the unusable
    // entries are skipped.
    ASSERT_TRUE (plugin.loadPresetFile (temp.file ("odd.PXprs"), 5));
    // NaN and the overflowing "1e999" keep the old value, 7 is clamped to 1, −3 is clamped to 0,
    // and the two non-numbers keep theirs.
    EXPECT_EQ (plugin.getPresetSlot (5)->getValue (0), bassDrum);
    EXPECT_EQ (plugin.getPresetSlot (5)->getValue (1), snareDrum);
    EXPECT_EQ (plugin.getPresetSlot (5)->getValue (2), 1.0f);
    EXPECT_EQ (plugin.getPresetSlot (5)->getValue (3), 0.0f);
    EXPECT_EQ (plugin.getPresetSlot (5)->getValue (4), cymbal);
    EXPECT_EQ (plugin.getPresetSlot (5)->getValue (5), openHiHat);
    EXPECT_EQ (plugin.getPresetName (5), "Odd");
}

TEST (PresetFiles, ProgramChunkHoldsTheSoundThatPlaysAndLeavesTheBank)
{
    constexpr int bassDrumTune = 8;
    PresetTestPlugin plugin;
    plugin.start();
    // In on-demand storing mode, a parameter edit changes only the playing value until something
    // stores it in a slot.
    ASSERT_EQ (plugin.getStoringMode(), BasePluginOldStyle::onDemandStoring);
    plugin.changePreset (2);
    const float stored = plugin.getPresetSlot (2)->getValue (bassDrumTune);
    // The edit must differ from the stored value, or it could not be told apart.
    ASSERT_NE (stored, 0.9f);

    // An edit through the host that nobody stored: the host's own "Save preset" must keep it.
    plugin.setParameter (bassDrumTune, 0.9f);
    // Bank state taken before and after the program chunk shows that producing the program chunk
    // stores nothing.
    juce::MemoryBlock bankBefore, program, bankAfter;
    plugin.getStateInformation (bankBefore);
    plugin.getCurrentProgramStateInformation (program);
    plugin.getStateInformation (bankAfter);
    EXPECT_TRUE (bankAfter == bankBefore) << "taking the program chunk stores nothing";
    EXPECT_EQ (plugin.getPresetSlot (2)->getValue (bassDrumTune), stored);

    // The bank chunk as before: the slot as stored, the playing values beside it.
    auto state = BasePlugin::readStateChunk (bankAfter.getData(), (int) bankAfter.getSize());
    // readStateChunk turns a chunk back into XML.
    ASSERT_NE (state, nullptr);
    const auto valueIn = [] (const juce::XmlElement* parent, int index)
    { return parent != nullptr && parent->getChildElement (index) != nullptr ? parent->getChildElement (index)->getStringAttribute ("value") : "none"; };
    auto* bank = state->getChildByName ("PresetsState")->getChildByName ("PresetBank");
    ASSERT_NE (bank, nullptr);
    // The bank keeps slot 2's stored value, found as the third preset of the first group.
    // ParametersState holds the playing 0.9f, written with nine decimals.
    EXPECT_NEAR (valueIn (bank->getChildByName ("PresetGroup")->getChildElement (2), bassDrumTune).getDoubleValue(), stored, 1.0e-6);
    EXPECT_EQ (valueIn (state->getChildByName ("ParametersState"), bassDrumTune), "0.899999976");

    auto preset = BasePlugin::readStateChunk (program.getData(), (int) program.getSize());
    ASSERT_NE (preset, nullptr);
    EXPECT_EQ (preset->getStringAttribute ("name"), "Short Triplets");
    // The program chunk carries the playing value in the preset format's short form, under slot
    // 2's name.
    EXPECT_EQ (valueIn (preset.get(), bassDrumTune), "0.9");

    // A fresh instance on another preset takes it into its current slot and plays it.
    PresetTestPlugin fresh;
    fresh.start();
    fresh.changePreset (5);
    // The program goes into the fresh instance's current slot 5 and is applied, so the value read
    // through getParameter agrees.
    fresh.setCurrentProgramStateInformation (program.getData(), (int) program.getSize());
    EXPECT_EQ (fresh.getPresetName (5), "Short Triplets");
    EXPECT_EQ (fresh.getParameterManager().getText (BasePluginOldStyle::currentPresetNameUid), "Short Triplets");
    EXPECT_FLOAT_EQ (fresh.value (bassDrumTune), 0.9f);
    EXPECT_FLOAT_EQ (fresh.getParameter (bassDrumTune), 0.9f);

    // The values are compared within 1e-6 because the program chunk carries them rounded to six
    // digits.
    for (int uid = 0; uid < 24; ++uid)
        EXPECT_NEAR (fresh.value (uid), plugin.value (uid), 1.0e-6f) << uid;
}

TEST (PresetFiles, BankDocumentReadingRules)
{
    PresetTestPlugin plugin;
    plugin.start();

    juce::String five;
    // Five presets, each setting only Bass Drum Tune, to 0.1 through 0.5.
    for (int i = 0; i < 5; ++i)
        five << presetText ("Pulsaret", "P" + juce::String (i), "<param name=\"Bass Drum Tune\" value=\"0." + juce::String (i + 1) + "\"/>");

    // Lower-case root and group tags are accepted. The Other element, the foreign preset and the
    // junk between groups are skipped.
    auto bank = juce::parseXML ("<presetbank><PresetGroup>" + five + "<Other/>" + presetText ("Foreign", "F", "") + "</PresetGroup><junk/><presetgroup name=\"Second\">" + five + "</presetgroup></presetbank>");
    ASSERT_TRUE (plugin.readPresetBankXml (*bank));
    // An unnamed bank and an unnamed group get default names. The 128 − 10 = 118 slots left after
    // the ten read presets go to a "Not used" group.
    EXPECT_EQ (plugin.getBankName(), "Preset Bank");
    ASSERT_EQ (plugin.getNumGroups(), 3);
    EXPECT_EQ (plugin.getGroupName (0), "group 1");
    EXPECT_EQ (plugin.getGroupSize (0), 5);
    EXPECT_EQ (plugin.getGroupName (1), "Second");
    EXPECT_EQ (plugin.getGroupSize (1), 5);
    EXPECT_EQ (plugin.getGroupName (2), "Not used");
    EXPECT_EQ (plugin.getGroupSize (2), 118);
    // The second group starts at slot 5. Slot 10 is the first unfilled slot and keeps a default
    // name.
    EXPECT_EQ (plugin.getPresetName (5), "P0");
    EXPECT_EQ (plugin.getPresetName (10), "Preset 10");
    // Slot 9 is P4 of the second group, so uid 8 is 0.5, and each value the document omits comes
    // from the default preset.
    EXPECT_FLOAT_EQ (plugin.getPresetSlot (9)->getValue (8), 0.5f);
    EXPECT_EQ (plugin.getPresetSlot (9)->getValue (0), plugin.getDefaultPreset().getValue (0));

    // More than 128 presets: the rest is ignored; later groups stay, empty.
    juce::String many;
    // 130 presets is more than the 128 slots.
    for (int i = 0; i < 130; ++i)
        many << presetText ("Pulsaret", "M" + juce::String (i), "");
    auto big = juce::parseXML ("<PresetBank name=\"Big\"><PresetGroup name=\"All\">" + many + "</PresetGroup><PresetGroup name=\"After\">" + five + "</PresetGroup></PresetBank>");
    // With every slot filled, no "Not used" group is added.
    ASSERT_TRUE (plugin.readPresetBankXml (*big));
    EXPECT_EQ (plugin.getBankName(), "Big");
    ASSERT_EQ (plugin.getNumGroups(), 2);
    EXPECT_EQ (plugin.getGroupSize (0), 128);
    EXPECT_EQ (plugin.getGroupName (1), "After");
    EXPECT_EQ (plugin.getGroupSize (1), 0);
    EXPECT_EQ (plugin.getPresetName (127), "M127");
}

TEST (PresetFiles, BankFilesRoundTripAndDamagedBanksChangeNothing)
{
    PresetTestPlugin plugin;
    plugin.start();
    TempFolder temp;

    // Rearrange the factory bank so the round trip has something to carry.
    plugin.insertGroup (1);
    // A new group, a moved range of presets and a changed name give the round trip something to
    // carry.
    plugin.setGroupName (1, "Mine");
    juce::SparseSet<int> rows;
    // SparseSet ranges are half-open, so rows 3, 4 and 5 of group 0 move to group 1.
    rows.addRange ({3, 6});
    plugin.movePresetsToGroup (1, 0, rows);
    // Non-ASCII characters and an ampersand check the writer's encoding and escaping.
    plugin.setPresetName (120, "Ünïcode ✓ & more");
    plugin.getPresetSlot (120)->setValue (4, 0.333333f);

    const auto a = temp.file ("a.PXprsb");
    const auto b = temp.file ("b.PXprsb");
    ASSERT_TRUE (plugin.saveBankFile (a));
    // Saving a bank makes the file's folder the dialog folder.
    EXPECT_EQ (plugin.getDialogFolder(), temp.folder);

    const Snapshot saved (plugin);
    // Clearing first ensures that everything checked afterwards came from the file.
    plugin.clearPresets();
    ASSERT_TRUE (plugin.loadBankFile (a));
    ASSERT_TRUE (plugin.saveBankFile (b));
    // Reading the bank and writing it again must give identical bytes.
    EXPECT_EQ (bytesOf (a), bytesOf (b));

    const Snapshot loaded (plugin);
    EXPECT_EQ (loaded.names, saved.names);
    EXPECT_EQ (loaded.groups, saved.groups);
    EXPECT_EQ (loaded.values, saved.values);
    // The bank name comes from the file, which carries the factory bank's own name.
    EXPECT_EQ (loaded.bank, "Pulsaret Factory Presets");

    // Loading a bank applies the current preset.
    plugin.setValue (0, 0.0625f);
    // Loading a bank overwrites the edit with the current slot's stored values.
    ASSERT_TRUE (plugin.loadBankFile (a));
    EXPECT_EQ (plugin.value (0), plugin.getPresetSlot (0)->getValue (0));

    // Foreign, empty, damaged or misnamed banks change no slot, group or name.
    plugin.setValue (0, 0.0625f);
    const Snapshot before (plugin);
    const auto whole = bytesOf (a).toString();
    // Thirty thousand nested elements with no closing tags after the first preset.
    const auto deep = "<PresetBank name=\"Deep\"><PresetGroup name=\"G\">" + presetText ("Pulsaret", "x", "") + juce::String::repeatedString ("<a>", 30000);
    // Too deep, cut inside the final closing tag, padded past maxXmlDocumentBytes, holding another
    // application's preset, without groups, a group without a bank, cut short by 200 characters,
    // and not XML.
    const juce::String bad[] = {
        deep,
        whole.substring (0, whole.lastIndexOf ("</PresetBank>") + 5), // the parser alone takes it as whole
        whole + juce::String::repeatedString (" ", (int) maxXmlDocumentBytes),
        "<PresetBank name=\"Other's\"><PresetGroup name=\"G\">" + presetText ("Other", "x", "") + "</PresetGroup></PresetBank>",
        "<PresetBank name=\"Empty\"/>",
        "<PresetBank name=\"No groups\">" + presetText ("Pulsaret", "x", "") + "</PresetBank>",
        "<PresetGroup name=\"G\">" + presetText ("Pulsaret", "x", "") + "</PresetGroup>",
        bytesOf (a).toString().dropLastCharacters (200),
        "not xml at all",
    };

    for (auto& text : bad)
    {
        const auto file = temp.file ("bad.PXprsb");
        file.replaceWithText (text);
        // Only the first 200 characters label the row, since some texts are very large.
        EXPECT_FALSE (plugin.loadBankFile (file)) << text.substring (0, 200);
        EXPECT_TRUE (Snapshot (plugin) == before) << text.substring (0, 200);
    }
}

TEST (PresetFiles, PresetsStateRestoresTheBankAndSelectsWithoutApplying)
{
    PresetTestPlugin plugin;
    plugin.start();
    plugin.insertGroup (0);
    // Group, current-preset and name changes that the saved state must carry.
    plugin.setGroupName (0, "First");
    plugin.selectPreset (9, false);
    plugin.setPresetName (9, "Saved current");

    auto state = plugin.createPluginStateXml();
    ASSERT_NE (state, nullptr);
    // Children come in a fixed order: parameters, then presets with the current number, then the
    // MIDI control map.
    ASSERT_GE (state->getNumChildElements(), 3);
    EXPECT_EQ (state->getChildElement (0)->getTagName(), "ParametersState");
    EXPECT_EQ (state->getChildElement (1)->getTagName(), "PresetsState");
    EXPECT_EQ (state->getChildElement (1)->getStringAttribute ("currentPreset"), "9");
    EXPECT_EQ (state->getChildElement (1)->getChildElement (0)->getTagName(), "PresetBank");
    EXPECT_EQ (state->getChildElement (2)->getTagName(), "MidiControlMap");
    // All 47 parameters are written, presetable or not.
    EXPECT_EQ (state->getChildElement (0)->getNumChildElements(), 47);
    const Snapshot saved (plugin);

    PresetTestPlugin other;
    other.start();
    // This edit on the target must be replaced by the saved parameters.
    other.setValue (0, 0.0625f);
    other.loadPluginStateXml (*state);
    const Snapshot restored (other);
    EXPECT_TRUE (restored == saved);
    EXPECT_EQ (other.getParameterManager().getText (BasePluginOldStyle::currentPresetNameUid), "Saved current");
    // The name and number parameters follow the restored current preset.
    EXPECT_EQ (other.getParameterManager().getIntValue (BasePluginOldStyle::currentPresetNumberUid), 9);

    // The sound parameters come from "ParametersState", not from the slot.
    other.setValue (0, 0.0625f);
    // With ParametersState emptied, preset 9 is selected but its slot is not applied, so the edit
    // stays.
    state->getChildElement (0)->deleteAllChildElements();
    other.loadPluginStateXml (*state);
    EXPECT_EQ (other.value (0), 0.0625f);
    EXPECT_EQ (other.getCurrentPreset(), 9);

    // A damaged number selects nothing, not the first preset.
    state->getChildElement (1)->setAttribute ("currentPreset", "3x");
    // "3x" is not a whole number, so the selection stays at 9 instead of falling back to 0.
    other.loadPluginStateXml (*state);
    EXPECT_EQ (other.getCurrentPreset(), 9);

    // Another application's state is ignored.
    state->setAttribute ("application", "Other");
    // Clearing gives every slot its default name, so a remaining "Preset 9" shows that the foreign
    // state was not read.
    other.clearPresets();
    other.loadPluginStateXml (*state);
    EXPECT_EQ (other.getPresetName (9), "Preset 9");
}

TEST (PresetFiles, NotPresetableParametersElement)
{
    PresetTestPlugin plugin;
    plugin.start();
    // Uid 24 is the first parameter that presets leave out.
    plugin.setValue (24, 0.25f);

    auto xml = plugin.createNotPresetableParamsXml();
    EXPECT_EQ (xml->getTagName(), "NotPresetableParams");
    // Twenty-three elements, one for each of uids 24..46.
    ASSERT_EQ (xml->getNumChildElements(), 23);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("name"), "Main Volume");
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("value"), "0.25");
    EXPECT_EQ (xml->getChildElement (22)->getStringAttribute ("name"), "Accent Rand Threshold");

    // The older root name is still recognised. An entry without a value sets 0, and an unknown
    // name is ignored.
    auto older = juce::parseXML ("<NotPresetParams><param name=\"Main Volume\" value=\"0.75\"/>"
                                 "<param name=\"Bass Drum Mute\"/><param name=\"Unknown\" value=\"1\"/></NotPresetParams>");
    // Uid 25 is set to 1 first, so reading the valueless entry as 0 is visible.
    plugin.setValue (25, 1.0f);
    EXPECT_TRUE (plugin.isNotPresetableParamsXml (*older));
    plugin.loadNotPresetableParamsXml (*older);
    EXPECT_EQ (plugin.value (24), 0.75f);
    EXPECT_EQ (plugin.value (25), 0.0f);

    // A document with another root tag changes nothing.
    auto wrong = juce::parseXML ("<Other><param name=\"Main Volume\" value=\"0.5\"/></Other>");
    plugin.loadNotPresetableParamsXml (*wrong);
    EXPECT_EQ (plugin.value (24), 0.75f);
}
