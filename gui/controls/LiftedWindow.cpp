#include "gui/controls/LiftedWindow.h"

#include "gui/controls/PlaceWatch.h"
#include "gui/controls/PseudoModalComponent.h"

namespace
{
constexpr int tickMs = 20;
constexpr int ticksPerAsk = 10;    // asks for the focus again every 200 ms,
constexpr int asksOfFocus = 5;     // for about a second: a musician who went elsewhere meanwhile stays there
constexpr int ticksPerFollow = 10; // nothing tells an embedded window that the host's window moved
} // namespace

//==============================================================================
LiftedWindow::LiftedWindow (juce::Component& windowToUse, Client& clientToUse)
    : window (windowToUse)
    , client (clientToUse)
{
}

LiftedWindow::~LiftedWindow()
{
    lower();
}

void LiftedWindow::noteFocus()
{
    focusBefore = NativeWindows::saveFocus();
    focusNoted = true;
}

juce::Rectangle<int> LiftedWindow::getScreenArea (juce::Component& c, juce::Rectangle<int> areaInPlace)
{
    if (auto* peer = c.getPeer())
        if (auto origin = NativeWindows::getScreenPosition (peer->getNativeHandle()))
            return peer->getComponent().getLocalArea (&c, areaInPlace) + juce::Desktop::getInstance().getDisplays().physicalToLogical (*origin);

    return c.localAreaToGlobal (areaInPlace);
}

void LiftedWindow::lift (juce::Component& placeToUse, std::optional<juce::Rectangle<int>> areaInPlace)
{
    if (!focusNoted)
        noteFocus();

    focusNoted = false;
    place = &placeToUse;
    area = areaInPlace;
    lifted = true;
    hadFocus = false;
    ticks = 0;
    asks = 0;

    auto& lookAndFeel = placeToUse.getLookAndFeel();

    // Hidden until the window manager has been told whose dialog it is: it reads that once, when
    // the window is first mapped.
    if (!window.isOnDesktop())
    {
        zOrder = placeToUse.getIndexOfChildComponent (&window);
        window.setVisible (false);
        window.addToDesktop (juce::ComponentPeer::windowHasDropShadow); // a normal window, not a combo list
    }

    // Out of the editor's tree it would fall back to the toolkit's stock look: it keeps the panel's.
    if (&window.getLookAndFeel() != &lookAndFeel)
    {
        window.setLookAndFeel (&lookAndFeel);
        lookAndFeelLent = true;
    }

    placeWindow = nullptr;
    hostWindow = 0;

    if (auto* peer = placeToUse.getPeer())
    {
        placeWindow = peer->getNativeHandle();
        hostWindow = NativeWindows::setDialogOf (window.getWindowHandle(), placeWindow);
    }

    // The host closing or hiding the place's window ends the lift as a close of the editor does.
    // The window's focus is heard before it shows: the window manager may give it at once.
    placeWatch = std::make_unique<PlaceWatch> (
        placeToUse, [this]
        { tellSoon (true); },
        [this]
        { followPlace(); });
    placeWatch->hearFocusOf (window.getWindowHandle(), [this] (bool within)
                             { focusHeard (within); });

    const auto over = getScreenArea (placeToUse, area.value_or (placeToUse.getLocalBounds()));
    window.setBounds (area.has_value() ? over : window.getBounds().withCentre (over.getCentre()));
    window.setVisible (true);

    juce::Desktop::getInstance().addGlobalMouseListener (this);

    if (auto* top = placeToUse.getTopLevelComponent(); top != &window && keySource == nullptr)
    {
        keySource = top;
        top->addKeyListener (this);
    }

    askForFocus();
    startTimer (tickMs);
}

void LiftedWindow::lower()
{
    stopTimer();
    placeWatch.reset();
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    alive = std::make_shared<int> (0);

    if (auto* top = keySource.getComponent())
        top->removeKeyListener (this);

    keySource = nullptr;

    if (!lifted)
        return;

    lifted = false;

    // Given back before the window goes: destroying the focused window would leave the window
    // manager to pick a window for it, which it may do after the next lifted window took it.
    if (window.isOnDesktop())
    {
        // On the way to lifting, the toolkit may have put the focus on the panel's window.
        const bool focusParkedOnPlace = placeWindow != nullptr && focusBefore.getWindow() != (juce::uint64) (juce::pointer_sized_uint) placeWindow
                                        && NativeWindows::isFocusWithin (placeWindow);

        if (hasNativeFocus() || focusParkedOnPlace)
            NativeWindows::restoreFocus (focusBefore);

        window.removeFromDesktop();
    }

    if (lookAndFeelLent)
    {
        lookAndFeelLent = false;
        window.setLookAndFeel (nullptr);
    }
}

