/*
 * Holds a tree of menu items and shows it over the editor, one Window per open level, inside a
 * covering PopupMenuComponent. Each menu owns its items, and an item may own a copied sub-menu;
 * after a structural change, renumber and updateDerivedFlags bring the owner pointers, levels and
 * containsTicked/containsEnabled flags back in step. A Window turns hover and clicks into a
 * pending menu and position on its host. The host's timer, or a direct call, passes these to
 * openMenu, which closes deeper and sibling windows before adding one. Choosing a leaf hides the
 * component, then tells listeners.
 */
#include "gui/controls/PopupMenuEx.h"
#include "gui/EmbeddedFonts.h"
#include "gui/controls/PlaceWatch.h"
#include "gui/controls/ToolkitDrawing.h"
#include "gui/controls/ToolkitLookAndFeelMethods.h"

PopupMenuEx::PopupMenuEx()
    : component (std::make_unique<PopupMenuComponent> (*this))
{
}

// component stays null, so on a copy changed and itemChosen touch no windows; renumber fills the
// owner pointers that copyItemsFrom leaves null.
PopupMenuEx::PopupMenuEx (const PopupMenuEx& other)
    : name (other.name)
{
    copyItemsFrom (other);
    renumber (0);
    updateDerivedFlags();
}

PopupMenuEx& PopupMenuEx::operator= (const PopupMenuEx& other)
{
    if (this == &other)
        return *this;

    // Open windows point at the items about to go: close them first.
    if (component != nullptr)
        component->hide();

    name = other.name;
    copyItemsFrom (other);
    renumber (0);
    updateDerivedFlags();
    changed();
    return *this;
}

PopupMenuEx::~PopupMenuEx()
{
    // Windows point into the items: the component (and its windows) goes first.
    component.reset();
}

void PopupMenuEx::copyItemsFrom (const PopupMenuEx& other)
{
    items.clear();

    for (const auto& source : other.items)
    {
        auto item = std::make_unique<Item>();
        item->id = source->id;
        item->text = source->text;
        item->ticked = source->ticked;
        item->enabled = source->enabled;

        // Goes through the copy constructor, so sub-menus are copied to any depth.
        if (source->subMenu != nullptr)
            item->subMenu = std::make_unique<PopupMenuEx> (*source->subMenu);

        items.push_back (std::move (item));
    }
}

// Levels count depth from newLevel: a sub-menu of a level-0 menu gets 1 and its own sub-menu 2.
// openMenu compares these levels to decide which windows to close.
void PopupMenuEx::renumber (int newLevel)
{
    level = newLevel;

    for (auto& item : items)
    {
        // Window::pointAt follows owner to aim at a leaf's own menu.
        item->owner = this;

        if (item->subMenu != nullptr)
            item->subMenu->renumber (newLevel + 1);
    }
}

// Works bottom-up: each sub-menu is updated before its items are read. A leaf child gives its own
// ticked/enabled, and a sub-menu child gives its derived flags. So a ticked leaf two levels down
// marks both items on its path. Leaf items keep both flags false.
void PopupMenuEx::updateDerivedFlags()
{
    for (auto& item : items)
    {
        // Cleared first so that unticking or disabling the last leaf clears the flag.
        item->containsTicked = false;
        item->containsEnabled = false;

        if (auto* sub = item->subMenu.get())
        {
            sub->updateDerivedFlags();

            for (auto& child : sub->items)
            {
                const bool isLeaf = child->subMenu == nullptr;
                item->containsTicked = item->containsTicked || (isLeaf ? child->ticked : child->containsTicked);
                item->containsEnabled = item->containsEnabled || (isLeaf ? child->enabled : child->containsEnabled);
            }
        }
    }
}

void PopupMenuEx::changed()
{
    if (component != nullptr)
        component->repaint();
}

void PopupMenuEx::addItem (int id, const juce::String& text)
{
    auto item = std::make_unique<Item>();
    item->owner = this;
    item->id = id;
    item->text = text;
    items.push_back (std::move (item));
}

void PopupMenuEx::addSubMenu (int id, const juce::String& text, const PopupMenuEx& subMenu)
{
    auto item = std::make_unique<Item>();
    item->owner = this;
    item->id = id;
    item->text = text;
    item->subMenu = std::make_unique<PopupMenuEx> (subMenu);
    items.push_back (std::move (item));
    // The copy was numbered from 0 by its constructor; renumbering from this menu's level puts it
    // one deeper and sets its items' owner.
    renumber (level);
    updateDerivedFlags();
}

