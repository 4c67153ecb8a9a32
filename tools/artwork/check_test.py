#!/usr/bin/env python3
"""Cases for bmd_artwork_generator --check: a difference of a level or two in a channel
(the processor's rounding of antialiased edges) still matches; a larger one, or a font
the artwork needs that is not installed, fails with a message that says why.

    check_test.py <bmd_artwork_generator> <res folder>
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

generator, res = sys.argv[1], sys.argv[2]


def nudge_bmp(path, pixels, levels):
    """Changes the blue channel of the first `pixels` pixels of a 24-bit BMP by `levels`."""
    with open(path, "r+b") as f:
        data = bytearray(f.read())
        offset = struct.unpack_from("<I", data, 10)[0]
        for i in range(pixels):
            at = offset + 3 * i * 7  # every seventh pixel of the first rows
            data[at] = data[at] + levels if data[at] + levels <= 255 else data[at] - levels
        f.seek(0)
        f.write(data)


def fonts_without_condensed(folder):
    """A fontconfig file that offers DejaVu Sans but not DejaVu Sans Condensed."""
    fonts = os.path.join(folder, "fonts")
    os.mkdir(fonts)
    for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
        os.symlink(os.path.join("/usr/share/fonts/truetype/dejavu", name),
                   os.path.join(fonts, name))
    conf = os.path.join(folder, "fonts.conf")
    with open(conf, "w") as f:
        f.write('<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>'
                f'<dir>{fonts}</dir><cachedir>{folder}/cache</cachedir></fontconfig>\n')
    return {"FONTCONFIG_FILE": conf}


# (name, pixels nudged in BUTTONS.BMP, by how many levels, with a font missing,
#  expected exit status, texts the message must hold)
cases = [
    ("the committed artwork matches", 0, 0, False, 0, ()),
    ("one level in 30 pixels is rounding", 30, 1, False, 0, ()),
    ("two levels in 30 pixels is rounding", 30, 2, False, 0, ()),
    ("three levels in one pixel is a change", 1, 3, False, 1,
     ("BUTTONS.BMP is not what the generator makes (", "by up to 3 levels of a channel")),
    ("a missing font stops the generator", 0, 0, True, 1,
     ('"DejaVu Sans Condensed" is not installed (Debian package fonts-dejavu-extra)',)),
]

failed = 0
for name, pixels, levels, no_font, status, texts in cases:
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "res")
        for sub in ("bitmaps", "icons", "jackets"):
            shutil.copytree(os.path.join(res, sub), os.path.join(copy, sub))
        if pixels:
            nudge_bmp(os.path.join(copy, "bitmaps", "BUTTONS.BMP"), pixels, levels)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        if no_font:
            env.update(fonts_without_condensed(tmp))
        run = subprocess.run([generator, "--check", copy, "--jackets",
                              os.path.join(copy, "jackets")],
                             env=env, capture_output=True, text=True, timeout=120)
        good = run.returncode == status and all(t in run.stderr for t in texts)
        print(("ok    " if good else "FAIL  ") + name)
        if not good:
            print(f"      exit status {run.returncode}, wanted {status}; stderr:\n{run.stderr}")
            failed += 1
sys.exit(1 if failed else 0)
