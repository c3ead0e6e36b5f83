/*
 * Implements the drum machine on top of the base plug-in: it builds the sound engine and
 * sequencer, runs each audio block, and moves work the audio thread must not do onto the message
 * thread. initialise registers parameters and events, uses the default engine or sequencer when a
 * factory returns null, then applies parameter values, mode defaults, the output mode, the drum
 * map and the patterns, in that order. processBlock snapshots the modes into a BlockStart and
 * passes it through fixed steps, ending with requests to the panel. Requests from the audio thread
 * or other threads are OR-ed as bits into deferredRequests and served by handleAsyncUpdate. Panel
 * parameters arrive through parameterChanged; state documents go through the base class first,
 * then the documents object.
 */
#include "drummachine/DrumMachine.h"

#include <cmath>

namespace
{
constexpr int numSteps = DrumMachineSeq::numSteps;

// Registered from toggleInternalSequencerEvent upwards, so each name's position is its event id:
// inserting or reordering a name shifts the id of every name after it.
const char* const eventNames[] = {"Toggle Internal Sequencer", "Toggle Internal Sync", "Toggle Host Mode",
                                  "Toggle Note Off Mode", "Toggle Pattern Write Mode", "Toggle Auto Follow Mode",
                                  "Toggle Randomizer", "Toggle Length Mode", "Toggle Tap Mode", "Toggle Flam Mode",
                                  "Start/Stop", "Start", "Stop", "Tap", "Tap Accented", "Shift Left", "Shift Right",
                                  "Shift Left All Tracks", "Shift Right All Tracks", "Prev", "Next", "Accept",
                                  "Undo", "Copy Tracks", "Copy Pattern", "Paste", "Clear", "Clear All Instruments",
                                  "Load Patterns", "Save Patterns"};

// Pads to at least two characters, so 7 gives "07" and 16 gives "16"; longer numbers are not cut.
juce::String twoDigits (int n)
{
    return juce::String (n).paddedLeft ('0', 2);
}

// Rounds to the nearest whole percent, halves away from zero: 0.456 gives 45.6 and "46%", and
// 0.125 gives 12.5 and "13%".
juce::String percentText (float normalised)
{
    return juce::String ((int) std::lround ((double) normalised * 100.0)) + "%";
}
} // namespace

// Presets hold the parameters before the main volume; the state also holds the rest up to the
// output numbers, which belong to the settings.
DrumMachine::DrumMachine()
    : BasePluginOldStyle (ParameterId::mainVolume, ParameterId::firstOutputNumber - ParameterId::mainVolume)
{
    for (auto& flag : activityFlags)
        flag.store (0);

    // Starts with an empty drum map; initialise loads the start-up map later.
    clearDrumMap();
}

DrumMachine::~DrumMachine()
{
    // The editor watches the sequencer, the engine and the clocks deleted here.
    deleteEditorComponent();
    // Stops a queued handleAsyncUpdate from reaching the sequencer after it is reset below.
    cancelPendingUpdate();
    sequencer.reset();
    core.reset();
}

//==============================================================================
juce::String DrumMachine::getPluginName() const
{
    return BasePluginOldStyle::getPluginName();
}
juce::String DrumMachine::getPluginPrefix() const
{
    return BasePluginOldStyle::getPluginPrefix();
}
std::unique_ptr<DrumMachineCore> DrumMachine::createCore()
{
    // Null makes initialise create a plain DrumMachineCore; the same holds for createSequencer
    // below.
    return nullptr;
}
std::unique_ptr<DrumMachineSeq> DrumMachine::createSequencer()
{
    return nullptr;
}
double DrumMachine::getNormalVelocity()
{
    // With these zero defaults, triggerStep computes a velocity of 0 unless a product overrides
    // them.
    return 0.0;
}
double DrumMachine::getStrongVelocityIncrement()
{
    return 0.0;
}
double DrumMachine::getAccentVelocityIncrement()
{
    return 0.0;
}
int DrumMachine::getNumExtraDrumMapWildcards() const
{
    return 0;
}
juce::String DrumMachine::getExtraDrumMapWildcard (int) const
{
    return {};
}

