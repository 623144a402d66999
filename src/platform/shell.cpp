/*
 * Turns the text into a URL for the desktop's open: text containing "://" or starting with
 * "mailto:" is parsed as given, and anything else is treated as a local file path.
 */
#include "shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace quillon::platform {

void shellOpen(const QString& target)
{
    const QUrl url = target.contains(QLatin1String("://")) ||
                             target.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)
                         ? QUrl(target)
                         : QUrl::fromLocalFile(target);
    QDesktopServices::openUrl(url);
}

} // namespace quillon::platform
