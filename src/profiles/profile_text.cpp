/*
 * Converts a task's output values to and from the texts shown in the quality boxes, and tells
 * which audio encoders are lossless so that bit-depth choices can be offered. The writers turn
 * special values (a kept source size, kKeepSourceAudio, constant quality, VBR) into fixed texts,
 * and each matching reader turns a chosen or typed text back into a value. A reader returns the
 * caller's old value when the text does not parse. Every number goes through parseReal, which uses
 * the C locale, or parseWholeNumber, and both trim blanks first.
 */
#include "profile_text.h"

#include "core/rate_modes.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace quillon {

const QString kOriginalText = QStringLiteral("Original");

QString shortestDecimal(double value)
{
    // 'g' with 15 significant digits drops trailing zeros and never depends on the locale.
    return QString::number(value, 'g', 15);
}

bool parseReal(const QString& text, double* value)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    // value may be null to test the text only. On failure *value is left untouched, which is what
    // lets readSizeText keep an unreadable side.
    if (ok && value)
        *value = v;
    return ok;
}

bool parseWholeNumber(const QString& text, int* value)
{
    bool ok = false;
    // Base 10 only, so "0x10" fails. A number outside the int range also fails.
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok && value)
        *value = v;
    return ok;
}

QString sizeText(int width, int height)
{
    // A size that keepsSourceSize accepts shows as kOriginalText. Any other size shows as "W*H",
    // so 320 and 240 give "320*240", the form that readSizeText splits at the '*'.
    if (keepsSourceSize(width, height))
        return kOriginalText;
    return QStringLiteral("%1*%2").arg(width).arg(height);
}

QString videoBitrateText(int64_t bitsPerSecond)
{
    if (isConstantQuality(bitsPerSecond))
        return QStringLiteral("Quality %1 (CRF)").arg(constantQualityOf(bitsPerSecond));
    // Integer division drops the remainder: 768500 shows as "768 kbps", and readVideoBitrate turns
    // that back into 768000.
    return QString::number(bitsPerSecond / 1000) + QStringLiteral(" kbps");
}

QString frameRateText(double framesPerSecond)
{
    // Zero or a negative rate means the source's rate. 29.97 gives "29.97 fps".
    if (framesPerSecond <= 0)
        return kOriginalText;
    return shortestDecimal(framesPerSecond) + QStringLiteral(" fps");
}

QString audioBitrateText(int64_t bitsPerSecond)
{
    if (isVariableBitrate(bitsPerSecond)) {
        const VbrChoice c = vbrChoiceOf(bitsPerSecond);
        QString text = QStringLiteral("VBR ~%1 kbps").arg(c.kbps);
        // Only scales 1 and 2 get a suffix. Scale 1, level 2 at 190 kbps gives "VBR ~190 kbps
        // (V2)". Any other scale shows the kbps alone, and readAudioBitrate's pattern accepts both
        // forms.
        if (c.scale == 1 || c.scale == 2)
            text += QStringLiteral(" (%1%2)").arg(c.scale == 1 ? 'V' : 'q').arg(c.level);
        return text;
    }
    // Real division keeps fractions: 22500 gives "22.5 kbps" and 128000 gives "128 kbps".
    return shortestDecimal(static_cast<double>(bitsPerSecond) / 1000.0) + QStringLiteral(" kbps");
}

QString sampleRateText(int64_t hertz)
{
    if (hertz == kKeepSourceAudio)
        return kOriginalText;
    return QString::number(hertz) + QStringLiteral(" Hz");
}

