#pragma once
#include "profile.h"

#include <QByteArray>
#include <QString>

namespace quillon {

// Result of reading the profile catalogue "format.dat".
struct CatalogueResult {
    enum class Status {
        Ok,
        Missing, // the file is absent or cannot be read
        Broken,  // a record breaks the layout; `error` tells where
    };
    Status status = Status::Ok;
    QString error;        // empty when Ok
    ProfileList profiles; // sorted by category and renumbered; empty unless Ok
    int catalogueLast = -1;

    bool ok() const { return status == Status::Ok; }
};

// Reads the catalogue from a file. Never throws and never ends the program: the caller decides
// what a failure means.
CatalogueResult loadCatalogue(const QString& path);

// Reads the catalogue from its text (single-byte text, lines ending in CR LF, LF or CR). The first
// line is a header; records follow until a line containing "</Product>".
CatalogueResult parseCatalogue(const QByteArray& text);

// Stable sort by Category, then the categories made consecutive starting from the first entry's.
void sortAndRenumberCategories(ProfileList& profiles);

// The bit depth a catalogue profile starts with (format.dat has no line for it): 24 for a profile
// made for 24-bit output (tag "24", a "pcm_s24" encoder), "Original" (kKeepSourceAudio) for any
// other lossless or PCM one, 0 (the encoder's own) for the rest.
int catalogueBitDepth(const Profile& profile);

} // namespace quillon
