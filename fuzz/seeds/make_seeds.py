#!/usr/bin/python3
"""Seed corpora of the fuzz targets, made at build time: MPEG streams from our own frame writer,
lame and twolame, tags written by mutagen and lame, playlist files and settings in the player's
own formats, and texts of the stored number forms.

usage: make_seeds.py OUT MPEGFRAMES SOURCE_DIR
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from mutagen.id3 import (APIC, COMM, ID3, TALB, TCOM, TCON, TCOP, TENC, TIT2, TOPE, TPE1, TRCK,
                         TYER, USLT, WXXX)


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def put(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def tone_pcm(path, rate, channels, seconds):
    frames = int(rate * seconds)
    with open(path, "wb") as f:
        for i in range(frames):
            v = int(12000 * math.sin(2 * math.pi * 440 * i / rate))
            f.write(struct.pack("<h", v) * channels)


def mpeg_streams(out, mpegframes, scratch):
    """Streams of every version and layer, CBR and with each kind of length header."""
    folder = os.path.join(out, "mp3info")
    variants = [
        ("l1.mp1", ["--layer", "1", "--tone", "--frames", "6"]),
        ("l2.mp2", ["--layer", "2", "--frames", "6"]),
        ("l3.mp3", ["--layer", "3", "--frames", "6"]),
        ("v2.mp3", ["--version", "2", "--layer", "3", "--frames", "6", "--mode", "mono"]),
        ("v25.mp3", ["--version", "2.5", "--layer", "3", "--frames", "6"]),
        ("crc.mp3", ["--layer", "3", "--crc", "--frames", "4", "--mode", "dual"]),
        ("dual.mp2", ["--layer", "2", "--frames", "4", "--mode", "dual"]),
        ("xing.mp3", ["--layer", "3", "--vbr", "xing", "--bitrate-index", "5,9,14", "--frames", "6"]),
        ("info.mp3", ["--layer", "3", "--vbr", "info", "--frames", "6", "--mode", "joint"]),
        ("vbri.mp3", ["--layer", "3", "--vbr", "vbri", "--frames", "6"]),
    ]
    streams = {}
    for name, args in variants:
        path = os.path.join(scratch, name)
        run(mpegframes, path, *args)
        streams[name] = read(path)
        put(folder, name, streams[name])
    pcm = os.path.join(scratch, "tone.raw")
    tone_pcm(pcm, 22050, 1, 0.3)
    for name, args in [("lame-cbr.mp3", ["-b", "32"]), ("lame-vbr.mp3", ["-V", "6"]),
                       ("lame-8k.mp3", ["--resample", "8", "-b", "8"])]:
        path = os.path.join(scratch, name)
        run("lame", "--quiet", "-r", "-s", "22.05", "--bitwidth", "16", "-m", "m", *args, pcm, path)
        put(folder, name, read(path))
    pcm2 = os.path.join(scratch, "tone2.raw")
    tone_pcm(pcm2, 32000, 2, 0.2)
    path = os.path.join(scratch, "twolame.mp2")
    run("twolame", "--quiet", "-r", "-s", "32000", "-N", "2", "-b", "64", pcm2, path)
    put(folder, "twolame.mp2", read(path))
    return streams


def id3v2_tags(out, audio, scratch):
    """ID3v2.3 tags of the twelve frames and others, in both text encodings, from mutagen."""
    folder = os.path.join(out, "id3v2")
    tags = {
        "texts": [TIT2(encoding=0, text="Title"), TPE1(encoding=0, text="Artist"), TALB(encoding=0, text="Album"),
                  TYER(encoding=0, text="1999"), TCON(encoding=0, text="(17)Rock"), TRCK(encoding=0, text="3/12")],
        "unicode": [TIT2(encoding=1, text="T\u00edtulo \u2013 \u00e9"), TCOM(encoding=1, text="Komponist \u00c4"),
                    TOPE(encoding=1, text="\u041e\u0440\u0438\u0433"), TCOP(encoding=0, text="(c) 2001"),
                    TENC(encoding=1, text="Enc")],
        "comment-url": [COMM(encoding=0, lang="eng", desc="", text="A comment"),
                        WXXX(encoding=0, desc="", url="http://example.invalid/x"),
                        COMM(encoding=1, lang="deu", desc="d", text="\u00fcber")],
        "others": [TIT2(encoding=0, text="With picture"),
                   APIC(encoding=0, mime="image/png", type=3, desc="", data=b"\x89PNG\r\n\x1a\n" + b"\x00" * 40),
                   USLT(encoding=0, lang="eng", desc="", text="la la")],
    }
    for name, frames in tags.items():
        path = os.path.join(scratch, "id3-" + name + ".mp3")
        with open(path, "wb") as f:
            f.write(audio)
        tag = ID3()
        for frame in frames:
            tag.add(frame)
        tag.save(path, v2_version=3, v1=0, padding=lambda info: 64)
        put(folder, name + ".mp3", read(path))
    # A tag of lame's.
    pcm = os.path.join(scratch, "short.raw")
    tone_pcm(pcm, 22050, 1, 0.05)
    path = os.path.join(scratch, "lame-tag.mp3")
    run("lame", "--quiet", "-r", "-s", "22.05", "--bitwidth", "16", "-m", "m", "-b", "32", "--id3v2-only",
        "--tt", "Lame Title", "--ta", "Lame Artist", "--tl", "Album", "--ty", "2004", "--tc", "Note", pcm, path)
    put(folder, "lame-tag.mp3", read(path))


def id3v1_tags(out, audio, scratch):
    """ID3v1 and ID3v1.1 tags from mutagen and lame."""
    folder = os.path.join(out, "id3v1")
    for name, frames in [("v11", [TIT2(text="Title"), TPE1(text="Artist"), TRCK(text="7"), TCON(text="Rock")]),
                         ("v10", [TIT2(text="T" * 30), TALB(text="Album"), TYER(text="1988"),
                                  COMM(lang="eng", desc="", text="c" * 30)])]:
        path = os.path.join(scratch, "v1-" + name + ".mp3")
        with open(path, "wb") as f:
            f.write(audio)
        tag = ID3()
        for frame in frames:
            tag.add(frame)
        tag.save(path, v2_version=3, v1=2)
        data = read(path)
        put(folder, name + ".mp3", data[data.find(audio):])  # the ID3v1 tag at the end, without the ID3v2
    put(folder, "exact.mp3", b"TAG" + b"x" * 30 + b"\x00" * 95)
    pcm = os.path.join(scratch, "short1.raw")
    tone_pcm(pcm, 22050, 1, 0.05)
    path = os.path.join(scratch, "lame-v1.mp3")
    run("lame", "--quiet", "-r", "-s", "22.05", "--bitwidth", "16", "-m", "m", "-b", "32", "--id3v1-only",
        "--tt", "Lame", "--tn", "4", "--tg", "Blues", pcm, path)
    put(folder, "lame-v1.mp3", read(path))


def playlist_files(out):
    """Playlist files in the player's own format."""
    folder = os.path.join(out, "playlist")

    def number(v):
        return bytes([(v >> 21) & 0x7F, (v >> 14) & 0x7F, (v >> 7) & 0x7F, v & 0x7F])

    def text(t):
        b = t.encode("utf-8") if isinstance(t, str) else t
        return bytes([len(b)]) + b

    def playlist(base, records):
        data = b"SAMPEXT" + number(len(records)) + text(base)
        for path, seconds, title, artist, album, genre in records:
            data += text(path) + number(seconds) + text(title) + text(artist) + text(album) + text(genre)
        return data

    put(folder, "empty.playlist", playlist("", []))
    put(folder, "one.playlist", playlist("/m/", [("a.mp3", 200, "T", "", "", "")]))
    put(folder, "several.playlist", playlist("/music/", [
        ("rock/a.mp3", 61, "Song", "Band", "Album", "Rock"),
        ("jazz/c\u00e9.mp3", 3600, "T\u00edtulo", "Trio", "Nights", "Jazz"),
        ("/elsewhere/b.mp3", 0, "", "", "", ""),
        ("x.mp3", 268435455, "t" * 255, "", "", "")]))
    put(folder, "windows-1252.playlist", playlist("C:\\M\\", [(b"caf\xe9.mp3", 5, b"\x93Q\x94", b"", b"", b"")]))
    put(folder, "cut.playlist", playlist("/m/", [("a.mp3", 1, "A", "", "", ""), ("b.mp3", 2, "B", "", "", "")])[:-9])


