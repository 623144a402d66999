#pragma once
// FFmpeg's log lines in the program's log instead of on standard error. Any thread: the
// libraries log from the engine's workers, the player's threads and the caller's.
#include <QLoggingCategory>

namespace quillon::media {

// The category FFmpeg's lines go to, as debug messages: off unless asked for, e.g.
// QT_LOGGING_RULES="quillon.ffmpeg.debug=true". A line repeated at once (a damaged stream's
// "Header missing" for every broken frame) is logged once, followed by how often it came.
Q_DECLARE_LOGGING_CATEGORY(ffmpegLog)

// Sends FFmpeg's log (up to the level av_log_set_level sets) to ffmpegLog. Idempotent.
void installFfmpegLog();

} // namespace quillon::media
