/*
 * Keeps the list of live screens and looks them up by their current object name.
 */
#include "kit/ui/ScreenRegistry.h"

#include "kit/ui/Screen.h"

#include <algorithm>

void ScreenRegistry::add(Screen &screen)
{
    m_screens.push_back(&screen);
}

void ScreenRegistry::remove(Screen &screen)
{
    // Removes every entry of this pointer, so a destroyed screen can never be found.
    std::erase(m_screens, &screen);
}

Screen *ScreenRegistry::find(const QString &name) const
{
    // A linear search in insertion order, so where two screens share a name, the one registered
    // first wins.
    const auto found = std::find_if(m_screens.begin(), m_screens.end(),
                                    [&name](const Screen *screen) { return screen->objectName() == name; });
    return found == m_screens.end() ? nullptr : *found;
}

Screen &ScreenRegistry::named(const QString &name) const
{
    if (Screen *screen = find(name))
        return *screen;
    // The exception carries the missing name in its text.
    throw UnknownScreen(QStringLiteral("There is no screen named %1.").arg(name));
}
