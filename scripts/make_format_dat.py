#!/usr/bin/env python3
"""Writes resources/format.dat, the profile catalogue, from the table below.

The layout is line-oriented: the reader takes values by line position (see
src/profiles/profile_catalogue.cpp), so every record has the same lines in the same order.
Lines end with CR LF. Run from anywhere: python3 scripts/make_format_dat.py
"""
import os

KBPS = " kbps"

def kbps(*values):
    return ", ".join(f"{v}{KBPS}" for v in values)

def hz(*values):
    return ", ".join(f"{v} Hz" for v in values)

def fps(*values):
    return ", ".join(f"{v} fps" for v in values)

def sizes(*values):
    return ", ".join(values)


# Choices that are no plain number (src/tasks/rate_modes.h holds how they are stored):
# "Original" keeps the source's size (Width = Height = -1) or rate (Frame_Rate 0);
# "Quality N (CRF)" is constant quality, stored as Video_Bitrate -(1000 + N);
# "VBR ~K kbps (V2)" is variable bit rate around K, stored as Audio_Bitrate
# -(K * 1000 + scale * 100 + level), scale 1 for LAME "V" levels, 2 for Vorbis "q", 0 none.
ORIGINAL = "Original"
KEEP_SIZE = -1
KEEP_RATE = 0
# The format tag of device profiles: their frame size is a largest size, a smaller source keeps
# its own (src/conversion/options_builder.cpp, kFitDownTag).
FIT_DOWN = "fit"


def crf(n):
    return f"Quality {n} (CRF)"


def crf_value(n):
    return -(1000 + n)


def vbr(kbps, level=None):
    if level is None:
        return f"VBR ~{kbps} kbps"
    return f"VBR ~{kbps} kbps ({level})"


def vbr_value(kbps, level=None):
    scale, number = 0, 0
    if level is not None:
        scale = {"V": 1, "q": 2}[level[0]]
        number = int(level[1:])
    return -(kbps * 1000 + scale * 100 + number)


def joined(*parts):
    return ", ".join(p for p in parts if p)


MONO_STEREO = "1 Channel Mono, 2 Channels Stereo"
UP_TO_SIX = "1 Channel Mono, 2 Channels Stereo, 6 Channels"
OPUS_VBR = joined(vbr(64), vbr(96), vbr(128), vbr(160))
MODERN_FPS = fps(23.976, 24, 25, 29.97, 30, 50, 59.94, 60)
HD_SIZES = ("640*360", "854*480", "1280*720", "1920*1080", "2560*1440", "3840*2160")
PCM_RATES = hz(8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000)