//==============================================================================
void DrumMachine::initialise()
{
    publisher.registerParameters();
    registerEvents();

    // Parameters and events are registered before the engine exists, so registration does not
    // depend on it.
    core = createCore();

    if (core == nullptr)
        core = std::make_unique<DrumMachineCore>();

    sequencer = createSequencer();

    if (sequencer == nullptr)
        sequencer = std::make_unique<DrumMachineSeq> (*this);

    // Pattern swaps in the sequencer take the same lock as block processing, so a block never sees
    // a half-swapped pattern set.
    sequencer->setSwapLock (&getCallbackLock());

    // Output assignments are reset before the base class reads the settings, which may replace
    // them.
    resetOutputAssignments();
    resetDefaultOutputAssignments();

    selectInstrument (0);
    updatePatternNumber();

    // The settings file, the presets, and every listener hearing its start value.
    BasePluginOldStyle::initialise();

    // A preset value equal to the start value notified nobody: the engine takes them all.
    auto& store = getParameterManager();

    // Pushes every sound parameter that exists into the engine; uids that have no parameter are
    // skipped.
    for (int uid = 0; uid < ParameterId::soundParameterCount; ++uid)
        if (auto* parameter = store.getParameter (uid))
            core->setParameter (static_cast<SoundParameter> (uid), parameter->getNormalisedValue());

    // Read directly rather than through the listener, for the same reason as the loop above.
    accentLevel = store.getNormalisedValue (accentLevelUid);

    // Mode defaults come from setModeDefaults or from the settings read above; each setter or
    // update also publishes the state to the panel.
    setInternalSequencer (internalSequencerDefault);
    internalSync = internalSyncDefault;
    updateInternalSyncState();
    setHostMode (hostModeDefault);
    noteOffMode = noteOffDefault;
    updateNoteOffState();

    // Fixes the output mode for the whole session; with 8 outputs, stereo gives 16 channels and
    // mono gives 8.
    outputModeInForce = getDefaultOutputMode();
    applyDefaultOutputAssignments();
    setPlayConfigDetails (0, getOutputChannelCount(), getSampleRate(), getBlockSize());

    // The drum map and patterns load after the modes, and the pattern display is refreshed once
    // they are in place.
    loadStartUpDrumMap();
    sequencer->loadInitialPatterns();

    updatePatternDisplay();
    afterInitialise();
}

void DrumMachine::registerEvents()
{
    auto& events = getEventNameMap();

    for (int i = 0; i < (int) std::size (eventNames); ++i)
        events.add (toggleInternalSequencerEvent + i, eventNames[i]);

    // Ids pressStepEvent to pressStepEvent + numSteps - 1, named "Press Step 01" onwards; the Ctrl
    // variants below follow the same scheme.
    for (int n = 1; n <= numSteps; ++n)
        events.add (pressStepEvent + n - 1, "Press Step " + twoDigits (n));

    for (int n = 1; n <= numSteps; ++n)
        events.add (pressStepWithCtrlEvent + n - 1, "Press Step " + twoDigits (n) + " With Ctrl");

    // One event per entry of scales, named after its steps-per-beat value.
    for (int i = 0; i < numScales; ++i)
        events.add (selectScale6Event + i, "Select Scale " + juce::String (scales[i]) + " SPB");
}

//==============================================================================
int DrumMachine::getOutputChannelCount() const
{
    // With 6 outputs this gives 12 channels in stereo mode and 6 in mono mode.
    return getNumOutputs() * (isMonoOutputMode() ? 1 : 2);
}

const juce::String DrumMachine::getOutputChannelName (int channelIndex) const
{
    if (channelIndex < 0 || channelIndex >= getOutputChannelCount())
        return {};

    // In mono mode channel 0 is named prefix + "1". In stereo mode channels 2 and 3 are both named
    // prefix + "2", one name per pair.
    return getPluginPrefix() + juce::String (isMonoOutputMode() ? channelIndex + 1 : channelIndex / 2 + 1);
}

bool DrumMachine::isOutputChannelStereoPair (int) const
{
    // The index is ignored: in stereo mode every channel counts as part of a pair.
    return !isMonoOutputMode();
}

