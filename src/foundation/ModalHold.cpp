/*
 * Guards the modal record with m_held, so repeated calls change the count once.
 */
#include "foundation/ModalHold.h"

#include "foundation/ModalDialog.h"

void ModalHold::take()
{
    if (m_held)
        return;
    m_held = true;
    SetModalDialogOpen(true);
}

void ModalHold::release()
{
    if (!m_held)
        return;
    m_held = false;
    SetModalDialogOpen(false);
}