# General video profiles keep the source's size and frame rate by default; the choices of fixed
# sizes stay for whoever wants one. Profiles for a device or a site scale down to their size,
# never up (FIT_DOWN); the formats of fixed standard sizes (3GP, Video CD, DVD) keep them.
# Audio profiles first, then video, then devices and the web (the picker shows them in this
# order); every profile sits in category 1 ("Common Audio").
PROFILES = [
    dict(ext=".mp3", icon="ICONMP3", name="MP3 - MPEG Layer-3 Audio",
         desc="The most widely supported compressed audio format: plays on practically every "
              "computer, phone, car stereo and portable player. 128 kbps suits everyday "
              "listening, 192 kbps and above keep more detail for music libraries.",
         abr=joined(kbps(32, 48, 64, 96, 112, 128, 160, 192, 224, 256, 320),
                    vbr(245, "V0"), vbr(190, "V2"), vbr(165, "V4"), vbr(130, "V5")),
         sr=hz(11025, 16000, 22050, 24000, 32000, 44100, 48000), ch=MONO_STEREO,
         aenc="libmp3lame", d_sr=44100, d_abr=128000, d_ch=2),
    dict(ext=".m4a", icon="ICONM4A", name="M4A - MPEG-4 Audio (AAC)",
         desc="AAC audio in an MPEG-4 file, the format of iTunes, iPhone, iPod and most modern "
              "phones. Sounds better than MP3 at the same bit rate.",
         abr=kbps(64, 96, 128, 160, 192, 256, 320),
         sr=hz(22050, 24000, 32000, 44100, 48000), ch=UP_TO_SIX,
         aenc="aac", d_sr=44100, d_abr=128000, d_ch=2),
    dict(ext=".aac", icon="ICONAAC", name="AAC - Advanced Audio Coding",
         desc="Raw AAC audio stream (ADTS). Efficient lossy compression for players and phones "
              "that read plain .aac files.",
         abr=kbps(64, 96, 128, 160, 192, 256, 320),
         sr=hz(22050, 24000, 32000, 44100, 48000), ch=UP_TO_SIX,
         aenc="aac", d_sr=44100, d_abr=128000, d_ch=2),
    dict(ext=".ac3", icon="ICONAC3", name="AC3 - Dolby Digital Audio",
         desc="Dolby Digital audio as used on DVDs and in home cinema systems. Keeps up to "
              "5.1 surround channels; 192 kbps for stereo, 384 kbps and more for surround.",
         abr=kbps(96, 128, 160, 192, 224, 256, 320, 384, 448, 512, 640),
         sr=hz(32000, 44100, 48000), ch=UP_TO_SIX,
         aenc="ac3", d_sr=48000, d_abr=192000, d_ch=2),
    dict(ext=".aiff", icon="ICONAIFF", name="AIFF - Audio Interchange File Format",
         desc="Uncompressed 16-bit audio in Apple's interchange format, read by Mac "
              "applications and audio editors. Full quality, large files.",
         abr=kbps(1411.2), sr=PCM_RATES, ch=UP_TO_SIX,
         aenc="pcm_s16be", d_sr=44100, d_abr=1411200, d_ch=2),
    dict(ext=".au", icon="ICONWAV", name="AU - Sun Audio",
         desc="Uncompressed 16-bit audio in the Sun/NeXT format, common on Unix systems and in "
              "Java applications.",
         abr=kbps(1411.2), sr=PCM_RATES, ch=MONO_STEREO,
         aenc="pcm_s16be", d_sr=44100, d_abr=1411200, d_ch=2),
    dict(ext=".flac", icon="ICONFLAC", name="FLAC - Free Lossless Audio Codec",
         desc="Lossless compression: every sample of the source is kept while the file "
              "shrinks to about half of an uncompressed one. For archives and hi-fi players.",
         abr="", sr=PCM_RATES, ch=UP_TO_SIX,
         aenc="flac", d_sr=44100, d_abr=0, d_ch=2),
    dict(ext=".mka", icon="ICONMKA", name="MKA - Matroska Audio",
         desc="Audio in the open Matroska container, which takes nearly any audio codec. "
              "Choose Vorbis, MP3, AAC or lossless FLAC as the encoder.",
         abr=kbps(96, 128, 160, 192, 256, 320),
         sr=hz(32000, 44100, 48000), ch=MONO_STEREO,
         aenc="libvorbis, libmp3lame, aac, flac", d_sr=44100, d_abr=192000, d_ch=2),
    dict(ext=".mp2", icon="ICONAV", name="MP2 - MPEG Layer-2 Audio",
         desc="MPEG-1 Layer II audio, used by digital radio (DAB), broadcast and video CDs. "
              "Robust and quick to encode.",
         abr=kbps(64, 96, 112, 128, 160, 192, 224, 256, 320, 384),
         sr=hz(32000, 44100, 48000), ch=MONO_STEREO,
         aenc="mp2, libtwolame", d_sr=44100, d_abr=192000, d_ch=2),
    dict(ext=".ogg", icon="ICONOGG", name="OGG - Ogg Vorbis Audio",
         desc="Free and open lossy audio format, patent-free, used by games, Linux players and "
              "many streaming services. Better than MP3 at equal bit rates.",
         abr=joined(kbps(64, 96, 112, 128, 160, 192, 224, 256, 320),
                    vbr(128, "q4"), vbr(160, "q5"), vbr(192, "q6"), vbr(256, "q8")),
         sr=hz(32000, 44100, 48000), ch=MONO_STEREO,
         aenc="libvorbis", d_sr=44100, d_abr=128000, d_ch=2),
    dict(ext=".wav", icon="ICONWAV", name="WAV - Waveform Audio",
         desc="Uncompressed 16-bit PCM audio, the standard of Windows and of CD ripping and "
              "editing software. Full quality, about 10 MB per minute of stereo.",
         abr=kbps(1411.2), sr=PCM_RATES, ch=UP_TO_SIX,
         aenc="pcm_s16le", d_sr=44100, d_abr=1411200, d_ch=2),
    dict(ext=".wma", icon="ICONWMA", name="WMA - Windows Media Audio",
         desc="Windows Media Audio 2, played by Windows Media Player, Xbox and many portable "
              "players.",
         abr=kbps(64, 96, 128, 160, 192),
         sr=hz(22050, 32000, 44100, 48000), ch=MONO_STEREO,
         aenc="wmav2", d_sr=44100, d_abr=128000, d_ch=2),
    dict(ext=".opus", icon="ICONOGG", name="OPUS - Opus Audio",
         desc="The modern open codec for speech and music: excellent quality at low bit rates, "
              "used by web browsers, WhatsApp and Discord. Works at 48 kHz inside.",
         abr=joined(kbps(32, 48, 64, 96, 128, 160, 192, 256), OPUS_VBR),
         sr=hz(8000, 12000, 16000, 24000, 48000), ch=MONO_STEREO,
         aenc="libopus", d_sr=48000, d_abr=128000, d_ch=2),
    dict(ext=".m4a", icon="ICONM4A", name="M4A - Apple Lossless (ALAC)",
         desc="Apple Lossless audio in an MPEG-4 file: every sample kept, about half the size "
              "of WAV. Plays in iTunes, Apple Music, on iPhone and iPad and in VLC.",
         abr="", sr=hz(44100, 48000, 88200, 96000), ch=UP_TO_SIX,
         aenc="alac", d_sr=44100, d_abr=0, d_ch=2),
    dict(ext=".flac", tag="24", icon="ICONFLAC", name="FLAC - Lossless Audio, 24-bit",
         desc="FLAC with 24-bit samples for high-resolution masters and archives: keeps the full "
              "depth of studio recordings and of 24-bit sources.",
         abr="", sr=hz(44100, 48000, 88200, 96000, 176400, 192000), ch=UP_TO_SIX,
         aenc="flac", d_sr=48000, d_abr=0, d_ch=2),
    dict(ext=".wav", icon="ICONWAV", name="WAV - Waveform Audio, 24-bit",
         desc="Uncompressed 24-bit PCM, the working format of audio editors and video editing "
              "suites. Full quality, about 17 MB per minute of stereo at 48 kHz.",
         abr=kbps(2304), sr=hz(44100, 48000, 88200, 96000), ch=UP_TO_SIX,
         aenc="pcm_s24le", d_sr=48000, d_abr=2304000, d_ch=2),
    dict(ext=".webm", icon="ICONWEBM", name="WEBM - Opus Audio (WebM)",
         desc="Opus sound in a WebM file, the audio format web browsers play natively. Very "
              "good quality at low bit rates; VBR choices give the best sound for the size.",
         abr=joined(kbps(48, 64, 96, 128, 160, 192, 256), OPUS_VBR),
         sr=hz(16000, 24000, 48000), ch=MONO_STEREO,
         aenc="libopus", d_sr=48000, d_abr=vbr_value(128), d_ch=2),
    # Video
    dict(ext=".mp4", icon="ICONMP4", name="MP4 - MPEG-4 H.264 Video",
         desc="H.264 video with AAC audio in an MP4 file: the format of the web, phones, "
              "tablets, game consoles and smart TVs.",
         size=sizes(ORIGINAL, "320*240", "480*320", "640*360", "640*480", "720*480", "854*480",
                    "1280*720", "1920*1080"),
         fr=joined(ORIGINAL, fps(23.976, 24, 25, 29.97, 30)),
         vbr=joined(kbps(384, 512, 768, 1000, 1500, 2000, 2500, 3000, 4000, 6000, 8000),
                    crf(18), crf(23), crf(28)),
         abr=kbps(64, 96, 128, 160, 192), sr=hz(32000, 44100, 48000), ch=MONO_STEREO,
         aenc="aac", venc="libx264, mpeg4",
         w=KEEP_SIZE, h=KEEP_SIZE, d_vbr=2500000, d_fr=KEEP_RATE, d_sr=44100, d_abr=128000, d_ch=2),
    dict(ext=".avi", icon="ICONAVI", name="AVI - MPEG-4 Video",
         desc="MPEG-4 Part 2 video with MP3 audio in an AVI file, played by DVD players with "
              "DivX support and by nearly every media player.",
         size=sizes(ORIGINAL, "320*240", "480*360", "640*360", "640*480", "720*480", "720*576",
                    "1280*720"),
         fr=joined(ORIGINAL, fps(23.976, 24, 25, 29.97, 30)),
         vbr=kbps(512, 768, 1000, 1200, 1500, 2000, 3000),
         abr=kbps(64, 96, 128, 160, 192), sr=hz(32000, 44100, 48000), ch=MONO_STEREO,
         aenc="libmp3lame", venc="mpeg4",
         w=KEEP_SIZE, h=KEEP_SIZE, d_vbr=1200000, d_fr=KEEP_RATE, d_sr=44100, d_abr=128000, d_ch=2),
    dict(ext=".avi", icon="ICONAVI", name="AVI - XviD Video",
         desc="XviD MPEG-4 video with MP3 audio in an AVI file, for standalone DVD players and "
              "older media players.",
         size=sizes(ORIGINAL, "320*240", "480*360", "640*360", "640*480", "720*480", "720*576",
                    "1280*720"),
         fr=joined(ORIGINAL, fps(23.976, 24, 25, 29.97, 30)),
         vbr=kbps(512, 768, 1000, 1200, 1500, 2000, 3000),
         abr=kbps(64, 96, 128, 160, 192), sr=hz(32000, 44100, 48000), ch=MONO_STEREO,
         aenc="libmp3lame", venc="libxvid",
         w=KEEP_SIZE, h=KEEP_SIZE, d_vbr=1200000, d_fr=KEEP_RATE, d_sr=44100, d_abr=128000, d_ch=2),
    dict(ext=".wmv", icon="ICONWMV", name="WMV - Windows Media Video",
         desc="Windows Media Video 8 with WMA audio, for Windows Media Player, PowerPoint and "
              "Windows-based devices.",
         size=sizes(ORIGINAL, "320*240", "480*360", "640*480", "720*480", "1280*720"),
         fr=joined(ORIGINAL, fps(15, 24, 25, 29.97, 30)),
         vbr=kbps(384, 512, 768, 1000, 1500, 2000),
         abr=kbps(64, 96, 128, 160, 192), sr=hz(22050, 32000, 44100, 48000), ch=MONO_STEREO,
         aenc="wmav2, wmav1", venc="wmv2, wmv1",
         w=KEEP_SIZE, h=KEEP_SIZE, d_vbr=1000000, d_fr=KEEP_RATE, d_sr=44100, d_abr=128000, d_ch=2),
    dict(ext=".flv", icon="ICONFLV", name="FLV - Flash Video",
         desc="Sorenson Spark video with MP3 audio in a Flash Video file, for older web players "
              "and video sites.",
         size=sizes(ORIGINAL, "320*240", "400*300", "480*360", "640*480"),
         fr=joined(ORIGINAL, fps(15, 24, 25, 29.97, 30)),
         vbr=kbps(256, 384, 512, 768, 1000),
         abr=kbps(64, 96, 128), sr=hz(11025, 22050, 44100), ch=MONO_STEREO,
         aenc="libmp3lame", venc="flv",
         w=KEEP_SIZE, h=KEEP_SIZE, d_vbr=512000, d_fr=KEEP_RATE, d_sr=22050, d_abr=64000, d_ch=2),
    dict(ext=".3gp", icon="ICON3GP", name="3GP - Mobile Phone Video",
         desc="Small video for mobile phones: H.263 or MPEG-4 video with AAC audio in a 3GP "
              "file, at the classic QCIF and CIF screen sizes.",
         size=sizes("128*96", "176*144", "352*288"),
         fr=fps(10, 12, 15, 25, 29.97),
         vbr=kbps(64, 96, 128, 192, 256, 384),
         abr=kbps(12.2, 24, 32, 48, 64, 96), sr=hz(8000, 16000, 22050, 44100),
         ch=MONO_STEREO,
         aenc="aac", venc="h263, mpeg4",
         w=176, h=144, d_vbr=128000, d_fr=15000, d_sr=22050, d_abr=32000, d_ch=1),
    dict(ext=".mpg", tag="mpg1", icon="ICONMPEG1", name="MPEG-1 Video",
         desc="MPEG-1 video with MP2 audio, the format of Video CDs. Plays in virtually any "
              "player, including very old ones.",
         size=sizes("320*240", "352*240", "352*288", "640*480"),
         fr=fps(23.976, 24, 25, 29.97, 30),
         vbr=kbps(768, 1000, 1150, 1500, 2000),
         abr=kbps(128, 160, 192, 224, 256), sr=hz(32000, 44100, 48000), ch=MONO_STEREO,
         aenc="mp2", venc="mpeg1video",
         w=352, h=288, d_vbr=1150000, d_fr=25000, d_sr=44100, d_abr=224000, d_ch=2),
    dict(ext=".mpg", tag="mpg2", icon="ICONMPEG2", name="MPEG-2 Video",
         desc="MPEG-2 video with MP2 or AC3 audio in a program stream, the format of DVD video "
              "and digital television.",
         size=sizes("352*480", "352*576", "720*480", "720*576", "1280*720", "1920*1080"),
         fr=fps(23.976, 24, 25, 29.97, 30),
         vbr=kbps(2000, 3000, 4000, 5000, 6000, 8000),
         abr=kbps(128, 192, 224, 256, 384), sr=hz(44100, 48000), ch=MONO_STEREO,
         aenc="mp2, ac3", venc="mpeg2video",
         w=720, h=576, d_vbr=5000000, d_fr=25000, d_sr=48000, d_abr=224000, d_ch=2),
    dict(ext=".mkv", icon="ICONMKV", name="MKV - Matroska Video",
         desc="H.264 video in the open Matroska container with AAC, Vorbis or MP3 audio. "
              "Holds HD video well and is played by most software players.",
         size=sizes(ORIGINAL, "640*360", "640*480", "854*480", "1280*720", "1920*1080"),
         fr=joined(ORIGINAL, fps(23.976, 24, 25, 29.97, 30)),
         vbr=joined(kbps(1000, 1500, 2000, 2500, 4000, 6000, 8000), crf(18), crf(23), crf(28)),
         abr=kbps(96, 128, 160, 192, 256), sr=hz(44100, 48000), ch=MONO_STEREO,
         aenc="aac, libvorbis, libmp3lame", venc="libx264",
         w=KEEP_SIZE, h=KEEP_SIZE, d_vbr=2500000, d_fr=KEEP_RATE, d_sr=48000, d_abr=160000, d_ch=2),
    dict(ext=".mov", icon="ICONMOV", name="MOV - QuickTime Video",
         desc="H.264 or MPEG-4 video with AAC audio in a QuickTime movie, for Mac computers, "
              "iMovie and Final Cut.",
         size=sizes(ORIGINAL, "320*240", "640*360", "640*480", "1280*720", "1920*1080"),
         fr=joined(ORIGINAL, fps(23.976, 24, 25, 29.97, 30)),
         vbr=joined(kbps(768, 1000, 1500, 2000, 2500, 4000, 6000), crf(18), crf(23), crf(28)),
         abr=kbps(96, 128, 160, 192), sr=hz(44100, 48000), ch=MONO_STEREO,
         aenc="aac", venc="libx264, mpeg4",
         w=KEEP_SIZE, h=KEEP_SIZE, d_vbr=1500000, d_fr=KEEP_RATE, d_sr=44100, d_abr=128000, d_ch=2),
    dict(ext=".webm", icon="ICONWEBM", name="WEBM - VP9 Video (WebM)",
         desc="VP9 video with Opus sound in a WebM file, played by every web browser and by "
              "YouTube. Keeps the source's size and rate unless told otherwise.",
         size=sizes(ORIGINAL, *HD_SIZES), fr=joined(ORIGINAL, MODERN_FPS),
         vbr=joined(crf(24), crf(31), crf(36), kbps(500, 1000, 1500, 2500, 4000, 6000, 9000)),
         abr=joined(kbps(64, 96, 128, 160, 192, 256), OPUS_VBR), sr=hz(48000), ch=MONO_STEREO,
         aenc="libopus, libvorbis", venc="libvpx-vp9",
         w=KEEP_SIZE, h=KEEP_SIZE, d_vbr=crf_value(31), d_fr=KEEP_RATE, d_sr=48000,
         d_abr=vbr_value(128), d_ch=2),
    dict(ext=".webm", icon="ICONWEBM", name="WEBM - AV1 Video (WebM)",
         desc="AV1 video (libaom) with Opus sound in a WebM file: about a third smaller than "
              "H.264 at equal quality. Plays in current browsers, Android and VLC.",
         size=sizes(ORIGINAL, *HD_SIZES), fr=joined(ORIGINAL, MODERN_FPS),
         vbr=joined(crf(30), crf(35), crf(40), kbps(500, 1000, 1500, 2500, 4000, 6000)),
         abr=joined(kbps(64, 96, 128, 160, 192, 256), OPUS_VBR), sr=hz(48000), ch=MONO_STEREO,
         aenc="libopus", venc="libaom-av1",
         w=KEEP_SIZE, h=KEEP_SIZE, d_vbr=crf_value(35), d_fr=KEEP_RATE, d_sr=48000,
         d_abr=vbr_value(128), d_ch=2),
    dict(ext=".mkv", icon="ICONMKV", name="MKV - AV1 Video (Matroska)",
         desc="AV1 video with Opus sound in a Matroska file, for archiving films and series at "
              "a small size. Plays in VLC, mpv, Kodi and current browsers.",
         size=sizes(ORIGINAL, *HD_SIZES), fr=joined(ORIGINAL, MODERN_FPS),
         vbr=joined(crf(28), crf(32), crf(38), kbps(1000, 2000, 3000, 4000, 6000, 8000)),
         abr=joined(kbps(64, 96, 128, 160, 192, 256), OPUS_VBR), sr=hz(48000),
         ch=MONO_STEREO + ", 6 Channels",
         aenc="libopus", venc="libaom-av1",
         w=KEEP_SIZE, h=KEEP_SIZE, d_vbr=crf_value(32), d_fr=KEEP_RATE, d_sr=48000,
         d_abr=vbr_value(128), d_ch=2),
    dict(ext=".mp4", icon="ICONHDMP4", name="MP4 - HEVC Video (H.265)",
         desc="HEVC (H.265) video with AAC audio in an MP4 file tagged for Apple devices: half "
              "the size of H.264 at equal quality. Plays on iPhone, Mac, smart TVs and VLC.",
         size=sizes(ORIGINAL, *HD_SIZES), fr=joined(ORIGINAL, MODERN_FPS),
         vbr=joined(crf(22), crf(26), crf(28), kbps(1000, 2000, 3000, 4000, 6000, 8000, 12000)),
         abr=kbps(96, 128, 160, 192, 256), sr=hz(44100, 48000), ch=UP_TO_SIX,
         aenc="aac", venc="libx265",
         w=KEEP_SIZE, h=KEEP_SIZE, d_vbr=crf_value(26), d_fr=KEEP_RATE, d_sr=48000,
         d_abr=160000, d_ch=2),
    dict(ext=".mkv", icon="ICONMKV", name="MKV - HEVC Video (H.265)",
         desc="HEVC (H.265) video with AAC or FLAC sound in a Matroska file, for films and "
              "series at half the size of H.264. Plays in VLC, mpv, Kodi and on smart TVs.",
         size=sizes(ORIGINAL, *HD_SIZES), fr=joined(ORIGINAL, MODERN_FPS),
         vbr=joined(crf(22), crf(26), crf(28), kbps(1000, 2000, 3000, 4000, 6000, 8000, 12000)),
         abr=kbps(96, 128, 160, 192, 256), sr=hz(44100, 48000), ch=UP_TO_SIX,
         aenc="aac, flac", venc="libx265",
         w=KEEP_SIZE, h=KEEP_SIZE, d_vbr=crf_value(26), d_fr=KEEP_RATE, d_sr=48000,
         d_abr=160000, d_ch=2),
    dict(ext=".mov", icon="ICONHDMOV", name="MOV - Apple ProRes 422 (editing)",
         desc="Apple ProRes 422 (10-bit 4:2:2) with uncompressed PCM sound in a QuickTime "
              "movie: the intermediate format of Final Cut Pro, Premiere and DaVinci Resolve. "
              "Large files, fast editing, no visible loss.",
         size=sizes(ORIGINAL, "1280*720", "1920*1080", "3840*2160"),
         fr=joined(ORIGINAL, MODERN_FPS), vbr="",
         abr="", sr=hz(44100, 48000), ch=UP_TO_SIX,
         aenc="pcm_s16le, pcm_s24le", venc="prores_ks",
         w=KEEP_SIZE, h=KEEP_SIZE, d_vbr=0, d_fr=KEEP_RATE, d_sr=48000, d_abr=0, d_ch=2),
    dict(ext=".mov", icon="ICONHDMOV", name="MOV - Avid DNxHR HQ (editing)",
         desc="Avid DNxHR HQ (8-bit 4:2:2) with uncompressed PCM sound in a QuickTime movie, "
              "for Avid Media Composer, Premiere and DaVinci Resolve. Any frame size.",
         size=sizes(ORIGINAL, "1280*720", "1920*1080", "3840*2160"),
         fr=joined(ORIGINAL, MODERN_FPS), vbr="",
         abr="", sr=hz(44100, 48000), ch=UP_TO_SIX,
         aenc="pcm_s16le, pcm_s24le", venc="dnxhd",
         w=KEEP_SIZE, h=KEEP_SIZE, d_vbr=0, d_fr=KEEP_RATE, d_sr=48000, d_abr=0, d_ch=2),
    dict(ext=".gif", icon="ICONGIF", name="GIF - Animated GIF",
         desc="A silent animated picture for chats, forums and web pages. Each file gets its "
              "own 256-colour palette; keep clips short and small, GIF files grow quickly.",
         size=sizes(ORIGINAL, "320*180", "480*270", "640*360", "854*480"),
         fr=fps(8, 10, 12, 15, 20, 25), vbr="",
         abr="", sr="", ch="", aenc="", venc="gif",
         w=480, h=270, d_vbr=0, d_fr=12000, d_sr=0, d_abr=0, d_ch=0),
    # Devices and the web
    dict(ext=".mp4", tag=FIT_DOWN, icon="ICONIPHONE", name="Phone - MP4 1080p (iPhone, Android)",
         desc="H.264 High profile video up to 1080p with AAC sound in an MP4 file: plays on "
              "every iPhone and Android phone of the last ten years.",
         size=sizes(ORIGINAL, "854*480", "1280*720", "1920*1080"),
         fr=joined(ORIGINAL, fps(24, 25, 29.97, 30, 60)),
         vbr=joined(crf(21), crf(23), kbps(2000, 4000, 6000, 8000, 10000)),
         abr=kbps(96, 128, 160, 192), sr=hz(44100, 48000), ch=MONO_STEREO,
         aenc="aac", venc="libx264",
         w=1920, h=1080, d_vbr=crf_value(23), d_fr=KEEP_RATE, d_sr=48000, d_abr=160000, d_ch=2),
    dict(ext=".mp4", tag=FIT_DOWN, icon="ICONIPAD", name="Tablet - MP4 1080p (iPad, Android tablets)",
         desc="H.264 High profile video at 1080p with AAC sound for the larger screens of iPad "
              "and Android tablets; 1440p for the newest models.",
         size=sizes(ORIGINAL, "1280*720", "1920*1080", "2560*1440"),
         fr=joined(ORIGINAL, fps(24, 25, 29.97, 30, 60)),
         vbr=joined(crf(20), crf(23), kbps(4000, 6000, 8000, 12000)),
         abr=kbps(128, 160, 192, 256), sr=hz(44100, 48000), ch=MONO_STEREO,
         aenc="aac", venc="libx264",
         w=1920, h=1080, d_vbr=crf_value(20), d_fr=KEEP_RATE, d_sr=48000, d_abr=192000, d_ch=2),
    dict(ext=".mp4", tag=FIT_DOWN, icon="ICONXBOX", name="Game console - MP4 1080p (PlayStation, Xbox)",
         desc="H.264 video at 1080p with AAC sound, for the media players of PlayStation 4/5, "
              "Xbox One and Xbox Series consoles (from a USB stick or a media server).",
         size=sizes(ORIGINAL, "1280*720", "1920*1080"),
         fr=joined(ORIGINAL, fps(23.976, 24, 25, 29.97, 30, 50, 59.94, 60)),
         vbr=joined(crf(20), crf(23), kbps(4000, 6000, 8000, 12000, 15000)),
         abr=kbps(128, 160, 192, 256, 320), sr=hz(44100, 48000), ch=UP_TO_SIX,
         aenc="aac", venc="libx264",
         w=1920, h=1080, d_vbr=8000000, d_fr=KEEP_RATE, d_sr=48000, d_abr=192000, d_ch=2),
    dict(ext=".mp4", tag=FIT_DOWN, icon="ICONWALKMAN", name="Portable player - MP4 480p",
         desc="H.264 video at 480p, at most 30 frames per second, with AAC sound for portable "
              "media players with small screens (Walkman, FiiO, kids' players).",
         size=sizes("640*360", "854*480", "1280*720"),
         fr=fps(24, 25, 29.97, 30),
         vbr=joined(crf(23), kbps(768, 1000, 1500, 2000)),
         abr=kbps(96, 128, 160), sr=hz(44100, 48000), ch=MONO_STEREO,
         aenc="aac", venc="libx264",
         w=854, h=480, d_vbr=1500000, d_fr=29970, d_sr=44100, d_abr=128000, d_ch=2),
    dict(ext=".mp4", tag=FIT_DOWN, icon="ICONYTB", name="Web video 1080p",
         desc="H.264 at 1080p with AAC at 48 kHz, at the bit rates YouTube, Vimeo and social "
              "networks recommend for uploads: 8 Mbit/s for 30 fps, 12 Mbit/s for 60 fps.",
         size=sizes("1920*1080"),
         fr=joined(ORIGINAL, fps(24, 25, 29.97, 30, 50, 59.94, 60)),
         vbr=joined(crf(18), crf(20), kbps(8000, 12000)),
         abr=kbps(128, 192, 256, 384), sr=hz(48000), ch=MONO_STEREO,
         aenc="aac", venc="libx264",
         w=1920, h=1080, d_vbr=8000000, d_fr=KEEP_RATE, d_sr=48000, d_abr=384000, d_ch=2),
    dict(ext=".mp4", tag=FIT_DOWN, icon="ICONYTB", name="Web video 720p",
         desc="H.264 at 720p with AAC at 48 kHz, at the recommended upload rates for video "
              "sites: 5 Mbit/s for 30 fps, 7.5 Mbit/s for 60 fps. Smaller files, quicker uploads.",
         size=sizes("1280*720"),
         fr=joined(ORIGINAL, fps(24, 25, 29.97, 30, 50, 59.94, 60)),
         vbr=joined(crf(20), crf(23), kbps(5000, 7500)),
         abr=kbps(128, 192, 256, 384), sr=hz(48000), ch=MONO_STEREO,
         aenc="aac", venc="libx264",
         w=1280, h=720, d_vbr=5000000, d_fr=KEEP_RATE, d_sr=48000, d_abr=192000, d_ch=2),
    dict(ext=".mp3", icon="ICONPODCAST", name="Podcast (mono speech MP3)",
         desc="Mono MP3 for spoken podcasts and audio books: 64 kbps keeps voices clear at a "
              "small size; every podcast app and directory accepts it.",
         abr=joined(kbps(48, 64, 96, 128), vbr(100, "V7"), vbr(85, "V8")),
         sr=hz(22050, 44100), ch=MONO_STEREO,
         aenc="libmp3lame", d_sr=44100, d_abr=64000, d_ch=1),
    dict(ext=".opus", icon="ICONPODCAST", name="Podcast (mono speech Opus)",
         desc="Mono Opus for spoken podcasts: 32 kbps sounds as good as MP3 at 64 kbps, half "
              "the size. Most podcast apps and all browsers play it.",
         abr=joined(kbps(24, 32, 48, 64), vbr(32), vbr(48)),
         sr=hz(16000, 24000, 48000), ch=MONO_STEREO,
         aenc="libopus", d_sr=48000, d_abr=vbr_value(32), d_ch=1),
]


