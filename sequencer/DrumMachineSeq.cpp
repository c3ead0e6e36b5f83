/*
 * Keeps a drum machine's patterns, saves and loads them as XML files, banks, host state and a
 * startup resource choice, plays one step of a pattern through the owner, and runs a seeded random
 * preview. The slots come from getPattern; a bank or state document fills them from slot 0 on and
 * takes the swap lock only after parsing is done. A random preview gives each chosen track a rank
 * per step and hides every step whose rank reaches the track's threshold. It changes the stored
 * steps only through acceptRandomization or undoRandomization. The saved documents, the playback
 * and getStepValue all leave hidden steps out, so each of them matches what the preview lets the
 * user hear.
 */
#include "sequencer/DrumMachineSeq.h"

#include "framework/EmbeddedResources.h"
#include "framework/XmlAttributes.h"
#include "framework/XmlDocuments.h"

#include <ctime>

namespace
{
// The cast to unsigned turns a negative track into a huge value, so one comparison rejects both
// ends of the range.
bool isValidTrack (int track) noexcept
{
    return (unsigned int) track < (unsigned int) DrumMachineSeq::numTracks;
}

bool isValidStep (int step) noexcept
{
    return (unsigned int) step < (unsigned int) DrumMachineSeq::numSteps;
}

// Indexed by a source value: readResourcesXml stores the index of the name that matched, and
// createResourcesXml writes the name back by the same index.
const char* const sourceNames[] = {"factoryPatterns", "clearPatterns", "userDefinedPatterns"};

// Child tags of "DMSeqRes" by set kind: native, host, common.
const char* const setTags[] = {"NativePatterns", "HostPatterns", "Patterns"};

// An out-of-range kind falls back to the common set, so the resources array is never indexed
// outside its three entries.
int validKind (int kind) noexcept
{
    return juce::isPositiveAndBelow (kind, 3) ? kind : DrumMachineSeq::commonPatternSet;
}

// Taken when no swap lock was set: nobody else ever holds it.
juce::CriticalSection noLock;
} // namespace

DrumMachineSeq::DrumMachineSeq (SequencerOwner& ownerToUse)
    : owner (ownerToUse)
{
    for (int t = 0; t < numTracks; ++t)
    {
        randomized[t] = false;
        // Matches the default of the density parameters, which the owner sets later.
        thresholds[t] = 0.2f;
        tapValues[t] = 0;

        for (int s = 0; s < numSteps; ++s)
            ranks[t][s] = -1.0f;
    }

    generator.setSeed (1234);
    // Seeding from the clock makes each run's first random seed differ; the seeds that follow are
    // drawn from this generator.
    generator.setSeed ((juce::uint32) std::time (nullptr));
}

DrumMachineSeq::~DrumMachineSeq() = default;

PatternData* DrumMachineSeq::getPattern (int)
{
    return nullptr;
}

const PatternData* DrumMachineSeq::getPattern (int index) const
{
    // Forwards to the non-const overload so both share one lookup; the const_cast only lets that
    // call happen and nothing is written here.
    return const_cast<DrumMachineSeq*> (this)->getPattern (index);
}

//==============================================================================
juce::String DrumMachineSeq::makeFileExtension (const char* suffix, int kind) const
{
    // With a prefix "ab", suffix "ptr" and separate sets, the native kind gives ".abptrN", the
    // host kind ".abptrH", and the common kind ".abptr".
    juce::String extension = "." + owner.getPluginPrefix() + suffix;

    if (hasSeparateHostAndNativePatterns())
    {
        if (kind == nativePatternSet)
            extension << "N";
        else if (kind == hostPatternSet)
            extension << "H";
    }

    return extension;
}

juce::String DrumMachineSeq::getPatternFileExtension (int kind) const
{
    return makeFileExtension ("ptr", kind);
}

juce::String DrumMachineSeq::getPatternBankFileExtension (int kind) const
{
    return makeFileExtension ("ptrb", kind);
}

