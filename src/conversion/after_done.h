#pragma once
// What the program does once a whole run has finished, by the preferences' after-done index:
// 0 nothing, 1 exit, 2 open the output folder, 3 exit and open it, 4 restart, 5 shut down.

namespace quillon {

struct AfterDonePlan {
    bool closeDialog = false; // press the dialog's "Finish"
    bool openOutputFolder = false;
    bool startCloseTimer = false; // the run's close timer ends the program a second later
    bool shutdown = false;        // through the system shutdown service
    bool reboot = false;          // with shutdown: restart instead of power off
};

// An index outside 0..5 plans nothing.
AfterDonePlan planAfterDone(int choice);

} // namespace quillon
