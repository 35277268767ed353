#pragma once

#include "session/ui/SessionScreen.h"

class QPushButton;
class TCentredMemo;

// "About": who made the program and how to reach them, and the update check
// on demand.
class TFrmAbout : public SessionScreen {
    Q_OBJECT
public:
    TFrmAbout(AppContext &context);

private:
    void CmdCloseClick();
    // A newer version: the upgrade offer; otherwise the update message screen.
    void CmdUpdClick();

    TCentredMemo *MmoAbout;
    QPushButton *CmdClose;
    QPushButton *CmdUpd;
};
