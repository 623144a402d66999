#pragma once
#include <QLocale>
#include <QString>

class QCoreApplication;
class QTranslator;

namespace quillon {

// Installs the program's catalogue for `locale` ("quillon_<language>.qm" in `folder`, the
// layout's "translations" folder) and Qt's own texts for it when Qt has them. Returns the
// program's translator (owned by `app`), or null when no catalogue fits the locale; the
// texts then stay as the code holds them.
QTranslator* installTranslations(QCoreApplication& app, const QLocale& locale,
                                 const QString& folder);

} // namespace quillon