bool DrumMachine::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    int inputs = 0, outputs = 0;

    for (auto& set : layouts.inputBuses)
        inputs += set.size();

    for (auto& set : layouts.outputBuses)
        outputs += set.size();

    // Sums channels over all buses. With 8 outputs, layouts with no inputs and 8 or 16 output
    // channels pass, whatever output mode is in force.
    return inputs == 0 && (outputs == getNumOutputs() || outputs == getNumOutputs() * 2);
}

juce::String DrumMachine::getMidiKeyName (int key)
{
    // The host's number is not trusted.
    if (!DrumMap::isKey (key))
        return {};

    // With the internal sequencer off, keys play instruments through the drum map, and unmapped
    // keys show "---".
    if (!internalSequencer.load())
    {
        const auto name = getInstrumentNameForKey (key);
        return name.isEmpty() ? juce::String ("---") : name;
    }

    // With the sequencer on but host mode off, keys have no meaning and get no names.
    if (!hostMode.load())
        return {};

    // In host mode, keys select patterns: firstHostPatternKey names pattern 0, and the next key
    // names pattern 1.
    if (key < firstHostPatternKey || key > lastHostPatternKey || sequencer == nullptr)
        return "---";

    return sequencer->getPatternName (key - firstHostPatternKey);
}

juce::String DrumMachine::getParameterTextById (int uid)
{
    auto& store = getParameterManager();
    const juce::ScopedReadLock sl (store.getLock());
    auto* parameter = store.getParameter (uid);

    if (parameter == nullptr)
        return {};

    // Sound parameters show their normalised value with three decimals, so 0.5 gives "0.500".
    if (ParameterId::isSoundParameter (uid))
        return juce::String (parameter->getNormalisedValue(), 3);

    // Covers every uid from the first mute to the last solo as one range.
    if (uid >= ParameterId::firstMute && uid < ParameterId::firstSolo + ParameterId::soloCount)
        return parameter->getBoolValue() ? "On" : "Off";

    if (uid >= ParameterId::firstRandThreshold && uid < ParameterId::firstRandThreshold + ParameterId::randThresholdCount)
        return percentText (parameter->getNormalisedValue());

    if (uid >= ParameterId::firstOutputNumber && uid < ParameterId::firstOutputNumber + ParameterId::outputNumberCount)
        return parameter->getText();

    // Tempo shows its plain value with one decimal, not the normalised one.
    if (uid == patternTempoUid)
        return juce::String (parameter->getValue(), 1);

    if (uid == patternShuffleUid || uid == patternFlamUid)
        return percentText (parameter->getNormalisedValue());

    // Internal and other uids get empty text.
    return {};
}

//==============================================================================
void DrumMachine::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    if (core != nullptr)
    {
        core->prepareToPlay (newSampleRate, maximumBlockSize);
        core->setSampleRate ((float) newSampleRate);
    }

    sampleRate = newSampleRate;
    // The clocks need the rate to turn steps into sample positions.
    clocks.setSampleRate (newSampleRate);

    // Room for the host's events and the trigger notes, so that blocks never allocate.
    // Events carried past the end of the last block belong to a stream that has ended.
    midiQueue.prepare (TriggerNoteOutput::bytesReserved);
    // Queued events are dropped here, as they belong to an ended stream.
    midiQueue.clear();
    triggerNotes.prepare();
}

void DrumMachine::releaseResources()
{
    if (core != nullptr)
        core->releaseResources();

    // The next transport start must be seen as one, and the trigger notes still sounding
    // downstream end with the next block.
    clocks.release();
    // The flag is read and cleared by the next block's beginBlock, which then releases the trigger
    // notes.
    releaseNotesRequested = true;
    nativeClockRunning = false;
    hostClockRunning = false;

    // No block follows to tell the panel that the sequencer stopped.
    deferredRequests.fetch_or (playStateRequest);
    triggerAsyncUpdate();
}

