#include "profile_text.h"

#include <QLocale>
#include <cmath>

namespace quillon {

QString shortestDecimal(double value)
{
    // 'g' with 15 significant digits drops trailing zeros and never depends on the locale.
    return QString::number(value, 'g', 15);
}

bool parseReal(const QString& text, double* value)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok && value)
        *value = v;
    return ok;
}

bool parseWholeNumber(const QString& text, int* value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok && value)
        *value = v;
    return ok;
}

QString sizeText(int width, int height)
{
    return QStringLiteral("%1*%2").arg(width).arg(height);
}

QString videoBitrateText(int64_t bitsPerSecond)
{
    return QString::number(bitsPerSecond / 1000) + QStringLiteral(" kbps");
}

QString frameRateText(double framesPerSecond)
{
    return shortestDecimal(framesPerSecond) + QStringLiteral(" fps");
}

QString audioBitrateText(int64_t bitsPerSecond)
{
    return shortestDecimal(static_cast<double>(bitsPerSecond) / 1000.0) + QStringLiteral(" kbps");
}

QString sampleRateText(int64_t hertz)
{
    return QString::number(hertz) + QStringLiteral(" Hz");
}

QString channelsText(int channels)
{
    switch (channels) {
    case 1:
        return QStringLiteral("1 Channel Mono");
    case 2:
        return QStringLiteral("2 Channels Stereo");
    case 6:
        return QStringLiteral("6 Channels");
    default:
        return QString::number(channels);
    }
}

QString encoderText(const QString& encoder)
{
    return encoder.isEmpty() ? QStringLiteral("Default") : encoder;
}

bool readSizeText(const QString& text, int* width, int* height)
{
    const qsizetype star = text.indexOf(QLatin1Char('*'));
    if (star < 0)
        return false;
    parseWholeNumber(text.left(star), width);
    parseWholeNumber(text.mid(star + 1), height);
    return true;
}

namespace {
QString FirstWord(const QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}
} // namespace

int64_t readVideoBitrate(const QString& text, int64_t old)
{
    if (text.isEmpty())
        return old;
    int kbps = 0;
    if (parseWholeNumber(FirstWord(text), &kbps))
        return int64_t(kbps) * 1000;
    return old / 1000 * 1000;
}

int64_t readAudioBitrate(const QString& text, int64_t old)
{
    if (text.isEmpty())
        return old;
    double kbps = 0;
    if (parseReal(FirstWord(text), &kbps))
        return std::llround(kbps * 1000.0);
    return std::llround(static_cast<double>(old) / 1000.0 * 1000.0);
}

QString leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i].isDigit() || text[i] == QLatin1Char('.')))
        ++i;
    return text.left(i);
}

double readFrameRate(const QString& text, double old)
{
    double v = 0;
    const QString number = leadingNumber(text);
    if (number.isEmpty() || !parseReal(number, &v))
        return old;
    return v;
}

int64_t readSampleRate(const QString& text, int64_t old)
{
    int v = 0;
    if (!parseWholeNumber(leadingNumber(text), &v))
        return old;
    return v;
}

int readChannels(const QString& text, int old)
{
    int v = 0;
    if (text.isEmpty() || !parseWholeNumber(text.left(1), &v))
        return old;
    return v;
}

int readVolume(const QString& text)
{
    int v = 0;
    if (!parseWholeNumber(text, &v))
        return -1;
    return v;
}

} // namespace quillon
