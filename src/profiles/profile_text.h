#pragma once
#include <QString>
#include <cstdint>

namespace quillon {

// The first choice of the size and frame-rate lists of video profiles and of the sample-rate,
// channel and bit-depth lists of lossless profiles: the source's own size, rate, channels or
// depth (stored as Width = Height = -1, Frame_Rate 0 and -2 for the audio values, see
// core/rate_modes.h).
extern const QString kOriginalText;

// Text forms under which a task's values are looked up among a profile's choices, and the
// readers that turn a chosen or typed text back into a value. Numbers are always written and
// read with "." as decimal separator, whatever the locale: the choice lists are written so.

// Besides the plain forms, the choices of tasks/rate_modes.h have texts of their own: "Original"
// for a kept size (a side below 0) and a kept rate (0 or less), "Quality 23 (CRF)" for constant
// quality, "VBR ~190 kbps (V2)", "VBR ~160 kbps (q5)" or "VBR ~96 kbps" for VBR audio. The
// readers below take these texts back to the same values.
QString sizeText(int width, int height);         // "320*240"
QString videoBitrateText(int64_t bitsPerSecond); // 1000-s dropped remainder: "768 kbps"
QString frameRateText(double framesPerSecond);   // shortest form: "29.97 fps", "25 fps"
QString audioBitrateText(int64_t bitsPerSecond); // shortest form: "128 kbps", "22.5 kbps"
QString sampleRateText(int64_t hertz);           // "44100 Hz"
QString channelsText(int channels);              // "1 Channel Mono", "2 Channels Stereo", ...
QString encoderText(const QString& encoder);     // "Default" for an empty name

// Shortest decimal text of a real ("29.97", "25", "23.976").
QString shortestDecimal(double value);
// Reads a real written with "." ; false when the text is not one.
bool parseReal(const QString& text, double* value);
// Reads a decimal whole number (32-bit); false when the text is not one.
bool parseWholeNumber(const QString& text, int* value);

// Width and height from "W*H": each part that is no whole number leaves its value unchanged;
// false (nothing changed) when the text has no "*".
bool readSizeText(const QString& text, int* width, int* height);
// Video bit rate from "768 kbps" (cut at the first blank, times 1000). A text that is no whole
// number keeps the old rate rounded down to whole kilobits; an empty text keeps it as it is.
int64_t readVideoBitrate(const QString& text, int64_t old);
// Audio bit rate from "96.5 kbps": the real before the first blank times 1000, rounded. A text
// that is no number keeps the old rate; an empty text keeps it as it is.
int64_t readAudioBitrate(const QString& text, int64_t old);
// The leading run of digits and "." of a text ("29.97 fps" -> "29.97").
QString leadingNumber(const QString& text);
// Frame rate from "29.97 fps"; unchanged when the text has no number in front.
double readFrameRate(const QString& text, double old);
// Sample rate from "44100 Hz"; unchanged when the leading number is no whole number.
int64_t readSampleRate(const QString& text, int64_t old);
// Channel count from the first character ("2 Channels Stereo" -> 2); unchanged otherwise.
int readChannels(const QString& text, int old);
// Bit depth: "Original", "16 bit", "24 bit"; empty for the encoder's own choice.
QString bitDepthText(int bits);
// Bit depth from "Original", "16 bit" or "24 bit" (or "16", "24"); unchanged otherwise.
int readBitDepth(const QString& text, int old);
// Encoders whose output decodes to exactly the samples given: FLAC, ALAC and PCM.
bool isLosslessEncoder(const QString& encoder);
// The bit depth choices of a profile with these audio encoders ("Original, 16 bit, 24 bit" when
// one of them is lossless, else none). They are not stored in format.dat: the depth of a
// lossless profile is chosen by the program.
QString bitDepthChoices(const QString& audioEncoderList, const QString& audioEncoder);
// Volume 0..255 from its text; -1 for anything that is no whole number
// ("Keep original volume").
int readVolume(const QString& text);

} // namespace quillon