def ini_files(out, source):
    """Settings and skin files, with a key to write in front: section, key, value, then the file."""
    folder = os.path.join(out, "ini")
    settings = ("[Tav Player]\r\nTotalStart=4\r\nSkin=Platinum\r\nVolume=80\r\nWindowx=1500\r\n"
                "Hotkey1Location=\"C:\\x\"\r\n\r\n[Device]\r\nDeviceNum=-1\r\nBuffer=1\r\n").encode()
    put(folder, "settings", b"Tav Player\x01Volume\x0155\x01" + settings)
    put(folder, "new-section", b"Device\x01Panning\x01-20\x01" + settings)
    put(folder, "new-file", b"S\x01k\x01v\x01")
    put(folder, "bom-lf", b"tav player\x01SKIN\x01  Midnight  \x01\xef\xbb\xbf; c\n[TAV PLAYER]\nskin = \"x\"\nk\n")
    skins = os.path.join(source, "skins")
    for name in sorted(os.listdir(skins)):
        if name.endswith(".ini"):
            put(folder, "skin-" + name, b"Colors\x01ArtistEnabledText\x01FFEEDD\x01" + read(os.path.join(skins, name)))


def conversion_texts(out):
    """Texts of the stored number, truth-value and colour forms."""
    folder = os.path.join(out, "conversions")
    texts = ["0", "1", "-1", "50.5", "51.5", "2147483647", "-2147483648", "2147483648", "1200abc", " 1 2 ",
             "&HFF", "&H80000000", "&O17", "&h", "1E+07", "1.234568E+07", "-2.5", "0.3", "1D-3", "3.4028235E+38",
             "True", "false", " TRUE ", "yes", "", "FFEEDD", "1", "&H00DDEEFF", "0,5", "1.500", "\t7\n"]
    for i, t in enumerate(texts):
        put(folder, "text%02d" % i, t.encode("utf-8"))
    put(folder, "float-bytes", struct.pack("<f", 0.3) + struct.pack("<d", 2.5))


def main():
    out, mpegframes, source = sys.argv[1:4]
    if os.path.isdir(out):
        shutil.rmtree(out)
    with tempfile.TemporaryDirectory() as scratch:
        streams = mpeg_streams(out, mpegframes, scratch)
        audio = streams["l3.mp3"]
        id3v2_tags(out, audio, scratch)
        id3v1_tags(out, audio, scratch)
    playlist_files(out)
    ini_files(out, source)
    conversion_texts(out)


if __name__ == "__main__":
    main()