void DrumMachine::processBlock (juce::AudioBuffer<float>& outputs, juce::MidiBuffer& midi)
{
    // Decaying voices and filters would otherwise crawl through denormals; the engine then
    // finds them flushed and leaves the control register alone.
    const juce::ScopedNoDenormals noDenormals;
    // Whatever the block asks of the panel or the host is deferred to the message thread.
    const AudioCallbackScope scope;

    // Before initialise has created the sequencer, blocks are silent and the MIDI buffer is left
    // untouched.
    if (sequencer == nullptr)
    {
        outputs.clear();
        return;
    }

    // Order matters here. The snapshot comes first so every later step sees the same modes. The
    // start or stop request is served before rendering, and the renderer is set up before
    // renderSamples uses it. The trigger notes are written after all samples, and askPanelToFollow
    // compares the end state with the snapshot.
    auto block = beginBlock();

    if (followHostTransport (block))
        block.releaseNotes = true;

    serveStartStopRequest (block);
    renderer.beginBlock (outputs, getOutputChannelCount(), isMonoOutputMode(), core.get());
    beginMidi (midi, block);
    clocks.followPatterns (*sequencer);
    renderSamples (outputs.getNumSamples(), block);
    triggerNotes.passTo (midi, block.intSeq);
    askPanelToFollow (block);
}

DrumMachine::BlockStart DrumMachine::beginBlock() noexcept
{
    // Marks the native pattern at block start; askPanelToFollow later asks nativePatternChanged
    // about it.
    sequencer->markNativePattern();
    BlockStart block;
    block.intSeq = internalSequencer.load();
    block.host = hostMode.load();
    block.detection = hostPlayDetection.load();
    block.nativeWasRunning = clocks.getNativeClock().isRunning();
    block.hostPatternAtStart = sequencer->getHostPatternIndex();
    // The exchange clears the request, so one request releases the notes exactly once.
    block.releaseNotes = releaseNotesRequested.exchange (false);
    return block;
}

bool DrumMachine::followHostTransport (const BlockStart& block)
{
    auto* playHead = getPlayHead();
    // Without a play head or position, the block follows no transport, and the release flag stays
    // as beginBlock set it.
    const auto position = playHead != nullptr ? playHead->getPosition() : juce::Optional<juce::AudioPlayHead::PositionInfo>();

    if (!position.hasValue())
        return false;

    // The detection setting chooses whether the host clock follows transport changes or the
    // lowest-C note-on. Only a transport stop returns true, which makes processBlock release the
    // trigger notes.
    const auto change = clocks.followHost (*sequencer, *position, block.detection == byTransportChange, block.detection == byLowestCNoteOn);
    return change == PlayerClocks::transportStopped;
}

void DrumMachine::serveStartStopRequest (const BlockStart& block)
{
    // The panel's start or stop, judged against what the clock really does.
    const int request = guiRequest.exchange (noRequest);

    // The request is already taken: when the sequencer is off or the host is playing, it is
    // dropped rather than kept for a later block.
    if ((request == startRequest || request == stopRequest) && block.intSeq && !clocks.isHostPlaying())
        clocks.servePanel (*sequencer, request == startRequest);
}

void DrumMachine::beginMidi (juce::MidiBuffer& midi, const BlockStart& block) noexcept
{
    // The block's events in, the trigger notes out.
    midiQueue.addEvents (midi);
    // Trigger notes are begun after the host's events are queued, and released after beginBlock,
    // so the release note-offs belong to this block.
    triggerNotes.beginBlock (block.intSeq);

    if (block.releaseNotes)
        triggerNotes.releaseAll();
}

void DrumMachine::renderSamples (int numSamples, const BlockStart& block)
{
    juce::MidiMessageMetadata event;

    // At each sample, the first event found renders the pending samples up to here, so the event
    // is heard from this sample on. Taps do the same after the clocks step.
    for (int i = 0; i < numSamples; ++i)
    {
        // Each event, step or tap is heard from its own sample.
        for (bool first = true; midiQueue.getNextEvent (i, event); first = false)
        {
            if (first)
            {
                midiActivity.store (1);
                renderer.renderPending();
            }

            handleMidiBytes (event.data, event.numBytes);
        }

        clocks.processSample (*sequencer, renderer, block.intSeq, block.host);

        if (sequencer->hasTappedValues())
        {
            renderer.renderPending();
            clocks.placeTaps (*sequencer, *this, hostMode.load());
        }

        triggerNotes.advanceSample();
        renderer.takeSample();
    }

    // The rest of the block.
    renderer.renderPending();
    // Moves the queue past this block, so the next block's sample 0 follows on from its end.
    midiQueue.advance (numSamples);
}

