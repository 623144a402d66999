#include "media_loader.h"

#include <QDir>
#include <QFileInfo>

namespace quillon::media {

MediaModuleLoader::~MediaModuleLoader()
{
    m_module.reset();
    // The library stays mapped: Qt and SDL may still hold callbacks into it while the process
    // ends, and unloading at exit gains nothing.
}

std::unique_ptr<MediaModuleLoader> MediaModuleLoader::load(const QString& folder, QString* error)
{
    if (!QFileInfo(folder).isDir()) {
        if (error)
            *error = QStringLiteral("folder %1 is missing").arg(folder);
        return nullptr;
    }
    std::unique_ptr<MediaModuleLoader> loader(new MediaModuleLoader);
    loader->m_library.setFileName(QDir(folder).filePath(QStringLiteral("quillon_media")));
    // The module itself is linked to bind all its symbols at load ("-z now"), so a library
    // missing a function it calls fails here with a reason instead of ending the program at the
    // first call. The libraries below it keep their own binding: most bind at load anyway, the
    // rest as they are used; binding them all here would cost more start-up time than a short
    // conversion takes.
    loader->m_library.setLoadHints({});
    if (!loader->m_library.load()) {
        if (error)
            *error = loader->m_library.errorString();
        return nullptr;
    }
    using Factory = MediaModule* (*)();
    auto factory = reinterpret_cast<Factory>(loader->m_library.resolve(QUILLON_MEDIA_FACTORY_NAME));
    if (!factory) {
        if (error)
            *error = loader->m_library.errorString();
        return nullptr;
    }
    loader->m_module.reset(factory());
    if (!loader->m_module) {
        if (error)
            *error = QStringLiteral("the media module could not start");
        return nullptr;
    }
    return loader;
}

} // namespace quillon::media
