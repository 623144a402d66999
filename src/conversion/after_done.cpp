/*
 * Turns the after-done choice into flags the caller acts on. Choice 3 sets the union of 1 and 2,
 * and 4 sets shutdown as well as reboot.
 */
#include "after_done.h"

namespace quillon {

AfterDonePlan planAfterDone(int choice)
{
    AfterDonePlan plan;
    switch (choice) {
    case 1:
        plan.closeDialog = plan.startCloseTimer = true;
        break;
    case 2:
        plan.openOutputFolder = true;
        break;
    case 3:
        plan.closeDialog = plan.openOutputFolder = plan.startCloseTimer = true;
        break;
    case 4:
        plan.shutdown = plan.reboot = true;
        break;
    case 5:
        plan.shutdown = true;
        break;
    default:
        break;
    }
    return plan;
}

} // namespace quillon
