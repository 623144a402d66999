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

MONO_STEREO = "1 Channel Mono, 2 Channels Stereo"
UP_TO_SIX = "1 Channel Mono, 2 Channels Stereo, 6 Channels"
PCM_RATES = hz(8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000)

# Audio profiles first, then video; every profile sits in category 1 ("Common Audio").
PROFILES = [
    dict(ext=".mp3", icon="ICONMP3", name="MP3 - MPEG Layer-3 Audio",
         desc="The most widely supported compressed audio format: plays on practically every "
              "computer, phone, car stereo and portable player. 128 kbps suits everyday "
              "listening, 192 kbps and above keep more detail for music libraries.",
         abr=kbps(32, 48, 64, 96, 112, 128, 160, 192, 224, 256, 320),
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
         abr=kbps(64, 96, 112, 128, 160, 192, 224, 256, 320),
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
         abr=kbps(32, 48, 64, 96, 128, 160, 192, 256),
         sr=hz(8000, 12000, 16000, 24000, 48000), ch=MONO_STEREO,
         aenc="libopus", d_sr=48000, d_abr=128000, d_ch=2),
    # Video
    dict(ext=".mp4", icon="ICONMP4", name="MP4 - MPEG-4 H.264 Video",
         desc="H.264 video with AAC audio in an MP4 file: the format of the web, phones, "
              "tablets, game consoles and smart TVs.",
         size=sizes("320*240", "480*320", "640*360", "640*480", "720*480", "854*480",
                    "1280*720", "1920*1080"),
         fr=fps(23.976, 24, 25, 29.97, 30),
         vbr=kbps(384, 512, 768, 1000, 1500, 2000, 2500, 3000, 4000, 6000, 8000),
         abr=kbps(64, 96, 128, 160, 192), sr=hz(32000, 44100, 48000), ch=MONO_STEREO,
         aenc="aac", venc="libx264, mpeg4",
         w=1280, h=720, d_vbr=2500000, d_fr=29970, d_sr=44100, d_abr=128000, d_ch=2),
    dict(ext=".avi", icon="ICONAVI", name="AVI - MPEG-4 Video",
         desc="MPEG-4 Part 2 video with MP3 audio in an AVI file, played by DVD players with "
              "DivX support and by nearly every media player.",
         size=sizes("320*240", "480*360", "640*360", "640*480", "720*480", "720*576",
                    "1280*720"),
         fr=fps(23.976, 24, 25, 29.97, 30),
         vbr=kbps(512, 768, 1000, 1200, 1500, 2000, 3000),
         abr=kbps(64, 96, 128, 160, 192), sr=hz(32000, 44100, 48000), ch=MONO_STEREO,
         aenc="libmp3lame", venc="mpeg4",
         w=640, h=480, d_vbr=1200000, d_fr=25000, d_sr=44100, d_abr=128000, d_ch=2),
    dict(ext=".avi", icon="ICONAVI", name="AVI - XviD Video",
         desc="XviD MPEG-4 video with MP3 audio in an AVI file, for standalone DVD players and "
              "older media players.",
         size=sizes("320*240", "480*360", "640*360", "640*480", "720*480", "720*576",
                    "1280*720"),
         fr=fps(23.976, 24, 25, 29.97, 30),
         vbr=kbps(512, 768, 1000, 1200, 1500, 2000, 3000),
         abr=kbps(64, 96, 128, 160, 192), sr=hz(32000, 44100, 48000), ch=MONO_STEREO,
         aenc="libmp3lame", venc="libxvid",
         w=640, h=480, d_vbr=1200000, d_fr=25000, d_sr=44100, d_abr=128000, d_ch=2),
    dict(ext=".wmv", icon="ICONWMV", name="WMV - Windows Media Video",
         desc="Windows Media Video 8 with WMA audio, for Windows Media Player, PowerPoint and "
              "Windows-based devices.",
         size=sizes("320*240", "480*360", "640*480", "720*480", "1280*720"),
         fr=fps(15, 24, 25, 29.97, 30),
         vbr=kbps(384, 512, 768, 1000, 1500, 2000),
         abr=kbps(64, 96, 128, 160, 192), sr=hz(22050, 32000, 44100, 48000), ch=MONO_STEREO,
         aenc="wmav2, wmav1", venc="wmv2, wmv1",
         w=640, h=480, d_vbr=1000000, d_fr=25000, d_sr=44100, d_abr=128000, d_ch=2),
    dict(ext=".flv", icon="ICONFLV", name="FLV - Flash Video",
         desc="Sorenson Spark video with MP3 audio in a Flash Video file, for older web players "
              "and video sites.",
         size=sizes("320*240", "400*300", "480*360", "640*480"),
         fr=fps(15, 24, 25, 29.97, 30),
         vbr=kbps(256, 384, 512, 768, 1000),
         abr=kbps(64, 96, 128), sr=hz(11025, 22050, 44100), ch=MONO_STEREO,
         aenc="libmp3lame", venc="flv",
         w=320, h=240, d_vbr=512000, d_fr=25000, d_sr=22050, d_abr=64000, d_ch=2),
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
         size=sizes("640*360", "640*480", "854*480", "1280*720", "1920*1080"),
         fr=fps(23.976, 24, 25, 29.97, 30),
         vbr=kbps(1000, 1500, 2000, 2500, 4000, 6000, 8000),
         abr=kbps(96, 128, 160, 192, 256), sr=hz(44100, 48000), ch=MONO_STEREO,
         aenc="aac, libvorbis, libmp3lame", venc="libx264",
         w=1280, h=720, d_vbr=2500000, d_fr=25000, d_sr=48000, d_abr=160000, d_ch=2),
    dict(ext=".mov", icon="ICONMOV", name="MOV - QuickTime Video",
         desc="H.264 or MPEG-4 video with AAC audio in a QuickTime movie, for Mac computers, "
              "iMovie and Final Cut.",
         size=sizes("320*240", "640*360", "640*480", "1280*720", "1920*1080"),
         fr=fps(23.976, 24, 25, 29.97, 30),
         vbr=kbps(768, 1000, 1500, 2000, 2500, 4000, 6000),
         abr=kbps(96, 128, 160, 192), sr=hz(44100, 48000), ch=MONO_STEREO,
         aenc="aac", venc="libx264, mpeg4",
         w=640, h=480, d_vbr=1500000, d_fr=29970, d_sr=44100, d_abr=128000, d_ch=2),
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
