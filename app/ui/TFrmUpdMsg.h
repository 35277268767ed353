#pragma once

#include "session/ui/SessionScreen.h"

class QPushButton;
class TCentredMemo;

// "Update Message": this is the latest version.
class TFrmUpdMsg : public SessionScreen {
    Q_OBJECT
public:
    explicit TFrmUpdMsg(AppContext &context);

private:
    void CmdOKClick();

    TCentredMemo *MmoUpd;
    QPushButton *CmdOK;
};
