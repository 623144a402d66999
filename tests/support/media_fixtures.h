#pragma once
#include <QString>
#include <QStringList>

namespace quillon::test {

// Makes a small media file with the ffmpeg command-line tool (lavfi sources). `args` are the
// arguments between "-y" and the output path, e.g.
//   {"-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-c:a", "libmp3lame"}.
// Returns the output path, or an empty string (with the tool's output in *log) on failure.
QString makeMedia(const QString& folder, const QString& fileName, const QStringList& args,
                  QString* log = nullptr);

// Common fixtures: a tone of `seconds` (44.1 kHz stereo), and a test picture with a tone.
QString makeTone(const QString& folder, const QString& fileName, double seconds);
QString makeVideo(const QString& folder, const QString& fileName, double seconds, int width,
                  int height, bool withAudio = true);

// Writes `bytes` to a file and returns its path.
QString writeFile(const QString& folder, const QString& fileName, const QByteArray& bytes);

} // namespace quillon::test
