/*
 * Turns three signals into one onGone call: the toolkit reporting that the place changed or lost
 * its peer, the place no longer showing, and the native watch seeing the window hidden. The native
 * watch exists only if the place had a peer at construction; with lookWhile, a 500 ms timer polls
 * it and drops that connection once it answers false.
 */
#include "gui/controls/PlaceWatch.h"

namespace
{
constexpr int lookWhileMs = 500; // only lets go of a connection that nothing needs any more
} // namespace

PlaceWatch::PlaceWatch (juce::Component& place, Callback onGoneToUse, Callback onMovedToUse, std::function<bool()> lookWhileToUse)
    : juce::ComponentMovementWatcher (&place)
    , onGone (std::move (onGoneToUse))
    , onMoved (std::move (onMovedToUse))
    , lookWhile (std::move (lookWhileToUse))
{
    if (auto* peer = place.getPeer())
    {
        peerId = peer->getUniqueID();
        nativeWatch = std::make_unique<NativeWindows::Watch> (peer->getNativeHandle(), [this]
                                                              { tellGone(); });

        if (lookWhile)
            startTimer (lookWhileMs);
    }
}

PlaceWatch::~PlaceWatch() = default;

void PlaceWatch::hearFocusOf (void* nativeWindow, std::function<void (bool)> onFocus)
{
    if (nativeWatch != nullptr)
        nativeWatch->hearFocus (nativeWindow, std::move (onFocus));
}

void PlaceWatch::catchUp()
{
    if (nativeWatch != nullptr)
        nativeWatch->catchUp();
}

void PlaceWatch::componentMovedOrResized (bool, bool)
{
    if (onMoved)
        onMoved();
}

void PlaceWatch::componentPeerChanged()
{
    auto* place = getComponent();
    auto* peer = place != nullptr ? place->getPeer() : nullptr;

    // With no peer at the start, peerId stays 0, so gaining a peer later is not taken as gone;
    // losing one is.
    if (peer == nullptr || (peerId != 0 && peer->getUniqueID() != peerId))
        tellGone();
}

void PlaceWatch::componentVisibilityChanged()
{
    if (auto* place = getComponent(); place == nullptr || !place->isShowing())
        tellGone();
}

void PlaceWatch::timerCallback()
{
    if (!lookWhile())
    {
        stopTimer();
        nativeWatch.reset();
    }
}

void PlaceWatch::tellGone()
{
    // told is never cleared, so later reports from any source are dropped.
    if (told)
        return;

    told = true;

    // From the message loop: the toolkit is still inside its own calls here.
    juce::MessageManager::callAsync ([token = std::weak_ptr<int> (alive), call = onGone]
                                     {
        // alive dies with the watch, so a call queued before deletion finds the token expired and
        // does nothing.
        if (!token.expired() && call)
            call(); });
}
