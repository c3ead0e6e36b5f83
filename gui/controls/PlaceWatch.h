#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** Hears the host close or hide the window that a component (the place) shows in: the place
    leaves that window or stops showing, or the window system stops showing the window. Many
    hosts never close an editor: they unmap its window, or one of its ancestors, and map the
    same window again later; the toolkit hears nothing of that, so the window system is asked
    now and then. What was opened over the editor must go then, as when the host closes it.

    Tells once, from the message loop: the watch may be deleted in the call. Message thread
    only. */
class PlaceWatch : private juce::ComponentMovementWatcher, private juce::Timer
{
public:
    using Callback = std::function<void()>;

    /** onGone: the window went or hid. onMoved: the place moved or resized within it.
        lookWhile: asked before each look at the window system, which stop once it says
        false; without it they go on while the watch lives. */
    PlaceWatch (juce::Component& place, Callback onGone, Callback onMoved = {}, std::function<bool()> lookWhile = {});
    ~PlaceWatch() override;

private:
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    void componentMovedOrResized (bool wasMoved, bool wasResized) override;
    void componentPeerChanged() override;
    void componentVisibilityChanged() override;
    void timerCallback() override;
    void tellGone();

    Callback onGone, onMoved;
    std::function<bool()> lookWhile;
    juce::uint32 peerId = 0; // the window the place was in when the watch began; 0: none
    void* nativeWindow = nullptr;
    bool seenViewable = false; // a window not mapped yet is not one that hid
    bool told = false;
    std::shared_ptr<int> alive = std::make_shared<int> (0); // calls on their way see it expired

    JUCE_DECLARE_NON_COPYABLE (PlaceWatch)
};