juce::String DrumMachineSeq::getPatternFileFilter (int kind) const
{
    // Gives the own extension first, then any extra wildcards after "; ", for example "*.abptr;
    // *.x".
    auto filter = "*" + getPatternFileExtension (kind);

    for (int i = 0; i < getNumExtraPatternFileWildcards(); ++i)
        filter << "; " << getExtraPatternFileWildcard (i);

    return filter;
}

juce::String DrumMachineSeq::getPatternBankFileFilter (int kind) const
{
    auto filter = "*" + getPatternBankFileExtension (kind);

    for (int i = 0; i < getNumExtraPatternBankFileWildcards(); ++i)
        filter << "; " << getExtraPatternBankFileWildcard (i);

    return filter;
}

bool DrumMachineSeq::isPatternXml (const juce::XmlElement& element) const
{
    // The tag and the application value are both compared without case, so a pattern written by
    // the same plugin under different casing still loads.
    if (!element.getTagName().equalsIgnoreCase ("Pattern"))
        return false;

    // A missing attribute never matches.
    return hasAttributeIgnoringCase (element, "application") && getAttributeIgnoringCase (element, "application").equalsIgnoreCase (owner.getPluginName());
}

bool DrumMachineSeq::readPatternXml (const juce::XmlElement& element, int index)
{
    // A slot that getPattern does not supply, or an element from another application, makes the
    // read fail and leaves the slot untouched.
    auto* pattern = getPattern (index);

    if (pattern == nullptr || !isPatternXml (element))
        return false;

    // Read into a fresh record: steps the element does not hold must not survive from
    // the slot's previous contents.
    PatternData fresh;
    fresh.readXml (element);

    // The lock covers only the copy into the slot, so a reader holding the same lock never sees a
    // half-written pattern.
    const juce::ScopedLock sl (swapLock != nullptr ? *swapLock : noLock);
    *pattern = fresh;
    return true;
}

std::unique_ptr<juce::XmlElement> DrumMachineSeq::createPatternXml (int index) const
{
    auto* pattern = getPattern (index);

    if (pattern == nullptr)
        return nullptr;

    auto xml = std::make_unique<juce::XmlElement> ("Pattern");
    xml->setAttribute ("application", owner.getPluginName());

    // Every document holds the pattern as it plays and shows: the steps that a random
    // preview's density hides are written as rests. A copy is masked, so the stored
    // steps stay for the preview to go on (Next, Prev, the knobs, Undo).
    PatternData heard (*pattern);

    for (int t = 0; t < numTracks; ++t)
        for (int s = 0; s < numSteps; ++s)
            if (isStepHidden (*pattern, t, s))
                heard.steps[t][s] = offStepValue;

    // Only the masked copy is written; the live pattern keeps its hidden steps.
    heard.writeXml (*xml);
    return xml;
}

bool DrumMachineSeq::readPatternBankXml (const juce::XmlElement& element, int)
{
    if (!element.getTagName().equalsIgnoreCase ("PatternBank"))
        return false;

    // Children past the number of slots are ignored, and so are children that are not this
    // plugin's patterns; matching children fill slots 0, 1, 2 in order.
    const int numPatterns = getNumPatterns();
    std::vector<PatternData> read;

    for (auto* child : element.getChildIterator())
    {
        if ((int) read.size() >= numPatterns)
            break;

        if (!isPatternXml (*child))
            continue;

        PatternData fresh;
        fresh.readXml (*child);
        read.push_back (fresh);
    }

    // Parsed completely before anything changes.
    const juce::ScopedLock sl (swapLock != nullptr ? *swapLock : noLock);

    for (size_t i = 0; i < read.size(); ++i)
        *getPattern ((int) i) = read[i];

    // The kind argument is not used; the result is true only when at least one pattern was read.
    return !read.empty();
}

std::unique_ptr<juce::XmlElement> DrumMachineSeq::createPatternBankXml (int kind) const
{
    auto bank = std::make_unique<juce::XmlElement> ("PatternBank");

    // The type attribute appears only when host and native sets are kept apart and the kind names
    // one of them.
    if (hasSeparateHostAndNativePatterns() && kind != commonPatternSet)
        bank->setAttribute ("type", kind == hostPatternSet ? "hostPattern" : "nativePattern");

    for (int i = 0; i < getNumPatterns(); ++i)
        if (auto pattern = createPatternXml (i))
            bank->addChildElement (pattern.release());

    return bank;
}

