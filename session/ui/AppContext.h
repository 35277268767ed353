#pragma once

#include "kit/ui/ScreenContext.h"
#include "session/Session.h"

class ChangeJournal;

// The seams and the session: what the program's screens share for a run.
class AppContext : public ScreenContext {
public:
    Session session;
    // Where committed changes are kept with their undo; none: nothing is
    // kept. Only named here: the screens that commit reach the journal's
    // functions through journal/, the layer above this one.
    ChangeJournal *journal = nullptr;
};
