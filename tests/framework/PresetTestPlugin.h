/*
 * A test plugin on BasePluginOldStyle with a fixed product name, prefix and host parameter count,
 * and audio methods that do nothing, so preset tests can run without audio. The constructor points
 * the base at a settings file before anything else happens. start() then runs the base's set-up,
 * and value and setValue read and write normalised parameter values by uid.
 */
#pragma once

#include "framework/BasePluginOldStyle.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The preset layer with the product's name and prefix, and a settings file
    of the test's choosing (missing unless a test writes it). */
class PresetTestPlugin : public BasePluginOldStyle
{
public:
    explicit PresetTestPlugin (const juce::File& settingsFile = {}, bool withChangingSetting = true)
        : BasePluginOldStyle (24, 23)
        , changingSetting (withChangingSetting)
    {
        /* With no file given, a fresh child of the temp directory that does not yet exist is used,
           so no real user settings are read. */
        setUserSettingsFile (settingsFile != juce::File() ? settingsFile
                                                          : juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                                .getNonexistentChildFile ("PresetTestNoSettings", ".ini"));
    }

    void start()
    {
        preInitialise();
        initialise();
    }

    juce::String getPluginName() const override { return "Pulsaret"; }
    juce::String getPluginPrefix() const override { return "PX"; }
    int getNumHostParameters() const override { return 47; }
    /* Set by the constructor's second argument, which defaults to true. */
    bool hasPresetChangingSetting() const override { return changingSetting; }

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }

    float value (int uid) { return getParameterManager().getNormalisedValue (uid); }
    void setValue (int uid, float v) { getParameterManager().setNormalisedValue (uid, v); }

private:
    const bool changingSetting;
};
