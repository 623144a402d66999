/*
 * Decides whether the end of a queue is worth a desktop notice and builds the notice's one-line
 * summary.
 */
#include "queue_notice.h"

#include <QCoreApplication>

namespace quillon {

bool queueEndNeedsNotice(bool windowHidden, bool windowMinimised, bool applicationActive)
{
    return windowHidden || windowMinimised || !applicationActive;
}

QString queueEndText(int converted, int failed)
{
    // For example, (1, 0) gives "1 file converted." and (3, 2) gives "3 files converted, 2
    // failed."; zero failures add nothing.
    QString text =
        converted == 1
            ? QCoreApplication::translate("QueueNotice", "1 file converted")
            : QCoreApplication::translate("QueueNotice", "%1 files converted").arg(converted);
    if (failed > 0)
        text += failed == 1 ? QCoreApplication::translate("QueueNotice", ", 1 failed")
                            : QCoreApplication::translate("QueueNotice", ", %1 failed").arg(failed);
    return text + QLatin1Char('.');
}

} // namespace quillon
