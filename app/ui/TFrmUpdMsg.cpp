/*
 * Message shown by the About screen when no upgrade is found. It holds a centred memo saying this
 * is the latest version, with the download page address from UpdateCheck, and an OK button that
 * closes it.
 */
#include "app/ui/TFrmUpdMsg.h"

#include "app/UpdateCheck.h"
#include "kit/ui/TCentredMemo.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFrmUpdMsg::TFrmUpdMsg(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmUpdMsg"), QStringLiteral("Update Message"))
{
    MmoUpd = make<TCentredMemo>(QStringLiteral("MmoUpd"));
    MmoUpd->setLines({QStringLiteral("You have the latest version"), QStringLiteral("of Utility Kelvane"),
                      QStringLiteral("For more free software visit:"), UpdateCheck::DownloadPageUrl});
    MmoUpd->setMinimumSize(340, 100);
    CmdOK = makeButton(QStringLiteral("CmdOK"), QStringLiteral("OK"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MmoUpd);
    auto *buttons = new QHBoxLayout;
    // Stretches on both sides centre the OK button.
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addStretch();
    layout->addLayout(buttons);

    on(CmdOK, &QPushButton::clicked, [this] { CmdOKClick(); });
}

void TFrmUpdMsg::CmdOKClick()
{
    close();
}
