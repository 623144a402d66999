/*
 * Helpers shared by a job's parts: turning FFmpeg error codes and the stop flag into exceptions,
 * opening inputs, picking streams and formatting times.
 */
#include "media/ff_job_support.h"

namespace quillon::media {

void checkAv(int err, const char* what)
{
    if (err < 0)
        throw JobError(QStringLiteral("%1: %2").arg(QLatin1String(what), avErrorText(err)));
}

void throwIfStopped(const JobHooks& hooks)
{
    if (hooks.stop && hooks.stop->load())
        throw JobStopped{};
}

InputContextPtr openJobInput(const InputFacts& in, const JobHooks& hooks)
{
    InputContextPtr ic;
    QString err;
    // When opening fails, a stop flag set meanwhile wins, so a stopped job ends as JobStopped
    // rather than JobError.
    if (!openInput(in.fileName, in.forcedFormat, hooks.stop, &ic, &err)) {
        throwIfStopped(hooks);
        throw JobError(err);
    }
    return ic;
}

int pickStream(AVFormatContext* ic, const OptionLines& lines, AVMediaType type)
{
    return type == AVMEDIA_TYPE_VIDEO   ? pickVideoStream(ic, lines)
           : type == AVMEDIA_TYPE_AUDIO ? pickAudioStream(ic, lines)
                                        : pickSubtitleStream(ic, lines);
}

QString secondsText(int64_t us)
{
    return QString::number(double(us) / AV_TIME_BASE, 'f', 6);
}

QString clockText(int64_t us)
{
    // Negative times show as zero; 3723004000 us is 3723004 ms, shown as "01:02:03.004".
    const int64_t ms = std::max<int64_t>(0, us) / 1000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000, 2, 10, QChar('0'))
        .arg(ms / 60000 % 60, 2, 10, QChar('0'))
        .arg(ms / 1000 % 60, 2, 10, QChar('0'))
        .arg(ms % 1000, 3, 10, QChar('0'));
}

} // namespace quillon::media
