/*
 * Creates media fixtures by running the ffmpeg command-line tool on lavfi sources. makeTone and
 * makeVideo only assemble argument lists for makeMedia, which adds quiet, no-input and overwrite
 * flags and appends the output path. It then runs the tool and returns that path only when the
 * tool finished normally with exit code 0 within two minutes. writeFile writes given bytes
 * directly, for files that must not be real media.
 */
#include "media_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace quillon::test {

QString makeMedia(const QString& folder, const QString& fileName, const QStringList& args,
                  QString* log)
{
    const QString out = QDir(folder).filePath(fileName);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // -nostdin keeps the tool from waiting on terminal input, and -y lets a rerun overwrite an
    // existing output.
    QStringList all{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    all << args << out;
    p.start(QStringLiteral("ffmpeg"), all);
    const bool ok =
        p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // Output and errors share one merged channel, so *log gets both in order.
    if (log)
        *log = QString::fromLocal8Bit(p.readAll());
    return ok ? out : QString();
}

QString makeTone(const QString& folder, const QString& fileName, double seconds)
{
    return makeMedia(
        folder, fileName,
        {"-f", "lavfi", "-i",
         QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds), "-ac",
         "2"});
}

QString makeVideo(const QString& folder, const QString& fileName, double seconds, int width,
                  int height, bool withAudio)
{
    QStringList args{"-f", "lavfi", "-i",
                     QStringLiteral("testsrc2=size=%1x%2:rate=25:duration=%3")
                         .arg(width)
                         .arg(height)
                         .arg(seconds)};
    if (withAudio)
        args << "-f"
             << "lavfi"
             << "-i"
             << QStringLiteral("sine=frequency=660:sample_rate=44100:duration=%1").arg(seconds)
             << "-ac"
             << "2";
    args << "-pix_fmt"
         << "yuv420p";
    return makeMedia(folder, fileName, args);
}

QString writeFile(const QString& folder, const QString& fileName, const QByteArray& bytes)
{
    const QString out = QDir(folder).filePath(fileName);
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return out;
}

} // namespace quillon::test