bool DrumMachineSeq::savePatternFile (int index, const juce::File& file) const
{
    auto xml = createPatternXml (index);
    return xml != nullptr && writeXmlDocument (*xml, file);
}

bool DrumMachineSeq::savePatternBankFile (const juce::File& file, int kind) const
{
    auto xml = createPatternBankXml (kind);
    return xml != nullptr && writeXmlDocument (*xml, file);
}

bool DrumMachineSeq::loadPatternFile (int index, const juce::File& file)
{
    auto xml = parseXmlDocument (file);
    return xml != nullptr && readPatternXml (*xml, index);
}

bool DrumMachineSeq::loadPatternBankFile (const juce::File& file, int kind)
{
    auto xml = parseXmlDocument (file);
    return xml != nullptr && readPatternBankXml (*xml, kind);
}

bool DrumMachineSeq::loadFactoryPatterns()
{
    // The factory bank is the embedded resource "default" plus the common bank extension, for
    // example "default.abptrb".
    auto xml = parseXmlText (loadXmlResource ("default" + getPatternBankFileExtension (commonPatternSet)));
    return xml != nullptr && readPatternBankXml (*xml, commonPatternSet);
}

//==============================================================================
std::unique_ptr<juce::XmlElement> DrumMachineSeq::createPatternsStateXml() const
{
    auto state = std::make_unique<juce::XmlElement> ("PatternsState");

    if (hasSeparateHostAndNativePatterns())
    {
        // Host bank first, then native; both go through createPatternBankXml, so each holds the
        // masked patterns.
        state->addChildElement (createPatternBankXml (hostPatternSet).release());
        state->addChildElement (createPatternBankXml (nativePatternSet).release());
    }
    else
    {
        state->addChildElement (createPatternBankXml (commonPatternSet).release());
    }

    return state;
}

bool DrumMachineSeq::readPatternsStateXml (const juce::XmlElement& element)
{
    if (!element.getTagName().equalsIgnoreCase ("PatternsState"))
        return false;

    bool any = false;

    for (auto* child : element.getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("PatternBank"))
            any = readPatternBankXml (*child, commonPatternSet) || any;

    return any;
}

std::unique_ptr<juce::XmlElement> DrumMachineSeq::createEditionStateXml() const
{
    auto state = std::make_unique<juce::XmlElement> ("DMSeqEditionState");
    state->createNewChildElement ("EditedPattern")->setAttribute ("value", getEditedPatternIndex());
    return state;
}

bool DrumMachineSeq::readEditionStateXml (const juce::XmlElement& element)
{
    if (!element.getTagName().equalsIgnoreCase ("DMSeqEditionState"))
        return false;

    for (auto* child : element.getChildIterator())
    {
        if (!child->getTagName().equalsIgnoreCase ("EditedPattern"))
            continue;

        // Sets the index only when the attribute yields a value; any other result leaves the
        // edited pattern as it was. Once the tag matches, the method returns true whatever the
        // children hold.
        if (const auto index = readIntegerAttribute (*child, "value", 0))
            setEditedPatternIndex (*index);
    }

    return true;
}

std::unique_ptr<juce::XmlElement> DrumMachineSeq::createResourcesXml() const
{
    auto xml = std::make_unique<juce::XmlElement> ("DMSeqRes");

    // Writes all three sets in every case, even when hidden separation is off, so a later read can
    // restore each one.
    for (int kind : {hostPatternSet, nativePatternSet, commonPatternSet})
    {
        auto* child = xml->createNewChildElement (setTags[kind]);
        child->setAttribute ("default", sourceNames[resources[kind].source]);
        child->setAttribute ("file", resources[kind].file);
    }

    return xml;
}

