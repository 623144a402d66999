#include "app_paths.h"

#include <QCoreApplication>
#include <QDir>

namespace quillon::platform {

QString ExeFolder()
{
    return WithTrailingSeparator(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

QString ExePath()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
}

QString WithTrailingSeparator(const QString& folder)
{
    const QChar sep = QDir::separator();
    return folder.endsWith(sep) ? folder : folder + sep;
}

} // namespace quillon::platform
