/*
 * Checks override texts and keeps them as optional typed values, then writes the ones present into
 * a task. read() runs each non-empty text through the readers the quality boxes use, passing -1 as
 * the old value so that an unreadable text turns into a value the checks reject. It stops at the
 * first bad field and reports that field and its text. Values read before the failure stay set, so
 * a false result leaves the object partly filled. applyTo() copies only the values that are set
 * and ends with markEdited.
 */
#include "quality_overrides.h"

#include "core/clip_time.h"
#include "core/rate_modes.h"
#include "profiles/profile_apply.h"
#include "profiles/profile_text.h"

namespace quillon {

bool QualityOverrides::read(const Texts& o, Field* bad, QString* badText)
{
    const auto fail = [&](Field field) {
        // The order must follow the Field enum, because the field's number picks its text.
        const QString* const texts[] = {&o.audioBitrate, &o.sampleRate,   &o.channels,  &o.volume,
                                        &o.size,         &o.videoBitrate, &o.frameRate, &o.loudness,
                                        &o.clipStart,    &o.clipEnd,      &o.bitDepth};
        *bad = field;
        *badText = *texts[int(field)];
        return false;
    };
    if (!o.audioBitrate.isEmpty()) {
        const int64_t v = readAudioBitrate(o.audioBitrate, -1);
        // An unreadable text gives back the -1 passed in. Rates that are not positive pass only
        // when isVariableBitrate accepts them.
        if (v <= 0 && !isVariableBitrate(v))
            return fail(Field::AudioBitrate);
        audioBitrate = v;
    }
    const auto originalOr = [](const QString& text) {
        // "original" in any casing, with or without blanks, becomes the exact kOriginalText that
        // the readers compare against. Other texts pass unchanged.
        return text.trimmed().compare(kOriginalText, Qt::CaseInsensitive) == 0 ? kOriginalText
                                                                               : text;
    };
    if (!o.sampleRate.isEmpty()) {
        const int64_t v = readSampleRate(originalOr(o.sampleRate), -1);
        // Both -1 (the old value, for an unreadable text) and 0 fail, while kKeepSourceAudio
        // passes.
        if (v <= 0 && v != kKeepSourceAudio)
            return fail(Field::SampleRate);
        sampleRate = v;
    }
    if (!o.channels.isEmpty()) {
        const int v = readChannels(originalOr(o.channels), -1);
        if (v <= 0 && v != kKeepSourceAudio)
            return fail(Field::Channels);
        channels = v;
    }
    if (!o.bitDepth.isEmpty()) {
        const int v = readBitDepth(originalOr(o.bitDepth), -1);
        // -1 is the old value passed in, so it marks a depth the reader refused, such as "20".
        if (v == -1)
            return fail(Field::BitDepth);
        bitDepth = v;
    }
    if (!o.volume.isEmpty()) {
        const int v = readVolume(o.volume);
        // readVolume's -1 fails as below 0. The range taken is 0 to 256.
        if (v < 0 || v > 256)
            return fail(Field::Volume);
        volume = v;
    }
    if (!o.size.isEmpty()) {
        QString text = o.size;
        // "320x240" and "320X240" become "320*240" for readSizeText.
        text.replace(QLatin1Char('x'), QLatin1Char('*')).replace(QLatin1Char('X'), '*');
        if (text.compare(kOriginalText, Qt::CaseInsensitive) == 0)
            text = kOriginalText; // the source's own size
        int w = 0;
        int h = 0;
        // Fails without a '*', or when a side is not positive, unless the text was Original and
        // keepsSourceSize accepts the result. w and h start at 0, so "320*abc" leaves h at 0 and
        // fails.
        if (!readSizeText(text, &w, &h) ||
            ((w <= 0 || h <= 0) && (text != kOriginalText || !keepsSourceSize(w, h))))
            return fail(Field::Size);
        size = std::make_pair(w, h);
    }
    if (!o.videoBitrate.isEmpty()) {
        const int64_t v = readVideoBitrate(o.videoBitrate, -1);
        // An unreadable text gives 0, since -1 is rounded down to whole kilobits. That fails
        // unless isConstantQuality accepts it.
        if (v <= 0 && !isConstantQuality(v))
            return fail(Field::VideoBitrate);
        videoBitrate = v;
    }
    if (!o.frameRate.isEmpty()) {
        const bool original = o.frameRate.compare(kOriginalText, Qt::CaseInsensitive) == 0;
        // Original is matched here case-insensitively and maps to 0. Otherwise readFrameRate
        // returns the -1 passed in for a text without a number.
        const double v = original ? 0 : readFrameRate(o.frameRate, -1);
        if (v <= 0 && !original)
            return fail(Field::FrameRate);
        frameRate = v;
    }
    if (!o.loudness.isEmpty()) {
        bool ok = false;
        const double v = o.loudness.trimmed().toDouble(&ok);
        if (o.loudness.trimmed().compare(QLatin1String("off"), Qt::CaseInsensitive) == 0)
            loudness = 0;
        else if (!ok || !(v == 0 || (v >= -70 && v <= -5)))
            return fail(Field::Loudness);
        else
            loudness = v;
    }
    // Both times are parsed before either is checked, so a bad end is reported only once the start
    // has passed.
    if (o.clip) {
        clip = true;
        clipStart = parseClipTime(o.clipStart);
        clipEnd = parseClipTime(o.clipEnd);
        if (clipStart < 0)
            return fail(Field::ClipStart);
        if (clipEnd <= clipStart)
            return fail(Field::ClipEnd);
    }
    return true;
}

void QualityOverrides::applyTo(TaskRecord& task) const
{
    if (audioBitrate)
        task.Audio_Bitrate = *audioBitrate;
    if (sampleRate)
        task.Sample_Rate = *sampleRate;
    if (channels)
        task.Channels = *channels;
    if (volume)
        task.Volume = *volume;
    if (bitDepth)
        task.BitDepth = *bitDepth;
    const bool videoProfile = task.Width != 0; // -1: a profile keeping the source's size
    // A task with Width 0 skips the size, video bit rate and frame rate even when they were given.
    if (videoProfile && size) {
        task.Width = size->first;
        task.Height = size->second;
    }
    if (videoProfile && videoBitrate)
        task.Video_Bitrate = *videoBitrate;
    if (videoProfile && frameRate)
        task.Frame_Rate = *frameRate;
    if (clip) {
        task.ClipOn = true;
        task.ClipStart = clipStart;
        task.ClipEnd = clipEnd;
    }
    // Runs on every apply, even when no value was set.
    markEdited(task);
}

} // namespace quillon
