/*
 * Classifies a DbError by its gds code: cancelled matches the cancel status alone, connectionLost
 * a fixed set of shutdown and network codes; any other code, 0 included, answers false to both.
 */
#include "session/DbError.h"

#include <ibase.h>

bool DbError::cancelled() const
{
    return m_gdsCode == isc_cancelled;
}

bool DbError::connectionLost() const
{
    switch (m_gdsCode) {
    case isc_bad_db_handle: // the engine under an embedded attachment was shut down
    case isc_att_shutdown:
    case isc_shutdown:
    case isc_conn_lost:
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
        return true;
    default:
        return false;
    }
}