def record(profile_id, p):
    venc = p.get("venc", "")
    first_audio = p["aenc"].split(",")[0].strip()
    first_video = venc.split(",")[0].strip() if venc else ""
    lines = [
        f'  <Profile id="{profile_id}" ext="{p["ext"]}" tag="{p.get("tag", "")}" '
        f'icon="{p["icon"]}" category="1">',
        f'    <Name>{p["name"]}</Name>',
        '    <Group>Common Audio</Group>',
        f'    <Description>{p["desc"]}</Description>',
        f'    <SizeList>{p.get("size", "")}</SizeList>',
        f'    <FrameRateList>{p.get("fr", "")}</FrameRateList>',
        f'    <VideoBitrateList>{p.get("vbr", "")}</VideoBitrateList>',
        f'    <AudioBitrateList>{p["abr"]}</AudioBitrateList>',
        f'    <SampleRateList>{p["sr"]}</SampleRateList>',
        f'    <ChannelsList>{p["ch"]}</ChannelsList>',
        f'    <AudioEnclist>{p["aenc"]}</AudioEnclist>',
        f'    <VideoEnclist>{venc}</VideoEnclist>' if venc else '    <VideoEnclist/>',
        '    <Defaults>',
        f'      <Width>{p.get("w", 0)}</Width>',
        '      <KeepAspect>1</KeepAspect>',
        f'      <Height>{p.get("h", 0)}</Height>',
        f'      <Video_Bitrate>{p.get("d_vbr", 0)}</Video_Bitrate>',
        f'      <Frame_Rate>{p.get("d_fr", 0)}</Frame_Rate>',
        f'      <Sample_Rate>{p["d_sr"]}</Sample_Rate>',
        f'      <Audio_Bitrate>{p["d_abr"]}</Audio_Bitrate>',
        f'      <Channels>{p["d_ch"]}</Channels>',
        '      <Interpolation>0</Interpolation>',
        '      <ResizeStyle>0</ResizeStyle>',
        '      <Zoom>0</Zoom>',
        f'      <AudioEncoder>{first_audio}</AudioEncoder>',
        f'      <VideoEncoder>{first_video}</VideoEncoder>' if first_video
        else '      <VideoEncoder/>',
        '      <Norm>0</Norm>',
        '      <Formate>0</Formate>',
        '    </Defaults>',
        '  </Profile>',
    ]
    return lines


def main():
    out = ['<Product name="Quillon" version="2.0" catalogue="output profiles">']
    for i, p in enumerate(PROFILES, start=1):
        out.extend(record(i, p))
    out.append('</Product>')
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "resources", "format.dat")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join(out) + "\r\n")
    print(f"wrote {path}: {len(PROFILES)} profiles")


if __name__ == "__main__":
    main()