void DrumMachine::askPanelToFollow (const BlockStart& block)
{
    // The panel follows on the message thread.
    const bool nativeRunning = clocks.getNativeClock().isRunning();
    int requests = 0;

    // The panel follows the pattern when the native pattern changed, the host pattern index moved,
    // or the native clock has just started.
    if (sequencer->nativePatternChanged() || sequencer->getHostPatternIndex() != block.hostPatternAtStart || (nativeRunning && !block.nativeWasRunning))
        requests |= patternFollowRequest;

    // Any start or stop of the native clock refreshes both the play state and the step lights.
    if (nativeRunning != block.nativeWasRunning)
        requests |= playStateRequest | stepDisplayRequest;

    // Published after the comparison above, so isNativeClockRunning reports the state at the end
    // of the block.
    nativeClockRunning = nativeRunning;
    hostClockRunning = clocks.getHostClock().isRunning();

    if (requests != 0)
    {
        deferredRequests.fetch_or (requests);
        triggerAsyncUpdate();
    }
}

//==============================================================================
void DrumMachine::handleMidiBytes (const juce::uint8* data, int size)
{
    // Only channel messages play a role; system exclusive would need room on the heap.
    if (data == nullptr || size <= 0 || size > 3 || data[0] < 0x80 || data[0] >= 0xf0)
        return;

    // Only 1- to 3-byte messages with status 0x80 to 0xEF reach here.
    handleMidiMessage (juce::MidiMessage (data, size));
}

void DrumMachine::handleMidiMessage (const juce::MidiMessage& message)
{
    // Controller 123 is the standard MIDI All Notes Off message.
    constexpr int allNotesOffController = 123;

    if (sequencer == nullptr)
        return;

    if (message.isController() && message.getControllerNumber() == allNotesOffController)
    {
        clocks.allNotesOff (*sequencer);
        triggerNotes.releaseAll();
    }
    else if (message.isController())
    {
        // Every other controller goes to the base class's MIDI control.
        getMidiControl().handleMidiMessage (message);
    }
    else if (message.isProgramChange() && message.getProgramChangeNumber() < getNumPresets())
    {
        // Applying a preset sets texts and takes the preset lock: the message thread does it.
        pendingProgram = message.getProgramChangeNumber();
        // A later program change before the update overwrites this one, so the last one wins.
        deferredRequests.fetch_or (programChangeRequest);
        triggerAsyncUpdate();
    }
    else if (message.isNoteOnOrOff())
    {
        const int key = message.getNoteNumber();
        const bool noteOn = message.isNoteOn();

        // Velocity 127 gives 1.0 and 64 gives about 0.504; unmapped keys give -1, which is not
        // played.
        if (noteOn && !internalSequencer.load())
            if (const int instrument = drumMap.getInstrument (key); instrument >= 0)
                triggerInstrument (instrument, (float) message.getVelocity() / 127.0f);

        // The clocks see every note on and off, whatever the mode, for host pattern keys and
        // lowest-C detection.
        clocks.playKey (*sequencer, key, noteOn, noteOffMode.load(), hostPlayDetection.load() == byLowestCNoteOn);
    }
}

void DrumMachine::triggerInstrument (int track, float velocity)
{
    // A negative track, such as an unmapped key, plays nothing.
    if (track < 0)
        return;

    // Tracks from accentTrack upwards skip the audible check. The activity index is clamped, so a
    // track above accentTrack lights the accent flag.
    if (track >= accentTrack || routing.getAudibleFlags()[(size_t) track].load (std::memory_order_relaxed))
    {
        if (core != nullptr)
            core->triggerInstrument (track, velocity);

        activityFlags[(size_t) juce::jmin (track, accentTrack)].exchange (1);

        // Only instruments, not the accent track, send trigger-out notes.
        if (track < numInstruments)
            sendTriggerOutNoteOn (track, velocity);
    }
}

void DrumMachine::triggerStep (int track, bool strong, bool accented)
{
    // With normal 0.6, accent increment 0.3, accent level 0.5 and strong increment 0.1, an
    // accented strong step gets 0.6 + 0.15 + 0.1 = 0.85.
    double velocity = getNormalVelocity();
    velocity += accented ? getAccentVelocityIncrement() * (double) accentLevel.load() : 0.0;
    velocity += strong ? getStrongVelocityIncrement() : 0.0;
    triggerInstrument (track, (float) velocity);
}

