/*
 * Builds every screen of the program once, each given the same context, and owns them until the
 * end. The main menu is made first and its pointer kept in m_main, so main() needs no search. The
 * order of the rest is the order all() returns, which the screenshot tour walks. On destruction
 * the task screens go before the main menu.
 */
#include "app/ui/Screens.h"

#include "app/ui/TFrmAbout.h"
#include "app/ui/TFrmisqlLocation.h"
#include "app/ui/TFrmMain.h"
#include "app/ui/TFrmSysDBAPW.h"
#include "app/ui/TFrmUpdMsg.h"
#include "browse/ui/TFrmShowTbls.h"
#include "browse/ui/TFrmSQL.h"
#include "createdb/ui/TFrmCreateDB.h"
#include "journal/ui/TFrmJournal.h"
#include "kit/ui/Screen.h"
#include "schema/ui/TFrmFK.h"
#include "schema/ui/TFrmIndexes.h"
#include "schema/ui/TFrmTables.h"
#include "security/ui/TFrmAddRemRoles.h"
#include "security/ui/TFrmAddRemUsers.h"
#include "security/ui/TFrmEffectivePerm.h"
#include "security/ui/TFrmPermissions.h"
#include "security/ui/TFrmRolesForUser.h"
#include "security/ui/TFrmStrayGrants.h"
#include "security/ui/TFrmTbl4Role.h"
#include "security/ui/TFrmTblPerm.h"
#include "security/ui/TFrmUserInRoles.h"
#include "security/ui/TFrmUserPerm.h"
#include "session/ui/TFrmOpen.h"

Screens::Screens(AppContext &context)
{
    auto main = std::make_unique<TFrmMain>(context);
    // Taken before the move: the unique_ptr is empty afterwards, but the object it owned stays
    // where it is, so m_main stays valid.
    m_main = main.get();
    m_all.push_back(std::move(main));
    m_all.push_back(std::make_unique<TFrmOpen>(context));
    m_all.push_back(std::make_unique<TFrmCreateDB>(context));
    m_all.push_back(std::make_unique<TFrmisqlLocation>(context));
    m_all.push_back(std::make_unique<TFrmAbout>(context));
    m_all.push_back(std::make_unique<TFrmAddRemUsers>(context));
    m_all.push_back(std::make_unique<TFrmSysDBAPW>(context));
    m_all.push_back(std::make_unique<TFrmTables>(context));
    m_all.push_back(std::make_unique<TFrmAddRemRoles>(context));
    m_all.push_back(std::make_unique<TFrmUserInRoles>(context));
    m_all.push_back(std::make_unique<TFrmRolesForUser>(context));
    m_all.push_back(std::make_unique<TFrmShowTbls>(context));
    m_all.push_back(std::make_unique<TFrmPermissions>(context));
    m_all.push_back(std::make_unique<TFrmUserPerm>(context));
    m_all.push_back(std::make_unique<TFrmTblPerm>(context));
    m_all.push_back(std::make_unique<TFrmIndexes>(context));
    m_all.push_back(std::make_unique<TFrmFK>(context));
    m_all.push_back(std::make_unique<TFrmTbl4Role>(context));
    m_all.push_back(std::make_unique<TFrmSQL>(context));
    m_all.push_back(std::make_unique<TFrmUpdMsg>(context));
    m_all.push_back(std::make_unique<TFrmJournal>(context));
    m_all.push_back(std::make_unique<TFrmEffectivePerm>(context));
    m_all.push_back(std::make_unique<TFrmStrayGrants>(context));
}

// Pops from the back, so the task screens are destroyed newest first. The main menu, at index 0,
// stays until the vector itself is destroyed after this body, which keeps m_main valid while the
// others go.
Screens::~Screens()
{
    // Task screens first, the main window last.
    while (m_all.size() > 1)
        m_all.pop_back();
}
