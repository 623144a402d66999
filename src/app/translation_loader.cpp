#include "translation_loader.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quillon {

QTranslator* installTranslations(QCoreApplication& app, const QLocale& locale,
                                 const QString& folder)
{
    // Qt's own dialogs (file and folder pickers, message box buttons) in the same language.
    auto* qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;

    auto* own = new QTranslator(&app);
    if (!own->load(locale, QStringLiteral("quillon"), QStringLiteral("_"), folder)) {
        delete own;
        return nullptr;
    }
    QCoreApplication::installTranslator(own);
    return own;
}

} // namespace quillon