// Walks the whole tree. Items that hold a sub-menu are never ticked themselves. Every leaf with
// the id is set, and with untickOthers every other leaf at any depth is cleared, so one choice can
// span sub-menus.
void PopupMenuEx::setItemTicked (int id, bool ticked, bool untickOthers)
{
    for (auto& item : items)
    {
        if (item->subMenu != nullptr)
            item->subMenu->setItemTicked (id, ticked, untickOthers);
        else if (item->id == id)
            item->ticked = ticked;
        else if (untickOthers)
            item->ticked = false;
    }

    updateDerivedFlags();
    changed();
}

void PopupMenuEx::setItemEnabled (int id, bool enabled)
{
    // Only the first matching leaf, depth first, changes; an item holding a sub-menu is never
    // matched by its id.
    if (auto* item = findItem (id))
        item->enabled = enabled;

    updateDerivedFlags();
    changed();
}

PopupMenuEx::Item* PopupMenuEx::findItem (int id) const
{
    for (auto& item : items)
    {
        // A sub-menu item is searched into, not compared.
        if (item->subMenu != nullptr)
        {
            if (auto* found = item->subMenu->findItem (id))
                return found;
        }
        else if (item->id == id)
        {
            return item.get();
        }
    }

    return nullptr;
}

juce::String PopupMenuEx::getItemText (int id) const
{
    if (auto* item = findItem (id))
        return item->text;

    return {};
}

PopupMenuEx::Item* PopupMenuEx::getItem (int index) const noexcept
{
    // Also returns nullptr for getRowAt's -1.
    return juce::isPositiveAndBelow (index, (int) items.size()) ? items[(size_t) index].get() : nullptr;
}

void PopupMenuEx::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void PopupMenuEx::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void PopupMenuEx::itemChosen (int id, bool ticked)
{
    // Listeners run with the menu already hidden.
    if (component != nullptr)
        component->hide();

    // Runs from the last listener down, and clamps i to the current size after each call. With 3
    // listeners, if index 2 removes itself the size becomes 2, i stays 2, and the loop goes on at
    // 1.
    for (int i = listeners.size(); --i >= 0;)
    {
        listeners.getUnchecked (i)->popupMenuItemSelected (this, id, ticked);
        i = juce::jmin (i, listeners.size());
    }
}

//==============================================================================
PopupMenuEx::Window::Window (PopupMenuComponent& h, PopupMenuEx& m)
    : host (h)
    , menu (m)
{
    setLookAndFeel (&host.getLookAndFeel());
    // Picks the font and sets the size, so openMenu can place the window by its width and height.
    lookAndFeelChanged();
}

void PopupMenuEx::Window::lookAndFeelChanged()
{
    // Any other look and feel leaves the 14-point default font.
    if (auto* laf = dynamic_cast<ToolkitLookAndFeelMethods*> (&getLookAndFeel()))
        font = laf->getDefaultFont();

    updateSize();
}

void PopupMenuEx::Window::updateSize()
{
    float widest = 0.0f;

    for (int i = 0; i < menu.getNumItems(); ++i)
        widest = juce::jmax (widest, font.getStringWidthFloat (menu.getItem (i)->text));

    // Width is 12 + widest text, rounded. With 3 items the height is 56: rows start at y 3 and end
    // at 51, leaving 5 below.
    setSize (12 + juce::roundToInt (widest), rowHeight * menu.getNumItems() + 8);
}

int PopupMenuEx::Window::getRowAt (int y) const
{
    // Rows are hit 3 pixels below where they are drawn, and the division
    // rounds toward zero: both are the menu's long-standing feel.
    const int index = (y - 6) / rowHeight;
    // For example, y 0 to 21 give row 0 (-6 / 16 truncates to 0), and y 22 gives row 1.
    return juce::isPositiveAndBelow (index, menu.getNumItems()) ? index : -1;
}

