#pragma once
#include <QList>
#include <QString>

namespace quillon::platform {

// The processes of the machine, any user's, seen through /proc/<pid>/exe. A process whose
// executable this user may not read (another user's, without privileges) is not seen; root sees
// every one. The calling process is never counted. A replaced or deleted executable counts
// under the path it had.

// Processes whose executable lies in `folder` or any folder below it.
QList<qint64> processesRunningFrom(const QString& folder);

// Processes whose executable is `executable`.
QList<qint64> processesRunning(const QString& executable);

} // namespace quillon::platform