bool DrumMachineSeq::readResourcesXml (const juce::XmlElement& element)
{
    if (!element.getTagName().equalsIgnoreCase ("DMSeqRes"))
        return false;

    for (auto* child : element.getChildIterator())
    {
        for (int kind = 0; kind < 3; ++kind)
        {
            if (!child->getTagName().equalsIgnoreCase (setTags[kind]))
                continue;

            const auto source = getAttributeIgnoringCase (*child, "default");

            // A default name that matches none of the three source names leaves that set's source
            // as it was.
            for (int s = 0; s < 3; ++s)
                if (source == sourceNames[s])
                    resources[kind].source = s;

            // A missing file attribute keeps the stored path, so a resources element that lacks it
            // does not erase the user's choice.
            if (hasAttributeIgnoringCase (*child, "file"))
                resources[kind].file = getAttributeIgnoringCase (*child, "file");
        }
    }

    return true;
}

int DrumMachineSeq::getPatternsSource (int kind) const
{
    return resources[validKind (kind)].source;
}

void DrumMachineSeq::setPatternsSource (int source, int kind)
{
    // Sources outside 0 to 2 are ignored, because createResourcesXml indexes sourceNames with the
    // stored value.
    if (juce::isPositiveAndBelow (source, 3))
        resources[validKind (kind)].source = source;
}

juce::String DrumMachineSeq::getPatternsFile (int kind) const
{
    return resources[validKind (kind)].file;
}

void DrumMachineSeq::setPatternsFile (const juce::String& path)
{
    // Choosing a file also switches the common set to the user-defined source, so
    // loadInitialPatterns will try that file.
    resources[commonPatternSet] = {userDefinedPatterns, path};
}

void DrumMachineSeq::setHostPatternsFile (const juce::String& path)
{
    resources[hostPatternSet] = {userDefinedPatterns, path};
}

void DrumMachineSeq::setNativePatternsFile (const juce::String& path)
{
    resources[nativePatternSet] = {userDefinedPatterns, path};
}

void DrumMachineSeq::loadInitialPatterns()
{
    // The default names come first, so under the clear source the slots still carry names, and a
    // bank that loads afterwards replaces them.
    for (int i = 0; i < getNumPatterns(); ++i)
        getPattern (i)->name = "Pattern " + juce::String (i + 1);

    const auto& set = resources[commonPatternSet];
    unreadStartUpPatterns.clear();

    if (set.source == clearPatterns)
        return;

    if (set.source == userDefinedPatterns)
    {
        // Only an absolute path is tried; a relative or unreadable one falls through to the
        // factory bank.
        if (juce::File::isAbsolutePath (set.file) && loadPatternBankFile (juce::File (set.file), commonPatternSet))
            return;

        // As with the presets: the factory bank stands in, and the settings keep the choice.
        unreadStartUpPatterns = set.file;
    }

    // Runs for the factory source and also after a user file failed; in the second case
    // unreadStartUpPatterns still holds the path that could not be read.
    loadFactoryPatterns();
}

//==============================================================================
juce::String DrumMachineSeq::getPatternName (int index) const
{
    auto* pattern = getPattern (index);
    return pattern != nullptr ? pattern->name : juce::String();
}

void DrumMachineSeq::setPatternName (int index, const juce::String& name)
{
    if (auto* pattern = getPattern (index))
        pattern->setName (name);
}

//==============================================================================
void DrumMachineSeq::setTapValue (int track, int value)
{
    if (isValidTrack (track))
        tapValues[track] = value;
}

int DrumMachineSeq::getTapValue (int track) const
{
    return isValidTrack (track) ? tapValues[track].load() : 0;
}

void DrumMachineSeq::clearTapBuffer()
{
    for (auto& v : tapValues)
        v = 0;

    tapPending = false;
}

void DrumMachineSeq::writeTappedValuesAtNextStep (int player)
{
    // Only sets a flag: flushTapBuffer writes the values at the next step that this player plays.
    tapPending = true;
    tapPlayer = player;
}

