#include "media/ff_log.h"

#include <QByteArray>
#include <cstdarg>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace quillon::media {

Q_LOGGING_CATEGORY(ffmpegLog, "quillon.ffmpeg", QtInfoMsg)

namespace {

// The line being repeated and how often it came again; guarded by m.
struct RepeatState {
    std::mutex m;
    int printPrefix = 1; // av_log_format_line2's state: a new line starts with its context
    QByteArray partial;  // a line given in several calls, until its newline
    QByteArray last;
    int repeats = 0;
};

RepeatState& State()
{
    static RepeatState state;
    return state;
}

void FlushRepeats(RepeatState& s)
{
    if (s.repeats > 0)
        qCDebug(ffmpegLog, "    (the line above came %d more times)", s.repeats);
    s.repeats = 0;
}

void LogLine(void* avcl, int level, const char* format, va_list args)
{
    if (level > av_log_get_level() || !ffmpegLog().isDebugEnabled())
        return;
    RepeatState& s = State();
    const std::lock_guard<std::mutex> lock(s.m);
    char text[1024];
    va_list copy;
    va_copy(copy, args);
    av_log_format_line2(avcl, level, format, copy, text, sizeof text, &s.printPrefix);
    va_end(copy);
    s.partial += text;
    if (!s.partial.endsWith('\n'))
        return;
    QByteArray line = s.partial.chopped(1);
    s.partial.clear();
    if (line == s.last) {
        ++s.repeats;
        return;
    }
    FlushRepeats(s);
    s.last = line;
    qCDebug(ffmpegLog, "%s", line.constData());
}

} // namespace

void installFfmpegLog()
{
    av_log_set_callback(LogLine);
}

} // namespace quillon::media
