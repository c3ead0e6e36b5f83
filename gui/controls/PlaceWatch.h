#pragma once

#include "gui/controls/NativeWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** Hears the host close or hide the window that a component (the place) shows in: the place
    leaves that window or stops showing, or the window system hides the window. Many hosts never
    close an editor: they unmap its window, or one of its ancestors, and map the same window again
    later; the toolkit hears nothing of that, so the window system's own events are heard
    (NativeWindows::Watch), a hide shown again at once included. What was opened over the editor
    must go then, as when the host closes it.

    Tells once, from the message loop: the watch may be deleted in the call. Message thread
    only. */
class PlaceWatch : private juce::ComponentMovementWatcher, private juce::Timer
{
public:
    using Callback = std::function<void()>;

    /** onGone: the window went or hid. onMoved: the place moved or resized within it.
        lookWhile: asked now and then (the window system is not); once it says false the window
        system is heard no more and its connection goes. Without it, it is heard while the watch
        lives. */
    PlaceWatch (juce::Component& place, Callback onGone, Callback onMoved = {}, std::function<bool()> lookWhile = {});
    ~PlaceWatch() override;

    /** Hears the window system's focus come into a window of ours and leave it, on the watch's
        connection (NativeWindows::Watch::hearFocus). */
    void hearFocusOf (void* nativeWindow, std::function<void (bool within)> onFocus);

    /** Hears at once what the window system did up to now. */
    void catchUp();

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
    bool told = false;
    std::shared_ptr<int> alive = std::make_shared<int> (0); // calls on their way see it expired
    std::unique_ptr<NativeWindows::Watch> nativeWatch;

    JUCE_DECLARE_NON_COPYABLE (PlaceWatch)
};
