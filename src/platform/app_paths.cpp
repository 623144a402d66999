#include "app_paths.h"

#include <QCoreApplication>
#include <QDir>

namespace quillon::platform {

QString exeFolder()
{
    return withTrailingSeparator(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

QString exePath()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
}

QString withTrailingSeparator(const QString& folder)
{
    const QChar sep = QDir::separator();
    return folder.endsWith(sep) ? folder : folder + sep;
}

} // namespace quillon::platform