void DrumMachineSeq::flushTapBuffer (PatternData& pattern, int step, int player)
{
    // A step played by another player leaves the pending taps in place for the player that asked
    // for them.
    if (!tapPending || tapPlayer != player)
        return;

    bool written = false;

    for (int t = 0; t < numTracks; ++t)
    {
        const int value = tapValues[t];

        if (value != 0)
        {
            // A zero tap means the track was not tapped and leaves its step unchanged.
            pattern.setStep (t, step, value);
            written = true;
        }
    }

    if (written)
        owner.updateStepDisplay();

    // The buffer and the pending flag are cleared even when nothing was written, so a tap is
    // applied at most once.
    clearTapBuffer();
}

void DrumMachineSeq::playPatternStep (PatternData& pattern, int step, int player, bool accentOnly)
{
    if (!isValidStep (step))
        return;

    // Taps land on this step before it is read, so a tapped hit sounds on the same step.
    flushTapBuffer (pattern, step, player);

    const bool accented = pattern.steps[PatternData::accentTrack][step] != 0 && !isStepHidden (pattern, PatternData::accentTrack, step);

    if (accented)
    {
        // With normal 0.5, strong increment 0.1, accent increment 0.2 and level 1.0, the accent
        // sounds at 0.8.
        const double velocity = owner.getNormalVelocity() + owner.getStrongVelocityIncrement() + owner.getAccentVelocityIncrement() * owner.getAccentLevel();
        owner.triggerInstrument (PatternData::accentTrack, (float) velocity);
    }

    if (accentOnly)
        return;

    // Only the tracks before the accent track are played here; each plays as accented when its own
    // step holds the accent value, and the accent step's state is passed along as well.
    for (int t = 0; t < PatternData::accentTrack; ++t)
    {
        const int value = pattern.steps[t][step];

        if (value != 0 && !isStepHidden (pattern, t, step))
            owner.triggerStep (t, value == accentStepValue, accented);
    }
}

//==============================================================================
void DrumMachineSeq::storeUndoCopy (PatternData& pattern)
{
    undoCopy.copyFrom (pattern);
    // Makes this pattern the preview's target, and it is the only pattern isStepHidden will mask;
    // undo restores from the copy taken here.
    randomPattern = &pattern;
}

void DrumMachineSeq::restoreTrackFromUndoCopy (PatternData& pattern, int track)
{
    if (!isValidTrack (track))
        return;

    for (int s = 0; s < numSteps; ++s)
        pattern.setStep (track, s, undoCopy.steps[track][s]);
}

void DrumMachineSeq::clearStep (PatternData& pattern, int track, int step)
{
    pattern.setStep (track, step, offStepValue);
}

void DrumMachineSeq::hitStep (PatternData& pattern, int track, int step)
{
    pattern.setStep (track, step, normalStepValue);
}

void DrumMachineSeq::accentStep (PatternData& pattern, int track, int step)
{
    pattern.setStep (track, step, accentStepValue);
}

void DrumMachineSeq::nextRandomSeed (const TrackFlags& flags, bool ranksOnly)
{
    // The seed being replaced is kept for previousRandomSeed; 0 is not kept because it means no
    // seed was set yet.
    if (currentSeed != 0)
        seedHistory.push_back (currentSeed);

    // Seeds run from 1 to 1000000; 0 means "no result".
    currentSeed = generator.nextBelow (1000000) + 1;
    // Reseeding with the drawn seed makes the shuffle depend only on that seed, so going back to
    // it with the same flags and ranksOnly repeats the same ranks and hits.
    generator.setSeed (currentSeed);
    randomizeTracks (flags, ranksOnly);
}

void DrumMachineSeq::previousRandomSeed (const TrackFlags& flags, bool ranksOnly)
{
    if (seedHistory.empty())
        return;

    currentSeed = seedHistory.back();
    seedHistory.pop_back();
    generator.setSeed (currentSeed);
    randomizeTracks (flags, ranksOnly);
}