//==============================================================================
bool DrumMachine::deferToMessageThread (int request)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    // Returns false only on the message thread outside the audio callback. With request 0, nothing
    // is recorded, but the caller still learns which thread it is on.
    if (!isInsideAudioCallback() && messageManager != nullptr && messageManager->isThisTheMessageThread())
        return false;

    deferredRequests.fetch_or (request);
    triggerAsyncUpdate();
    return true;
}

void DrumMachine::handleAsyncUpdate()
{
    BasePluginOldStyle::handleAsyncUpdate();

    // All bits are taken at once; bits set afterwards are served by the next update.
    const int requests = deferredRequests.exchange (0);

    if ((requests & programChangeRequest) != 0)
    {
        // -1 means no program is pending; the exchange makes each program apply once.
        const int program = pendingProgram.exchange (-1);

        // A program chosen by the host's MIDI: its values are not reported back to the host.
        if (program >= 0)
        {
            const HostChangeScope fromHost;
            changePreset (program);
        }
    }

    if ((requests & playStateRequest) != 0)
    {
        publishBool (playStateUid, nativeClockRunning.load());
        publishNativeModeReady();
    }

    if ((requests & patternFollowRequest) != 0)
        followPlayingPattern();

    // A play-state change also refreshes the step lights.
    if ((requests & (stepDisplayRequest | playStateRequest)) != 0)
        updateStepDisplay();

    if ((requests & hostDisplayRequest) != 0)
        refreshHostDisplay();
}

void DrumMachine::followPlayingPattern()
{
    if (sequencer == nullptr)
        return;

    bool changed = false;

    if (hostMode.load())
    {
        // In host mode the pattern follows only while the host clock runs outside randomizer and
        // length modes, and with auto follow or tap mode on. Native mode follows always outside
        // pattern write mode, and under the same edit conditions inside it.
        if (hostClockRunning.load() && !randomizerMode.load() && !lengthMode.load() && (autoFollow.load() || tapMode.load()))
            changed = sequencer->followHostPattern();
    }
    else if (nativeClockRunning.load() && (!patternWriteMode.load() || (!randomizerMode.load() && !lengthMode.load() && (autoFollow.load() || tapMode.load()))))
    {
        changed = sequencer->followNativePattern();
    }

    juce::ignoreUnused (changed);
    updatePatternDisplay();
}

void DrumMachine::refreshHostDisplay()
{
    // Hosts ask for the key names again.
    updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
}

//==============================================================================
bool DrumMachine::isRandomizerFilled() const
{
    return sequencer != nullptr && sequencer->isRandomizerActive();
}

void DrumMachine::handleEvent (int uid)
{
    // Events are ignored until initialise has created the sequencer.
    if (sequencer == nullptr)
        return;

    // The edit commands see each event first; the base class gets only those they do not handle.
    if (!editCommands.handleEvent (uid))
        BasePluginOldStyle::handleEvent (uid);
}

std::atomic<bool> DrumMachine::*DrumMachine::getModeFlag (Mode mode)
{
    // Indexed by Mode, so this order must match the enum; the static_assert checks only the count.
    static constexpr std::atomic<bool> DrumMachine::*flags[] = {
        &DrumMachine::internalSequencer, &DrumMachine::internalSync, &DrumMachine::hostMode, &DrumMachine::noteOffMode,
        &DrumMachine::patternWriteMode, &DrumMachine::autoFollow, &DrumMachine::randomizerMode,
        &DrumMachine::lengthMode, &DrumMachine::tapMode, &DrumMachine::flamMode};
    static_assert (std::size (flags) == (size_t) Mode::flam + 1, "one flag per mode, in order");
    return flags[(size_t) mode];
}

void DrumMachine::changeMode (Mode mode, bool on)
{
    // The modes before the randomizer, in order; the edit modes' flags are set by the commands.
    static constexpr void (DrumMachine::*setters[]) (bool) = {&DrumMachine::setInternalSequencer, &DrumMachine::setInternalSync,
                                                              &DrumMachine::setHostMode, &DrumMachine::setNoteOffMode,
                                                              &DrumMachine::setPatternWriteMode, &DrumMachine::setAutoFollow};
    static_assert (std::size (setters) == (size_t) Mode::randomizer, "one setter per sequencer mode, in order");

    // Modes from the randomizer on have no setter: their flag is set directly, and nothing is
    // published here.
    if ((size_t) mode < std::size (setters))
        (this->*setters[(size_t) mode]) (on);
    else
        setModeFlag (mode, on);
}