void LiftedWindow::putBack (bool visible)
{
    if (!window.isOnDesktop())
    {
        lower();
        return;
    }

    if (window.hasKeyboardFocus (true))
        window.giveAwayKeyboardFocus();

    // Taken off the desktop even when the place is gone: no window stays behind.
    lower();

    if (auto* parent = place.getComponent(); parent != nullptr && area.has_value())
    {
        if (visible)
            parent->addAndMakeVisible (window, putBackIndex (*parent));
        else
            parent->addChildComponent (window, putBackIndex (*parent));

        window.setBounds (*area);
    }
}

int LiftedWindow::putBackIndex (juce::Component& parent) const
{
    // Where it lay among its siblings, but behind any window shown over them meanwhile: the
    // covering component of a pseudo-modal window takes every click meant for the panel.
    const int limit = zOrder < 0 ? parent.getNumChildComponents() : juce::jmin (zOrder, parent.getNumChildComponents());

    for (int i = 0; i < limit; ++i)
        if (auto* c = parent.getChildComponent (i); c->isVisible() && dynamic_cast<PseudoModalComponent::CoveringWindow*> (c) != nullptr)
            return i;

    return zOrder;
}

juce::Component& LiftedWindow::keyTarget() const noexcept
{
    return focusTarget != nullptr ? *focusTarget : window;
}

bool LiftedWindow::hasNativeFocus() const
{
    return window.isOnDesktop() && NativeWindows::isFocusWithin (window.getWindowHandle());
}

bool LiftedWindow::isHostHandingFocusOn() const
{
    return hostWindow != 0 && NativeWindows::isFocusWithin ((void*) (juce::pointer_sized_uint) hostWindow)
           && window.getScreenBounds().contains (juce::Desktop::getMousePosition());
}

bool LiftedWindow::keepsThroughFocusLoss()
{
    if (!lifted || !window.isOnDesktop() || hasNativeFocus() || !isHostHandingFocusOn())
        return false;

    hadFocus = false;
    asks = 0;
    return true;
}

void LiftedWindow::askForFocus()
{
    // The window system gives no focus to a window before the window manager has mapped it: the
    // asks count from then on.
    if (hadFocus || asks >= asksOfFocus || (asks > 0 && ticks - lastAsk < ticksPerAsk) || !window.isShowing() || !NativeWindows::isViewable (window.getWindowHandle()))
        return;

    // Whatever the focus did up to now first: a focus had and taken again meanwhile is asked no more.
    if (placeWatch != nullptr)
        placeWatch->catchUp();

    if (!lifted || hadFocus || asks >= asksOfFocus)
        return;

    ++asks;
    lastAsk = ticks;

    if (!hasNativeFocus())
        window.toFront (true);

    // The toolkit may still count the target as focused from before the window lost the
    // window system's focus: the window asks for that focus itself.
    if (auto* peer = window.getPeer())
        peer->grabFocus();

    keyTarget().grabKeyboardFocus();
}

void LiftedWindow::focusHeard (bool within)
{
    if (!lifted)
        return;

    if (within)
    {
        // Given by the window manager rather than asked for: the keys go to the target too, while
        // the window still has the focus (asking for the keys asks for that focus again).
        if (!hadFocus && hasNativeFocus())
            keyTarget().grabKeyboardFocus();

        hadFocus = true;
        return;
    }

    if (!hadFocus)
        return;

    // The toolkit misses the loss when the focus leaves before it has read that the window got it;
    // and the host may hand the focus on without a word.
    hadFocus = false;

    if (isHostHandingFocusOn())
    {
        asks = 0;
    }
    else
    {
        asks = asksOfFocus; // gone for good: asked for no more
        tellSoon (false);
    }
}

void LiftedWindow::followPlace()
{
    if (lifted && area.has_value() && place != nullptr && place->isShowing() && window.isOnDesktop())
        if (const auto bounds = getScreenArea (*place, *area); bounds != window.getBounds())
            window.setBounds (bounds);
}

void LiftedWindow::timerCallback()
{
    ++ticks;

    if (ticks % ticksPerFollow == 0)
        followPlace();

    askForFocus();
}

void LiftedWindow::mouseDown (const juce::MouseEvent& e)
{
    // A click elsewhere in our own windows need not move the window system's focus.
    if (e.eventComponent != &window && !window.isParentOf (e.eventComponent))
        tellSoon (false);
}

bool LiftedWindow::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // Only keys that no control of the editor wanted reach here.
    if (!lifted || origin == nullptr || origin == &window || window.isParentOf (origin))
        return false;

    return keyTarget().keyPressed (key);
}

void LiftedWindow::tellSoon (bool placeGone)
{
    juce::MessageManager::callAsync ([this, placeGone, token = std::weak_ptr<int> (alive)]
                                     {
        // Nothing of this object is touched after the call: the client may delete it.
        if (token.expired() || !lifted)
            return;

        if (placeGone)
            client.liftedPlaceGone();
        else
            client.liftedFocusGone(); });
}
