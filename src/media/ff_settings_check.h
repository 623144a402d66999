#pragma once
// Outcomes of opening encoders and writing a trial header, kept per distinct setting, so a list
// of many tasks with one profile opens each encoder once rather than once per task. Any thread.
#include "media/ff_common.h"

namespace quillon::media {

// Everything that decides whether the encoders open and the muxer takes their streams:
// the muxer, each (not yet opened) encoder context's parameters, the private encoder options
// (preset and the profile's own) written out in `encoderOptions`.
QString settingsCheckKey(const AVOutputFormat* muxer, const AVCodecContext* video,
                         const AVCodecContext* audio, const QString& encoderOptions, bool header);

// True when the key was checked before; *ok and, when it failed, *error tell the outcome.
bool recallSettingsCheck(const QString& key, bool* ok, QString* error);
void rememberSettingsCheck(const QString& key, bool ok, const QString& error);

} // namespace quillon::media