void DrumMachine::updateDisplay (Display display)
{
    static constexpr void (DrumMachine::*updates[])() = {
        &DrumMachine::updateRandomizerState, &DrumMachine::updateTapModeState, &DrumMachine::updateLengthModeState,
        &DrumMachine::updateSelectionStates, &DrumMachine::updateStepDisplay, &DrumMachine::updatePatternDisplay,
        &DrumMachine::updateStepLengthStates, &DrumMachine::updateScaleStates};
    static_assert (std::size (updates) == (size_t) Display::flamMode, "one update per display, in order");

    // flamMode is the last Display and has no entry in the table; it publishes its state directly.
    if (display == Display::flamMode)
        publishBool (flamModeStateUid, isFlamModeActive());
    else
        (this->*updates[(size_t) display])();
}

void DrumMachine::publishClipboard (bool tracksFilled, bool patternFilled)
{
    publishBool (clipboardTracksStateUid, tracksFilled);
    publishBool (clipboardPatternStateUid, patternFilled);
}

void DrumMachine::publishSelectedInstrument (int track)
{
    publish (instrumentSelectionUid, (float) track);
    // Accent-first numbering puts the accent track at 0 and shifts instruments up by one: track 0
    // gives 1, accentTrack gives 0.
    publish (instrumentSelectionAccentFirstUid, (float) (track < accentTrack ? track + 1 : 0));
}

//==============================================================================
void DrumMachine::parameterChanged (Parameter* parameter)
{
    if (parameter == nullptr)
        return;

    const int uid = parameter->getUid();
    const float normalised = parameter->getNormalisedValue();

    // The engine is given every parameter, internal ones included, before any filtering.
    if (core != nullptr)
        core->setParameter (uid, normalised);

    // Internal parameters return here, so the base class never gets them. Changes caused by the
    // publisher, or arriving off the message thread, are not taken back.
    if (uid >= internalSequencerStateUid && uid <= lastInternalParameterUid)
    {
        // The panel's own changes; the drum machine's publishing is only shown.
        if (!publisher.isPublishing() && sequencer != nullptr && !deferToMessageThread (0))
            takePanelParameter (uid, *parameter);

        return;
    }

    if (uid == accentLevelUid)
    {
        accentLevel = normalised;
    }
    else if (uid >= ParameterId::firstRandThreshold && uid < ParameterId::firstRandThreshold + ParameterId::randThresholdCount)
    {
        if (sequencer != nullptr)
            sequencer->setRandomThreshold (uid - firstRandThresholdUid, normalised);

        updateStepDisplay();
    }
    else
    {
        // Every other parameter, mutes, solos and output numbers among them, goes to the routing.
        routing.takeParameter (uid, *parameter);
    }

    BasePluginOldStyle::parameterChanged (parameter);
}

void DrumMachine::takePanelParameter (int uid, Parameter& parameter)
{
    if (uid == instrumentSelectionUid || uid == instrumentSelectionAccentFirstUid)
    {
        int track = parameter.getIntValue();

        // Reverses the accent-first numbering: 0 gives accentTrack, 3 gives track 2.
        if (uid == instrumentSelectionAccentFirstUid)
            track = track == 0 ? accentTrack : track - 1;

        // During a filled randomizer, choosing a selected track changes the randomized track
        // instead of the selection.
        if (isRandomizerActive() && isRandomizerFilled() && isTrackSelected (track))
        {
            editCommands.setSelectedRandomTrack (track);
            updateRandomizerState();
        }
        else
        {
            selectInstrument (track);
        }
    }
    else if (uid == patternNameUid && isEditing())
    {
        sequencer->setEditedPatternName (parameter.getText());
        updatePatternNameState();
        refreshHostDisplay();
    }
    else if (uid == patternTempoUid && isEditing() && internalSync.load())
    {
        // Tempo edits are taken only under internal sync; otherwise the pattern keeps its tempo.
        sequencer->setEditedPatternTempo (parameter.getValue());
        updateTempoState();
    }
    else if (uid == patternShuffleUid && isEditing())
    {
        sequencer->setEditedPatternShuffle (parameter.getValue());
        // Publishes the value the sequencer kept, which may differ from the one set.
        publish (patternShuffleUid, (float) sequencer->getEditedPatternShuffle());
    }
    else if (uid == patternFlamUid && isEditing())
    {
        sequencer->setEditedPatternFlam (parameter.getValue());
        publish (patternFlamUid, (float) sequencer->getEditedPatternFlam());
    }
}

