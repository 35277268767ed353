/*
 * Builds the About screen: a centred memo with the version line and usage notes above a row with
 * "Check for Update" on the left and "Close" on the right. Close only closes the screen. The
 * update button runs a new UpdateFlow on the shared AppContext.
 */
#include "app/ui/TFrmAbout.h"

#include "app/ui/UpdateFlow.h"
#include "kit/AppVersion.h"
#include "kit/ui/TCentredMemo.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFrmAbout::TFrmAbout(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmAbout"), QStringLiteral("About"))
{
    MmoAbout = make<TCentredMemo>(QStringLiteral("MmoAbout"));
    // The version number is filled in from AppVersion. The empty entry leaves one blank line
    // between the contact lines and the usage notes.
    MmoAbout->setLines({
        QStringLiteral("Utility Kelvane (V%1)").arg(AppVersion),
        QStringLiteral("Written and looked after by the Kelvane developers"),
        QStringLiteral("as free software for Firebird database administrators"),
        QStringLiteral("Contact: support@kelvane.example"),
        QStringLiteral("Web site: www.kelvane.example"),
        QStringLiteral("Database administration tools, schema editors, desktop utilities"),
        QString(),
        QStringLiteral("This program comes as it is, without warranty of any kind."),
        QStringLiteral("You may use and share it freely, at your own risk."),
        QStringLiteral("Back up a database before you change it."),
    });
    MmoAbout->setMinimumSize(460, 220);
    CmdClose = makeButton(QStringLiteral("CmdClose"), QStringLiteral("Close"));
    CmdUpd = makeButton(QStringLiteral("CmdUpd"), QStringLiteral("Check for Update"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MmoAbout);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdUpd);
    buttons->addStretch();
    buttons->addWidget(CmdClose);
    layout->addLayout(buttons);

    on(CmdClose, &QPushButton::clicked, [this] { CmdCloseClick(); });
    on(CmdUpd, &QPushButton::clicked, [this] { CmdUpdClick(); });
}

void TFrmAbout::CmdCloseClick()
{
    close();
}

void TFrmAbout::CmdUpdClick()
{
    // A new UpdateFlow on each press, so every click fetches the update document again. When no
    // upgrade is found, the update message screen is opened modally by its name through the
    // context.
    UpdateFlow update(context());
    if (update.UpdateAvailable()) {
        update.offerUpgrade();
        return;
    }
    context().showModal(QStringLiteral("TFrmUpdMsg"));
}
