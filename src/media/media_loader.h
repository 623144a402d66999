#pragma once
#include "media_api.h"

#include <QLibrary>
#include <QString>
#include <memory>

namespace quillon::media {

// Keeps the shared media module loaded for as long as it lives. Objects created through
// module() must be destroyed before this loader.
class MediaModuleLoader {
public:
    ~MediaModuleLoader();

    // Loads the module from `folder` ("LibAV" beside the executable). Null with a reason in
    // `error` when the folder, the module or a library it needs is missing.
    static std::unique_ptr<MediaModuleLoader> load(const QString& folder, QString* error);

    MediaModule& module() { return *m_module; }

private:
    MediaModuleLoader() = default;
    QLibrary m_library;
    std::unique_ptr<MediaModule> m_module;
};

} // namespace quillon::media