void PopupMenuEx::Window::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xffe3e3e3));
    ToolkitDrawing::fillRoundedRectangle (g, bounds, 6.0f);
    g.setColour (juce::Colours::black);
    ToolkitDrawing::drawRoundedOutline (g, bounds, 5.0f, 1.0f);

    const auto boldFont = EmbeddedFonts::withStyle (font, juce::Font::bold);

    for (int i = 0; i < menu.getNumItems(); ++i)
    {
        auto* item = menu.getItem (i);
        const int y = 3 + rowHeight * i;

        // Both pointers come from this menu's items.
        if (item == hoveredItem)
        {
            g.setColour (juce::Colour (0xffadadad));
            ToolkitDrawing::fillRoundedRectangle (g, {4.0f, (float) y + 1.0f, (float) getWidth() - 8.0f, (float) rowHeight}, 3.0f);
        }

        g.setColour (juce::Colours::black);
        // Bold marks a sub-menu item with a ticked leaf at any depth.
        g.setFont (item->subMenu != nullptr && item->containsTicked ? boldFont : font);
        g.drawText (item->text, 6, y, getWidth() - 12, rowHeight, juce::Justification::centredLeft, false);
    }
}

void PopupMenuEx::Window::pointAt (int index, bool openNow)
{
    auto* item = menu.getItem (index);

    if (item == nullptr)
        return;

    // A leaf aims at its own menu, so hovering it closes any deeper window after the delay. A
    // sub-menu item aims at its sub-menu, which opens 5 px right of this window, level with the
    // row: row 2 of a window at y 40 gives y 72.
    auto* target = item->subMenu != nullptr ? item->subMenu.get() : item->owner;
    host.pendingMenu = target;
    host.nextPosition = {getX() + getWidth() + 5, getY() + rowHeight * index};

    // Returning to the current menu cancels a pending switch, so briefly passing over another row
    // has no effect.
    if (target == host.currentMenu)
        host.stopTimer();
    else if (openNow)
        host.timerCallback();
    else
        host.startTimer (PopupMenuComponent::subMenuDelayMs);
}

void PopupMenuEx::Window::mouseMove (const juce::MouseEvent& e)
{
    const int index = getRowAt (e.y);
    pointAt (index, false);

    auto* newHovered = menu.getItem (index);

    if (newHovered != hoveredItem)
    {
        hoveredItem = newHovered;
        repaint();
    }
}

void PopupMenuEx::Window::mouseExit (const juce::MouseEvent&)
{
    hoveredItem = nullptr;
    repaint();
}

void PopupMenuEx::Window::mouseDown (const juce::MouseEvent& e)
{
    const int index = getRowAt (e.y);
    auto* item = menu.getItem (index);

    if (item == nullptr)
        return;

    // A sub-menu item opens at once on a click, whatever its enabled flag; a disabled leaf ignores
    // the click.
    if (item->subMenu != nullptr)
    {
        pointAt (index, true);
    }
    else if (item->enabled)
    {
        // Stops a pending sub-menu from opening after the choice.
        host.stopTimer();
        // Choosing hides the host, which deletes this window: touch nothing after.
        host.rootMenu.itemChosen (item->id, item->ticked);
    }
}

//==============================================================================
PopupMenuEx::PopupMenuComponent::PopupMenuComponent (PopupMenuEx& root)
    : rootMenu (root)
{
    setVisible (false);
}

PopupMenuEx::PopupMenuComponent::~PopupMenuComponent()
{
    // No pending openMenu can then run while the windows go.
    stopTimer();
    closeAllWindows();
}

void PopupMenuEx::PopupMenuComponent::positionChanged()
{
    auto& cover = getCoveringWindow();
    setBounds (0, 0, cover.getWidth(), cover.getHeight());
}

void PopupMenuEx::PopupMenuComponent::closeAllWindows()
{
    // Children are detached before the OwnedArray deletes them.
    removeAllChildren();
    windows.clear();
}

void PopupMenuEx::PopupMenuComponent::shownStateChanged()
{
    stopTimer();
    closeAllWindows();
    pendingMenu = nullptr;
    currentMenu = nullptr;

    if (!isShown())
    {
        // field is cleared so that the next showBelow records it again; it records only while
        // hidden.
        editorWatch.reset();
        field.reset();
    }
    else
    {
        // The host closing or hiding the editor closes the menu, as a click outside does. Left
        // open, it would lie over the arrow that opens it when the editor shows again, so the
        // click meant to open it would choose its first item.
        editorWatch = std::make_unique<PlaceWatch> (*this, [this]
                                                    { hide(); });
        // The root opens at once at the stored position, with no delay.
        pendingMenu = &rootMenu;
        nextPosition = getStoredPosition();

        if (pendingMenu != currentMenu)
            timerCallback();
    }
}

