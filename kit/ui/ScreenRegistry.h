#pragma once

#include "kit/Error.h"

#include <QString>
#include <vector>

class Screen;

// Raised when a screen is asked for by a name that no screen has.
class UnknownScreen : public Error {
public:
    using Error::Error;
};

// The screens alive in a run, by object name: every screen enters itself when
// it is made and leaves when it is destroyed. Where two have one name, the
// first made is the one found.
class ScreenRegistry {
public:
    void add(Screen &screen);
    void remove(Screen &screen);

    // nullptr when no screen has the name.
    Screen *find(const QString &name) const;
    // Throws UnknownScreen when no screen has the name.
    Screen &named(const QString &name) const;

private:
    std::vector<Screen *> m_screens;
};
