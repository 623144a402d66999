#pragma once
#include "core/output_params.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace quillon {

// One output profile: a catalogue entry read from "format.dat" or a user profile from
// "User.ini". The list fields hold comma-separated choices (SplitCommaList); the OutputParams base
// holds the defaults copied into a task. Bit rates in bit/s, sample rate in
// Hz, frame rate in frames per second. Width 0 marks an audio-only profile.
struct Profile : OutputParams {
    int ProfileId = 0;
    QString FileExt; // with its dot
    QString FormatTag;
    QString IconName;
    int Category = 0; // 1 "Common Audio", 2 "User Defined"
    QString Name;
    QString Description;
    QString SizeList;
    QString FrameRateList;
    QString VideoBitrateList;
    QString AudioBitrateList;
    QString SampleRateList;
    QString ChannelsList;
    QString AudioEnclist; // empty = the single choice "Default"
    QString VideoEnclist;
};

// Catalogue entries first (0..CatalogueLast), then user profiles in the order they were read and
// saved. A profile is identified everywhere by its position here; entries are never removed or
// reordered after start-up.
using ProfileList = std::vector<Profile>;

inline bool isProfileIndex(const ProfileList& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size());
}

} // namespace quillon