QString channelsText(int channels)
{
    // Counts without a name of their own, such as 4, show as the bare number.
    switch (channels) {
    case kKeepSourceAudio:
        return kOriginalText;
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
    // Only the exact, case-sensitive text matches, and it sets both sides to kKeepSourceSize.
    if (text == kOriginalText) {
        *width = *height = kKeepSourceSize;
        return true;
    }
    const qsizetype star = text.indexOf(QLatin1Char('*'));
    if (star < 0)
        return false;
    // The parse results are ignored, so "320*abc" changes only the width and still returns true.
    parseWholeNumber(text.left(star), width);
    parseWholeNumber(text.mid(star + 1), height);
    return true;
}

namespace {
QString FirstWord(const QString& text)
{
    // Cuts off the unit: "768 kbps" gives "768". A text without a blank comes back whole.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}
} // namespace

int64_t readVideoBitrate(const QString& text, int64_t old)
{
    if (text.isEmpty())
        return old;
    // One or two digits only, as videoBitrateText writes them. The static pattern is compiled
    // once.
    static const QRegularExpression kQuality(QStringLiteral("^Quality (\\d{1,2}) \\(CRF\\)$"));
    const QRegularExpressionMatch quality = kQuality.match(text);
    if (quality.hasMatch())
        return constantQualityValue(quality.captured(1).toInt());
    int kbps = 0;
    // Whole kbps only. "768.5 kbps" fails here and falls through to the last line.
    if (parseWholeNumber(FirstWord(text), &kbps))
        return int64_t(kbps) * 1000;
    // Keeps old rounded down to whole kilobits: 768500 gives 768000. An old value of -1 gives 0.
    return old / 1000 * 1000;
}

int64_t readAudioBitrate(const QString& text, int64_t old)
{
    if (text.isEmpty())
        return old;
    static const QRegularExpression kVbr(
        QStringLiteral("^VBR ~(\\d{1,4}) kbps(?: \\(([Vq])(\\d{1,2})\\))?$"));
    const QRegularExpressionMatch vbr = kVbr.match(text);
    if (vbr.hasMatch()) {
        VbrChoice c;
        c.kbps = vbr.captured(1).toInt();
        if (!vbr.captured(2).isEmpty()) {
            c.scale = vbr.captured(2) == QLatin1String("V") ? 1 : 2;
            c.level = vbr.captured(3).toInt();
        }
        // "VBR ~0 kbps" is not taken as VBR. FirstWord then yields "VBR", which fails parseReal
        // and ends at the last line.
        if (c.kbps > 0)
            return vbrValue(c);
    }
    double kbps = 0;
    // Fractions are allowed: "96.5 kbps" gives 96500. llround rounds halves away from zero.
    if (parseReal(FirstWord(text), &kbps))
        return std::llround(kbps * 1000.0);
    // Unlike the video reader, this gives old back up to rounding, so -1 stays -1.
    return std::llround(static_cast<double>(old) / 1000.0 * 1000.0);
}

QString leadingNumber(const QString& text)
{
    qsizetype i = 0;
    // Stops at the first character that is neither a digit nor '.'. "29.97 fps" gives "29.97",
    // while " 25" gives an empty text because of the leading blank.
    while (i < text.size() && (text[i].isDigit() || text[i] == QLatin1Char('.')))
        ++i;
    return text.left(i);
}

double readFrameRate(const QString& text, double old)
{
    // 0 is the rate that frameRateText shows as kOriginalText.
    if (text == kOriginalText)
        return 0;
    double v = 0;
    const QString number = leadingNumber(text);
    // "1.2.3" passes leadingNumber but fails parseReal, so old is kept.
    if (number.isEmpty() || !parseReal(number, &v))
        return old;
    return v;
}

int64_t readSampleRate(const QString& text, int64_t old)
{
    if (text == kOriginalText)
        return kKeepSourceAudio;
    int v = 0;
    if (!parseWholeNumber(leadingNumber(text), &v))
        return old;
    return v;
}

int readChannels(const QString& text, int old)
{
    if (text == kOriginalText)
        return kKeepSourceAudio;
    int v = 0;
    // Only the first character is read: "2 Channels Stereo" gives 2 and "6 Channels" gives 6.
    if (text.isEmpty() || !parseWholeNumber(text.left(1), &v))
        return old;
    return v;
}

QString bitDepthText(int bits)
{
    if (bits == kKeepSourceAudio)
        return kOriginalText;
    // Any value other than kKeepSourceAudio, 16 or 24 gives an empty text.
    if (bits == 16 || bits == 24)
        return QStringLiteral("%1 bit").arg(bits);
    return QString();
}

int readBitDepth(const QString& text, int old)
{
    if (text == kOriginalText)
        return kKeepSourceAudio;
    int v = 0;
    // Only 16 and 24 pass, so "20 bit" keeps old. QualityOverrides passes -1 as old and treats -1
    // as a failure.
    if (!parseWholeNumber(leadingNumber(text), &v) || (v != 16 && v != 24))
        return old;
    return v;
}

bool isLosslessEncoder(const QString& encoder)
{
    // Case-insensitive, so "FLAC" and "pcm_s16le" both count.
    const QString e = encoder.toLower();
    return e == QLatin1String("flac") || e == QLatin1String("alac") ||
           e.startsWith(QLatin1String("pcm_"));
}

QString bitDepthChoices(const QString& audioEncoderList, const QString& audioEncoder)
{
    bool lossless = isLosslessEncoder(audioEncoder);
    // The names are comma-separated and each one is trimmed. One lossless name anywhere is enough,
    // and an empty list splits into a single empty name, which is not lossless.
    for (const QString& name : audioEncoderList.split(QLatin1Char(',')))
        lossless = lossless || isLosslessEncoder(name.trimmed());
    return lossless ? QStringLiteral("Original, 16 bit, 24 bit") : QString();
}

int readVolume(const QString& text)
{
    int v = 0;
    // Any text that is no whole number, "Keep original volume" included, gives -1. The range is
    // not checked here.
    if (!parseWholeNumber(text, &v))
        return -1;
    return v;
}

} // namespace quillon
