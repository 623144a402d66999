#include "media_loader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

namespace quillon::media {

namespace {

// Whether the loaded library `fileName` binds all its symbols when it is loaded.
bool BindsAtLoad(const QString& fileName)
{
    void* handle = dlopen(QFile::encodeName(fileName).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    link_map* map = nullptr;
    bool now = false;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map) {
        for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d) {
            now |= d->d_tag == DT_BIND_NOW;
            now |= d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_BIND_NOW);
            now |= d->d_tag == DT_FLAGS_1 && (d->d_un.d_val & DF_1_NOW);
        }
    }
    dlclose(handle);
    return now;
}

} // namespace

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
    // Every function the module calls must be found now, so that a library missing one fails
    // here with a reason instead of ending the program at the first call. The module is linked
    // to bind its own symbols at load ("-z now"), which is all that takes; the libraries below it
    // keep their own binding (most bind at load anyway, the rest as they are used), since binding
    // all of them here costs more start-up time than a short conversion takes. A module linked
    // without it is loaded again binding everything.
    loader->m_library.setLoadHints({});
    bool loaded = loader->m_library.load();
    if (loaded && !BindsAtLoad(loader->m_library.fileName())) {
        loader->m_library.unload();
        loader->m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        loaded = loader->m_library.load();
    }
    if (!loaded) {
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
