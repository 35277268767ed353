#pragma once

#include "kit/ui/Screen.h"
#include "session/ui/AppContext.h"

// A screen that works on the session: the program's task screens.
class SessionScreen : public Screen {
public:
    SessionScreen(AppContext &context, const QString &name, const QString &caption, QWidget *parent = nullptr)
        : Screen(context, name, caption, parent), m_context(context) {}

    AppContext &context() { return m_context; }
    Session &session() { return m_context.session; }

private:
    AppContext &m_context;
};