//==============================================================================
void DrumMachine::setInternalSequencer (bool on)
{
    // Notes are released only on a real change, but the state is published either way.
    if (on != internalSequencer.load())
    {
        internalSequencer = on;

        // The audio thread ends the trigger notes still sounding with its next block.
        releaseNotesRequested = true;
    }

    updateInternalSequencerState();
}

void DrumMachine::setHostMode (bool on)
{
    if (on != hostMode.load())
    {
        hostMode = on;

        // A copied pattern is cleared when host mode changes.
        if (isClipboardPatternFilled())
            clearClipboard();
    }

    updateHostModeState();
}

int DrumMachine::getPlayingStep() const
{
    // No step is lit without the sequencer, with the internal sequencer off, or in length mode.
    if (sequencer == nullptr || !internalSequencer.load() || isLengthModeActive())
        return -1;

    if (hostMode.load())
        return hostClockRunning.load() && sequencer->getHostPatternIndex() == sequencer->getEditedPatternIndex()
                   ? sequencer->getHostStep()
                   : -1;

    // Native mode lights the step while the clock runs, and in pattern write mode only when the
    // playing pattern is the edited one.
    if (nativeClockRunning.load() && (!patternWriteMode.load() || sequencer->getNativePatternIndex() == sequencer->getEditedPatternIndex()))
        return sequencer->getNativeStep();

    return -1;
}

void DrumMachine::updateStepDisplay()
{
    // Off the message thread, this only records the request; handleAsyncUpdate calls back here
    // later.
    if (deferToMessageThread (stepDisplayRequest))
        return;

    publishStepStates();
    displayHookA();
    displayHookB();
    updateStepBlinkingStates();
}

//==============================================================================
void DrumMachine::loadPluginStateXml (const juce::XmlElement& element)
{
    BasePluginOldStyle::loadPluginStateXml (element);

    // The base class always reads first; the documents read only an element that is this plug-in's
    // state.
    if (!isPluginStateXml (element))
        return;

    documents.readPluginState (element);
    refreshHostDisplay();
    updatePatternDisplay();
}

std::unique_ptr<juce::XmlElement> DrumMachine::createPluginStateXml()
{
    auto state = BasePluginOldStyle::createPluginStateXml();

    if (state != nullptr)
        documents.addToPluginState (*state);

    return state;
}

void DrumMachine::loadUserSettingsXml (const juce::XmlElement& element)
{
    BasePluginOldStyle::loadUserSettingsXml (element);

    if (isUserSettingsXml (element))
        documents.readUserSettings (element);
}

std::unique_ptr<juce::XmlElement> DrumMachine::createUserSettingsXml()
{
    auto settings = BasePluginOldStyle::createUserSettingsXml();

    if (settings != nullptr)
        documents.addToUserSettings (*settings);

    return settings;
}

void DrumMachine::loadResourcesSettingsXml (const juce::XmlElement& element)
{
    BasePluginOldStyle::loadResourcesSettingsXml (element);
    // Unlike the other loaders, this passes the element to the documents without a type check.
    documents.readResourcesSettings (element);
}

std::unique_ptr<juce::XmlElement> DrumMachine::createResourcesSettingsXml()
{
    auto resources = BasePluginOldStyle::createResourcesSettingsXml();

    if (resources != nullptr)
        documents.addToResourcesSettings (*resources);

    return resources;
}

bool DrumMachine::loadPatternBankFile (const juce::File& file)
{
    // False when there is no sequencer or the file fails to load; then the display is not
    // refreshed.
    if (sequencer == nullptr || !sequencer->loadPatternBankFile (file))
        return false;

    updatePatternDisplay();
    return true;
}
