"""Writes and reads ID3v2.3 tags with mutagen, the reference the tag library is checked against.

  mutagen_tags.py write PATH     gives PATH the sample tag (ID3v2.3)
  mutagen_tags.py dump PATH      prints the tag, one frame a line: ID, then tab-separated fields
                                 as hexadecimal UTF-8; "VERSION 2.3.0", "AUDIO offset" first;
                                 "NOTAG" when the file has no ID3v2 header
  mutagen_tags.py encodings PATH prints "ID encoding" for every frame that has an encoding byte
"""
import hashlib
import random
import sys

from mutagen.id3 import (APIC, COMM, ID3, ID3NoHeaderError, TALB, TCOM, TCON, TCOP, TENC, TIT2, TOPE,
                         TPE1, TRCK, TYER, WXXX)

# Encodings: 0 Latin-1, 1 UTF-16 with a byte-order mark.
SAMPLE = [
    TRCK(encoding=0, text="3/12"),
    TIT2(encoding=0, text="Caf\u00e9 au lait"),
    TPE1(encoding=1, text="\u0410\u043d\u0441\u0430\u043c\u0431\u043b\u044c \u65e5\u672c"),
    TALB(encoding=0, text="Plain ASCII Album"),
    TYER(encoding=0, text="2004"),
    TCON(encoding=0, text="(17)Rock"),
    COMM(encoding=0, lang="eng", desc="", text="Nice one"),
    TCOM(encoding=1, text="\u017dofie Dvo\u0159\u00e1kov\u00e1"),
    TOPE(encoding=0, text="Original Band"),
    TCOP(encoding=0, text="2004 Nobody"),
    WXXX(encoding=0, desc="", url="http://example.com/x"),
    TENC(encoding=0, text="lame"),
]


def picture():
    rng = random.Random(1234)
    return bytes(rng.randrange(256) for _ in range(50000))


def write(path):
    tag = ID3()
    for frame in SAMPLE:
        tag.add(frame)
    tag.add(APIC(encoding=0, mime="image/jpeg", type=3, desc="cover", data=picture()))
    tag.save(path, v2_version=3)


def hexes(*texts):
    return "\t".join(t.encode("utf-8").hex() for t in texts)


def dump(path):
    try:
        tag = ID3(path, translate=False)
    except ID3NoHeaderError:
        print("NOTAG")
        return
    print("VERSION %d.%d.%d" % tag.version)
    print("AUDIO %d" % (tag.size))
    for frame in tag.values():
        fid = frame.FrameID
        if fid == "APIC":
            print("APIC\t%s\t%s" % (hexes(frame.mime, frame.desc), hashlib.sha256(frame.data).hexdigest()))
        elif fid == "COMM":
            print("COMM\t%s" % hexes(frame.lang, frame.desc, "/".join(frame.text)))
        elif fid == "WXXX":
            print("WXXX\t%s" % hexes(frame.desc, frame.url))
        elif fid.startswith("T"):
            print("%s\t%s" % (fid, hexes("/".join(str(t) for t in frame.text))))
        else:
            print(fid)


def encodings(path):
    for frame in ID3(path, translate=False).values():
        if hasattr(frame, "encoding"):
            print("%s %d" % (frame.FrameID, frame.encoding))


if __name__ == "__main__":
    {"write": write, "dump": dump, "encodings": encodings}[sys.argv[1]](sys.argv[2])
