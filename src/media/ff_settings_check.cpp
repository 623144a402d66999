/*
 * Remembers whether a given encoder and muxer setup passed its check, under a string key built
 * from the muxer name, both codec contexts' parameters, the encoder options and a header flag.
 * settingsCheckKey builds the key, recallSettingsCheck looks it up and rememberSettingsCheck
 * stores an outcome, all under one mutex guarding a function-local hash.
 */
#include "media/ff_settings_check.h"

#include <QHash>
#include <mutex>

namespace quillon::media {
namespace {

constexpr int kMaxRemembered = 256;

struct Outcome {
    bool ok = false;
    QString error;
};

std::mutex g_mutex;
QHash<QString, Outcome>& Remembered()
{
    static QHash<QString, Outcome> outcomes;
    return outcomes;
}

QString ContextKey(const AVCodecContext* c)
{
    // A missing stream yields "-", so video-only and audio-only setups still get distinct keys.
    if (!c)
        return QStringLiteral("-");
    // Dereferences c->codec, so a non-null context must already have its codec set.
    return QStringLiteral("%1:%2x%3:%4:%5/%6:%7/%8:%9/%10:%11:%12:%13:%14:%15:%16:%17:%18")
        .arg(QString::fromUtf8(c->codec->name))
        .arg(c->width)
        .arg(c->height)
        .arg(int(c->pix_fmt))
        .arg(c->framerate.num)
        .arg(c->framerate.den)
        .arg(c->time_base.num)
        .arg(c->time_base.den)
        .arg(c->sample_aspect_ratio.num)
        .arg(c->sample_aspect_ratio.den)
        .arg(c->bit_rate)
        .arg(c->codec_tag)
        .arg(c->flags)
        .arg(c->sample_rate)
        .arg(c->ch_layout.nb_channels)
        .arg(int(c->sample_fmt))
        .arg(c->thread_count)
        .arg(c->bits_per_raw_sample);
}

} // namespace

QString settingsCheckKey(const AVOutputFormat* muxer, const AVCodecContext* video,
                         const AVCodecContext* audio, const QString& encoderOptions, bool header)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(QString::fromUtf8(muxer ? muxer->name : ""), ContextKey(video), ContextKey(audio),
             encoderOptions, header ? QStringLiteral("h") : QString());
}

bool recallSettingsCheck(const QString& key, bool* ok, QString* error)
{
    std::lock_guard lock(g_mutex);
    const auto it = Remembered().constFind(key);
    if (it == Remembered().constEnd())
        return false;
    *ok = it->ok;
    // On success *error is left untouched.
    if (!it->ok)
        *error = it->error;
    return true;
}

void rememberSettingsCheck(const QString& key, bool ok, const QString& error)
{
    std::lock_guard lock(g_mutex);
    // At 256 entries the whole table is emptied, not one entry evicted.
    if (Remembered().size() >= kMaxRemembered)
        Remembered().clear();
    Remembered().insert(key, Outcome{ok, error});
}

} // namespace quillon::media