void DrumMachineSeq::randomizeTracks (const TrackFlags& flags, bool ranksOnly)
{
    // Any preview under way is committed first, so its hidden steps are cleared before new hits
    // are written.
    acceptRandomization();

    auto* pattern = randomPattern.load();

    for (int t = 0; t < numTracks; ++t)
    {
        randomized[t] = flags[(size_t) t];

        if (!flags[(size_t) t])
            continue;

        // A random order of the sixteen steps, built by insertion.
        std::vector<int> order;
        order.reserve (numSteps);

        for (int i = 0; i < numSteps; ++i)
        {
            // Inserting i at a random place among the i values already present yields a uniform
            // random order of 0 to numSteps-1.
            const auto position = generator.nextBelow ((juce::uint32) order.size() + 1);
            order.insert (order.begin() + (std::ptrdiff_t) position, i);
        }

        for (int j = 0; j < numSteps; ++j)
        {
            // Every track gets each rank from 0 to 0.9375 in steps of 0.0625 exactly once; with a
            // threshold of 0.2 the steps ranked 0, 0.0625, 0.125 and 0.1875 stay audible, four of
            // sixteen.
            ranks[t][j] = (float) order[(size_t) j] * 0.0625f;
            // The coin is drawn even when ranksOnly is set, so the generator takes the same values
            // and the ranks for a seed come out the same in both modes.
            const bool odd = generator.nextBelow (2) == 1;

            if (!ranksOnly && pattern != nullptr)
            {
                if (odd)
                    accentStep (*pattern, t, j);
                else
                    hitStep (*pattern, t, j);
            }
        }
    }

    randomActive = true;
}

void DrumMachineSeq::acceptRandomization()
{
    if (!randomActive)
        return;

    if (auto* pattern = randomPattern.load())
        for (int t = 0; t < numTracks; ++t)
            if (randomized[t])
                for (int j = 0; j < numSteps; ++j)
                    if (!(thresholds[t] > ranks[t][j]))
                        clearStep (*pattern, t, j);

    resetRandomizer();
}

void DrumMachineSeq::undoRandomization()
{
    if (!randomActive)
        return;

    if (auto* pattern = randomPattern.load())
        for (int t = 0; t < numTracks; ++t)
            if (randomized[t])
                restoreTrackFromUndoCopy (*pattern, t);

    resetRandomizer();
}

void DrumMachineSeq::resetRandomizer()
{
    randomActive = false;

    for (int t = 0; t < numTracks; ++t)
    {
        randomized[t] = false;

        // After the reset isStepHidden is false for every step, because no track is flagged any
        // longer; -1 is also what getRandomRank returns for an invalid track or step.
        for (int j = 0; j < numSteps; ++j)
            ranks[t][j] = -1.0f;
    }
}

bool DrumMachineSeq::isTrackRandomized (int track) const
{
    return isValidTrack (track) && randomized[track];
}

void DrumMachineSeq::setRandomThreshold (int track, float threshold)
{
    if (isValidTrack (track))
        thresholds[track] = threshold;
}

float DrumMachineSeq::getRandomThreshold (int track) const
{
    return isValidTrack (track) ? thresholds[track].load() : 0.0f;
}

float DrumMachineSeq::getRandomRank (int track, int step) const
{
    return isValidTrack (track) && isValidStep (step) ? ranks[track][step].load() : -1.0f;
}

bool DrumMachineSeq::isStepHidden (const PatternData& pattern, int track, int step) const
{
    // Masking applies only to the pattern the preview targets and only to its randomized tracks;
    // other patterns and tracks play and save as stored.
    if (&pattern != randomPattern.load() || !isValidTrack (track) || !isValidStep (step) || !randomized[track])
        return false;

    // Threshold 0 hides all steps, because every rank is at least 0; any threshold above 0.9375
    // shows all sixteen.
    return thresholds[track] <= ranks[track][step];
}

int DrumMachineSeq::getStepValue (int track, int step) const
{
    auto* pattern = getPattern (getEditedPatternIndex());

    // Reports 0 for a hidden step, the same as a rest, so the step display matches what is heard.
    if (pattern == nullptr || !isValidTrack (track) || !isValidStep (step) || isStepHidden (*pattern, track, step))
        return 0;

    return pattern->steps[track][step];
}
