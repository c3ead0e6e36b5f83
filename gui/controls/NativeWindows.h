#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>
#include <optional>

/** What the window system itself knows, below the toolkit's notion of it: the keyboard
    focus and where a window is on the screen. A window lifted out of a host's window for
    a while takes the focus from the host; when it goes, the focus must go back where it
    was instead of falling to the root window. And the toolkit learns where an embedded
    window is only when that window itself moves, not when the host's window does.

    X11 only (elsewhere, or before the toolkit has a display, every call does nothing); asked on
    the toolkit's own connection. Message thread only, but for isOwnConnection. */
class NativeWindows
{
public:
    class Watch;

    /** What had the focus: a window id, or X11's "none" (0) and "pointer root" (1),
        followed by its ancestors below the root, nearest first. */
    struct SavedFocus
    {
        static constexpr int maxWindows = 16;

        juce::uint64 windows[maxWindows] = {};
        int numWindows = 0;
        bool valid = false;

        juce::uint64 getWindow() const noexcept { return numWindows > 0 ? windows[0] : 0; }
    };

    /** The focus as it is now; not valid when it cannot be read. */
    static SavedFocus saveFocus();

    /** True when the focus is on the window or on one of its descendants. */
    static bool isFocusWithin (void* nativeWindow);

    /** True when the window and every window it lies in are mapped; false when it is gone. */
    static bool isViewable (void* nativeWindow);

    /** Puts the focus back as saved; when that window has gone or is hidden (the host closed
        the plug-in's window meanwhile), on its nearest ancestor still viewable. */
    static bool restoreFocus (const SavedFocus& saved);

    /** Declares a top-level window of ours a dialog of the host's window around the embedded
        window, so that the window manager keeps it above that window and focuses it as the
        host's own dialogs. Call it before the window is first shown. Returns the host's
        window, or 0 when there is none. */
    static juce::uint64 setDialogOf (void* topLevelWindow, void* embeddedWindow);

    /** Finds the top-level window of that title that a program started by this process shows
        (the desktop's file chooser), makes it a dialog of the host's window around the embedded
        window, and asks the window manager to activate it: such a program cannot be told whose
        dialog it is, and some window managers put it behind the host's window. True once done. */
    static bool adoptDialog (const juce::String& title, void* embeddedWindow);

    /** The window's origin on the screen in physical pixels, when it can be read and the
        window is viewable. */
    static std::optional<juce::Point<int>> getScreenPosition (void* nativeWindow);

    /** True for the toolkit's display connection and for those of our watches: an X error on one of
        them is the plug-in's own (a window that went meanwhile), never the host's. Any thread. */
    static bool isOwnConnection (void* display);
};

//==============================================================================
/** Hears the window system's own events, on a display connection of its own that the toolkit's
    message loop serves: a window, once viewable, hidden (it or a window it lies in unmapped or
    destroyed), and the keyboard focus coming into another window or leaving it. Each is heard in
    the order it happened, however late the message thread gets to it: a window hidden and shown
    again meanwhile was hidden, and a focus had and taken again was had. Polling sees neither, nor
    does the toolkit, which asks where the focus is when it reads the event.

    A window not yet viewable when the watch begins is not one that hid. The connection lives as
    long as the watch. X11 only; elsewhere it hears nothing. Message thread only. */
class NativeWindows::Watch
{
public:
    /** onHidden: the window hid; told from the message loop or catchUp, and may be told again. */
    Watch (void* nativeWindow, std::function<void()> onHidden);
    ~Watch();

    /** Hears from now on whether the focus is in that window (or in one inside it) and tells each
        change, and the focus being there already now. Only one window at a time. */
    void hearFocus (void* focusWindow, std::function<void (bool within)> onFocus);

    /** Hears now whatever the window system did up to now: one round trip to the server. */
    void catchUp();

private:
    struct Hearing; // the connection and what it heard, shared with the message loop's call
    std::shared_ptr<Hearing> hearing;

    JUCE_DECLARE_NON_COPYABLE (Watch)
};