void PopupMenuEx::PopupMenuComponent::mouseDown (const juce::MouseEvent& e)
{
    // Clicks inside a window reach that window, so only a click on the cover itself, outside every
    // window, closes the menu.
    if (e.eventComponent == this)
        hide();
}

void PopupMenuEx::PopupMenuComponent::timerCallback()
{
    // One shot: each pointAt starts it again.
    stopTimer();
    openMenu (pendingMenu);
}

void PopupMenuEx::PopupMenuComponent::showBelow (juce::Component& fieldToUse)
{
    // In the editor's frame, which the covering window and this component share.
    auto* editor = fieldToUse.findParentComponentOfClass<PseudoModalComponent::Desktop>();
    // Without such an ancestor, field stays unset and the root cannot flip above the field.
    auto* editorComponent = dynamic_cast<juce::Component*> (editor);

    if (!isShown() && editorComponent != nullptr)
        field = editorComponent->getLocalArea (&fieldToUse, fieldToUse.getLocalBounds());

    showAt (1, {0, fieldToUse.getHeight()}, &fieldToUse);
}

juce::Point<int> PopupMenuEx::PopupMenuComponent::placeInside (const Window& window) const
{
    // A menu that runs past the editor's edge shows only part of its items: keep it inside.
    const auto area = getLocalBounds();
    auto place = nextPosition;

    if (area.isEmpty())
        return place;

    // openMenu adds the window before placing it, so the root sees a size of 1, and a sub-menu's
    // parent is second to last.
    const bool isRoot = windows.size() <= 1;

    if (place.x + window.getWidth() > area.getRight())
    {
        // A sub-menu goes to the other side of its parent window instead.
        auto* parentWindow = isRoot ? nullptr : windows[windows.size() - 2];

        // With the parent at x 200 and this window 120 wide, the sub-menu goes to x 75. If that
        // would be negative, it is pinned to the right edge instead.
        if (parentWindow != nullptr && parentWindow->getX() - 5 - window.getWidth() >= 0)
            place.x = parentWindow->getX() - 5 - window.getWidth();
        else
            place.x = area.getRight() - window.getWidth();
    }

    if (place.y + window.getHeight() > area.getBottom())
    {
        // With the field's top at 300 and the window 56 high, the root goes to y 244, just above
        // the field.
        if (isRoot && field.has_value() && field->getY() - window.getHeight() >= 0)
            place.y = field->getY() - window.getHeight();
        else
            place.y = area.getBottom() - window.getHeight();
    }

    // A window larger than the area keeps its top-left corner visible.
    return {juce::jmax (0, place.x), juce::jmax (0, place.y)};
}

bool PopupMenuEx::PopupMenuComponent::closeInnermostWindow()
{
    auto* last = windows.getLast();

    // The root window goes only when the whole menu is hidden.
    if (last == nullptr || &last->getMenu() == &rootMenu)
        return false;

    // removeLast also deletes the window.
    removeChildComponent (last);
    windows.removeLast();
    currentMenu = windows.isEmpty() ? nullptr : &windows.getLast()->getMenu();
    return true;
}

void PopupMenuEx::PopupMenuComponent::openMenu (PopupMenuEx* menu)
{
    if (menu == nullptr)
        return;

    // The break covers a root-level target, when only the root window remains and
    // closeInnermostWindow refuses to close it.
    while (!windows.isEmpty() && windows.getLast()->getMenu().getLevel() > menu->getLevel())
        if (!closeInnermostWindow())
            break;

    // Another sub-menu at the same level replaces the open sibling, as when hovering a different
    // sub-menu item of the root.
    if (!windows.isEmpty() && &windows.getLast()->getMenu() != menu && windows.getLast()->getMenu().getLevel() == menu->getLevel())
        closeInnermostWindow();

    // Already innermost, as when a level-1 leaf is hovered after level 2 was closed.
    if (!windows.isEmpty() && &windows.getLast()->getMenu() == menu)
        return;

    auto* window = windows.add (new Window (*this, *menu));
    window->setTopLeftPosition (placeInside (*window));
    window->setVisible (true);
    // Added last, so it lies above the windows of the outer levels.
    addChildComponent (window, -1);
    currentMenu = menu;
}
