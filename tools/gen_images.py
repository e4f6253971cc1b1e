#!/usr/bin/python3
"""Makes the program's bitmaps, icons and logos in resources/images/.

Run with Debian's /usr/bin/python3 (python3-pil) and the tango-icon-theme
package installed:  /usr/bin/python3 tools/gen_images.py [OUTPUT_FOLDER]

The strips and the skin are 24-bit BMPs keyed on #ff00ff: half-transparent
edge pixels are blended against the kit's light background #e2ecfd, and what
stays mostly transparent becomes the key colour. The two logos of the About
page are PNGs with an alpha channel, lettered in DejaVu Sans (fonts-dejavu-core).
"""

import math
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

TANGO = "/usr/share/icons/Tango/16x16"
FONTS = "/usr/share/fonts/truetype/dejavu"
KEY = (255, 0, 255)
BLEND_BG = (0xE2, 0xEC, 0xFD)
SS = 8  # supersampling factor for drawn shapes

# Product colours (page and panel colours of the default page).
PANEL_BLUE = (0x8D, 0xB3, 0xE2)
DEEP_BLUE = (0x31, 0x6A, 0xC5)
ORANGE = (0xF7, 0x96, 0x46)


# ---------------------------------------------------------------- helpers

def tango(name):
    im = Image.open(os.path.join(TANGO, name)).convert("RGBA")
    if im.size != (16, 16):
        im = im.resize((16, 16), Image.LANCZOS)
    return im


def blank(size=16):
    return Image.new("RGBA", (size, size), (0, 0, 0, 0))


def supersampled(size, paint, factor=SS):
    """Calls paint(draw, scale) on a large canvas and scales it down with
    premultiplied alpha, so edges get smooth partial coverage."""
    big = Image.new("RGBA", (size * factor, size * factor), (0, 0, 0, 0))
    paint(ImageDraw.Draw(big), factor)
    return big.convert("RGBa").resize((size, size), Image.BOX).convert("RGBA")


def over(base, top, pos=(0, 0)):
    out = base.copy()
    out.alpha_composite(top, pos)
    return out


def enclosed_glass(im):
    """Faint pixels (such as a lens) that the picture encloses: they are kept
    and blended, so that keying does not punch a hole into the picture."""
    w, h = im.size
    px = im.load()
    outside = set()
    todo = [(x, y) for x in range(w) for y in (0, h - 1)] + [(x, y) for y in range(h) for x in (0, w - 1)]
    while todo:
        x, y = todo.pop()
        if (x, y) in outside or not (0 <= x < w and 0 <= y < h) or px[x, y][3] >= 128:
            continue
        outside.add((x, y))
        todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    return {(x, y) for x in range(w) for y in range(h)
            if 16 <= px[x, y][3] < 128 and (x, y) not in outside}


def keyed(im):
    """RGBA -> RGB with the key colour where the picture is mostly transparent."""
    out = Image.new("RGB", im.size, KEY)
    src = im.load()
    dst = out.load()
    glass = enclosed_glass(im)
    for y in range(im.size[1]):
        for x in range(im.size[0]):
            r, g, b, a = src[x, y]
            if a < 128 and (x, y) not in glass:
                continue
            f = a / 255.0
            c = tuple(int(round(v * f + w * (1 - f))) for v, w in zip((r, g, b), BLEND_BG))
            if c == KEY:
                c = (254, 0, 254)
            dst[x, y] = c
    return out


def strip(images):
    out = Image.new("RGB", (16 * len(images), 16), KEY)
    for i, im in enumerate(images):
        out.paste(keyed(im), (16 * i, 0))
    return out


def pixels(rows, palette):
    """A 16x16 picture from character rows; '.' is transparent."""
    im = blank()
    px = im.load()
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != ".":
                px[x, y] = palette[ch] + (255,)
    return im


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


# ---------------------------------------------------------- small strip

SMALL_BOX = {"#": (0x7C, 0x9F, 0xC1), "w": (0xFF, 0xFF, 0xFF), "m": (0xD2, 0xDF, 0xEF),
             "s": (0x20, 0x30, 0x50)}


def expander(plus):
    # A 9x9 box centred on pixel (7, 8): the tree draws it at (cx - 7, cy - 8).
    im = blank()
    px = im.load()
    for y in range(4, 13):
        for x in range(3, 12):
            if x in (3, 11) or y in (4, 12):
                c = SMALL_BOX["#"]
            else:
                c = mix(SMALL_BOX["w"], SMALL_BOX["m"], (y - 5) / 6.0)
            px[x, y] = c + (255,)
    ink = SMALL_BOX["s"] + (255,)
    for i in range(5, 10):
        px[i, 8] = ink
        if plus:
            px[7, i + 1] = ink
    return im


def chevron(direction):
    # A two-pixel thick chevron centred on the image (pixels 4..11, 6..9).
    im = blank()
    px = im.load()
    ink = (0x2E, 0x4A, 0x7A, 255)
    for k in range(4):
        for x in (7 - k, 8 - k, 7 + k, 8 + k):
            y = 6 + k  # pointing up
            if direction == "up":
                px[x, y] = ink
            elif direction == "down":
                px[x, 15 - y] = ink
            elif direction == "left":
                px[y, x] = ink
            else:
                px[15 - y, x] = ink
    return im


def small_strip():
    return strip([expander(True), expander(False), chevron("up"), chevron("down"),
                  chevron("left"), chevron("right")])


# --------------------------------------------------------- button strip

def shortcut_overlay(im):
    # The desktop's shortcut mark: a small white box with a bent arrow, bottom left.
    mark = pixels([
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "########........",
        "#wwwwww#........",
        "#wwbbbb#........",
        "#wwwwbb#........",
        "#wwwbwb#........",
        "#wwbwwb#........",
        "#bbwwww#........",
        "########........",
    ], {"#": (0x55, 0x57, 0x53), "w": (0xFF, 0xFF, 0xFF), "b": (0x20, 0x4A, 0x87)})
    return over(im, mark)


def tick():
    def paint(d, s):
        pts = [(2.5 * s, 8.5 * s), (6.0 * s, 12.0 * s), (13.5 * s, 3.5 * s)]
        d.line(pts, fill=(0x2E, 0x6B, 0x0E, 255), width=int(4.2 * s), joint="curve")
        d.line(pts, fill=(0x73, 0xD2, 0x16, 255), width=int(2.2 * s), joint="curve")
    return supersampled(16, paint)


def red_cross():
    def paint(d, s):
        a, b = 3.5 * s, 12.5 * s
        for w, col in ((int(4.4 * s), (0xA4, 0x00, 0x00, 255)), (int(2.4 * s), (0xEF, 0x29, 0x29, 255))):
            d.line([(a, a), (b, b)], fill=col, width=w)
            d.line([(a, b), (b, a)], fill=col, width=w)
    return supersampled(16, paint)


def padlock(closed):
    body_dark = (0x8F, 0x59, 0x02, 255)
    gold_top = (0xFC, 0xE9, 0x4F)
    gold_bottom = (0xC4, 0xA0, 0x00)
    steel_dark = (0x55, 0x57, 0x53, 255)
    steel = (0xBA, 0xBD, 0xB6, 255)

    def paint(d, s):
        # Shackle: a steel U; when open it is lifted and swung to the right.
        x0, x1 = (4.0, 12.0) if closed else (7.5, 15.5)
        top = 1.0 if closed else 0.0
        bottom = 8.0
        for width, colour in ((3.0, steel_dark), (1.2, steel)):
            w = width * s
            inset = (3.0 * s - w) / 2  # the thin highlight runs along the middle of the thick arc
            d.arc([x0 * s + inset, top * s + inset, x1 * s - inset, (top + 7.0) * s],
                  180, 360, fill=colour, width=int(w))
        for width, colour in ((3.0, steel_dark), (1.2, steel)):
            for leg in (x0, x1):
                cx = (leg + 1.5 if leg == x0 else leg - 1.5) * s
                if not closed and leg == x0:
                    end = (top + 5.0) * s
                else:
                    end = bottom * s
                d.line([(cx, (top + 3.5) * s), (cx, end)], fill=colour, width=int(width * s))
        # Body with a vertical gold gradient and a key hole.
        bx0, by0, bx1, by1 = 2.0, 7.0, 14.0, 15.0
        d.rounded_rectangle([bx0 * s, by0 * s, bx1 * s - 1, by1 * s - 1], radius=1.5 * s, fill=body_dark)
        steps = 12
        for i in range(steps):
            t = i / (steps - 1)
            y0 = (by0 + 1) * s + (by1 - by0 - 2) * s * i / steps
            y1 = (by0 + 1) * s + (by1 - by0 - 2) * s * (i + 1) / steps
            d.rectangle([(bx0 + 1) * s, y0, (bx1 - 1) * s - 1, y1], fill=mix(gold_top, gold_bottom, t) + (255,))
        d.ellipse([7.0 * s, 9.0 * s, 9.0 * s, 11.0 * s], fill=(0x5C, 0x35, 0x00, 255))
        d.rectangle([7.5 * s, 10.5 * s, 8.5 * s, 13.0 * s], fill=(0x5C, 0x35, 0x00, 255))
    return supersampled(16, paint)


def grid(marker):
    line = (0x72, 0x9F, 0xCF)
    frame = (0x34, 0x65, 0xA4)
    im = blank()
    px = im.load()
    for y in range(1, 15):
        for x in range(1, 15):
            px[x, y] = (0xFF, 0xFF, 0xFF, 255)
    for i in range(1, 15):
        for j in (5, 10):
            px[j, i] = line + (255,)
            px[i, j] = line + (255,)
    for i in range(0, 16):
        for j in (0, 15):
            px[i, j] = frame + (255,)
            px[j, i] = frame + (255,)
    if marker:
        # A red point snapped onto a grid crossing.
        for dy in range(-2, 3):
            for dx in range(-2, 3):
                if abs(dx) + abs(dy) <= 3:
                    px[10 + dx, 5 + dy] = (0xCC, 0x00, 0x00, 255)
        for dx, dy in ((0, 0), (-1, 0), (0, -1)):
            px[10 + dx, 5 + dy] = (0xFF, 0x6B, 0x6B, 255)
    return im


def red_magnifier():
    import colorsys
    im = tango("actions/system-search.png")
    px = im.load()
    for y in range(16):
        for x in range(16):
            r, g, b, a = px[x, y]
            h, s, v = colorsys.rgb_to_hsv(r / 255.0, g / 255.0, b / 255.0)
            if s > 0.05 and 0.45 < h < 0.75:  # the blue lens and its rim turn red
                r, g, b = colorsys.hsv_to_rgb(0.0, min(1.0, max(0.35, s * 1.6)), v)
                px[x, y] = (int(r * 255), int(g * 255), int(b * 255), a)
    return im


def pencil():
    def paint(d, s):
        def p(x, y):
            return (x * s, y * s)
        # A pencil from the lower left (tip) to the upper right (eraser).
        body = [p(4.0, 9.5), p(11.0, 2.5), p(13.5, 5.0), p(6.5, 12.0)]
        d.polygon(body, fill=(0xED, 0xD4, 0x00, 255), outline=(0x8F, 0x59, 0x02, 255))
        d.line([p(5.2, 10.8), p(12.2, 3.8)], fill=(0xC4, 0xA0, 0x00, 255), width=int(0.9 * s))
        d.polygon([p(11.0, 2.5), p(12.3, 1.2), p(14.8, 3.7), p(13.5, 5.0)],
                  fill=(0xEF, 0x8E, 0x8E, 255), outline=(0xA4, 0x00, 0x00, 255))
        d.polygon([p(4.0, 9.5), p(6.5, 12.0), p(1.3, 14.7)], fill=(0xE9, 0xB9, 0x6E, 255),
                  outline=(0x8F, 0x59, 0x02, 255))
        d.polygon([p(1.3, 14.7), p(2.1, 12.5), p(3.5, 13.9)], fill=(0x2E, 0x34, 0x36, 255))
    return supersampled(16, paint)


def text_cursor_box():
    frame = (0x55, 0x57, 0x53)
    im = blank()
    px = im.load()
    for y in range(3, 13):
        for x in range(0, 16):
            edge = y in (3, 12) or x in (0, 15)
            px[x, y] = (frame if edge else (0xFF, 0xFF, 0xFF)) + (255,)
    ink = (0x20, 0x20, 0x30, 255)
    for y in range(5, 11):
        px[8, y] = ink
    for x in (7, 9):
        px[x, 4] = ink
        px[x, 11] = ink
    return im


def letter_i():
    def paint(d, s):
        d.ellipse([0.5 * s, 0.5 * s, 15.5 * s, 15.5 * s], fill=(0x20, 0x4A, 0x87, 255))
        d.ellipse([1.5 * s, 1.5 * s, 14.5 * s, 14.5 * s], fill=(0x34, 0x65, 0xA4, 255))
        d.ellipse([2.5 * s, 1.8 * s, 13.5 * s, 9.0 * s], fill=(0x55, 0x85, 0xC4, 255))
        white = (0xFF, 0xFF, 0xFF, 255)
        d.ellipse([6.7 * s, 3.0 * s, 9.3 * s, 5.6 * s], fill=white)
        d.rectangle([6.8 * s, 6.8 * s, 9.2 * s, 12.5 * s], fill=white)
        d.rectangle([5.8 * s, 6.8 * s, 9.2 * s, 7.8 * s], fill=white)
        d.rectangle([5.8 * s, 11.5 * s, 10.2 * s, 12.5 * s], fill=white)
    return supersampled(16, paint)


def window():
    frame = (0x55, 0x57, 0x53)
    im = blank()
    px = im.load()
    for y in range(2, 15):
        for x in range(0, 16):
            if y in (2, 14) or x in (0, 15):
                c = frame
            elif y < 6:
                c = mix((0x72, 0x9F, 0xCF), (0x20, 0x4A, 0x87), (y - 3) / 2.0)
            else:
                c = (0xFF, 0xFF, 0xFF) if y > 6 else (0xBA, 0xBD, 0xB6)
            px[x, y] = c + (255,)
    for x in (12, 13):  # close box on the caption
        px[x, 4] = (0xFF, 0xFF, 0xFF, 255)
    return im


def disk_with_arrow(green):
    disk = tango("devices/media-floppy.png")
    fill, dark = ((0x8A, 0xE2, 0x34), (0x2E, 0x6B, 0x0E)) if green else ((0xEF, 0x29, 0x29), (0xA4, 0x00, 0x00))

    def paint(d, s):
        # Backup: the arrow goes down into the disk; restore: it comes up out of it.
        if green:
            pts = [(9.5, 0.5), (13.5, 0.5), (13.5, 5.0), (15.5, 5.0), (11.5, 9.5), (7.5, 5.0), (9.5, 5.0)]
        else:
            pts = [(9.5, 9.5), (13.5, 9.5), (13.5, 5.0), (15.5, 5.0), (11.5, 0.5), (7.5, 5.0), (9.5, 5.0)]
        d.polygon([(x * s, y * s) for x, y in pts], fill=fill + (255,), outline=dark + (255,))
        d.line([(x * s, y * s) for x, y in pts + pts[:1]], fill=dark + (255,), width=int(1.0 * s))
    return over(disk, supersampled(16, paint))


def button_strip():
    folder = tango("places/folder.png")
    page = tango("mimetypes/text-x-generic.png")
    images = [
        tick(),                                              # 0 Ok, Yes
        tango("actions/process-stop.png"),                   # 1 Cancel, No, Exit
        folder,                                              # 2 Add Group
        shortcut_overlay(tango("mimetypes/x-office-document.png")),  # 3 file shortcut
        shortcut_overlay(folder),                            # 4 folder shortcut
        page,                                                # 5 Add Text
        shortcut_overlay(tango("apps/internet-web-browser.png")),  # 6 internet shortcut
        padlock(True),                                       # 7 edit mode off
        padlock(False),                                      # 8 edit mode on
        grid(True),                                          # 9 snap on
        grid(False),                                         # 10 snap off
        tango("categories/applications-system.png"),         # 11 settings
        tango("actions/system-search.png"),                  # 12 find
        red_magnifier(),                                     # 13 find shown, locate
        red_cross(),                                         # 14 delete
        pencil(),                                            # 15 properties
        text_cursor_box(),                                   # 16 rename
        tango("apps/help-browser.png"),                      # 17 help
        letter_i(),                                          # 18 about
        tango("actions/document-new.png"),                   # 19 Add Page
        window(),                                            # 20 windows
        disk_with_arrow(True),                               # 21 Backup
        disk_with_arrow(False),                              # 22 Restore
        tango("actions/go-next.png"),                        # 23 Open
        tango("actions/go-jump.png"),                        # 24 Open All
    ]
    assert len(images) == 25
    return strip(images)


# ----------------------------------------------------------- button skin

CAP, MID, HEIGHT = 11, 1, 23
STATE_WIDTH = CAP + MID + CAP


def rounded_coverage(w, h, inset, radius):
    """Coverage (0..1) of a rounded rectangle inset by `inset` pixels."""
    f = SS
    im = Image.new("L", (w * f, h * f), 0)
    ImageDraw.Draw(im).rounded_rectangle(
        [inset * f, inset * f, (w - inset) * f - 1, (h - inset) * f - 1], radius=radius * f, fill=255)
    return im.resize((w, h), Image.BOX).load()


def skin_button(border, top_a, top_b, bottom_a, bottom_b, highlight):
    """One 23x23 state: a rounded button with a two-part vertical gradient."""
    w = h = HEIGHT
    outer = rounded_coverage(w, h, 0, 4)
    ring2 = rounded_coverage(w, h, 1, 3)
    inner = rounded_coverage(w, h, 2, 2)
    im = blank(w)
    px = im.load()
    half = (h - 4) / 2.0
    for y in range(h):
        t = (y - 2) / max(1.0, h - 5)
        yy = y - 2
        if yy < half:
            fill = mix(top_a, top_b, max(0.0, yy / half))
        else:
            fill = mix(bottom_a, bottom_b, min(1.0, (yy - half) / half))
        hl = mix(highlight, fill, min(1.0, max(0.0, t)) * 0.9)
        for x in range(w):
            a_o = outer[x, y] / 255.0
            a_2 = ring2[x, y] / 255.0
            a_i = inner[x, y] / 255.0
            if a_o <= 0:
                continue
            c = [0.0, 0.0, 0.0]
            for k in range(3):
                c[k] = border[k] * (a_o - a_2) + hl[k] * (a_2 - a_i) + fill[k] * a_i
            c = tuple(int(round(v / a_o)) for v in c)
            px[x, y] = c + (int(round(a_o * 255)),)
    return im


def skin():
    normal = skin_button((0x5A, 0x84, 0xC0), (0xFA, 0xFC, 0xFF), (0xE4, 0xEE, 0xFB),
                         (0xD2, 0xE2, 0xF8), (0xE2, 0xEC, 0xFB), (0xFF, 0xFF, 0xFF))
    disabled = skin_button((0xA6, 0xA8, 0xAC), (0xF4, 0xF4, 0xF4), (0xE8, 0xE8, 0xE8),
                           (0xDC, 0xDC, 0xDC), (0xE6, 0xE6, 0xE6), (0xFA, 0xFA, 0xFA))
    hot = skin_button((0x31, 0x6A, 0xC5), (0xFF, 0xFF, 0xFF), (0xEA, 0xF3, 0xFF),
                      (0xC4, 0xDC, 0xFC), (0xDA, 0xEA, 0xFF), (0xFF, 0xFF, 0xFF))
    pressed = skin_button((0x26, 0x55, 0xA0), (0xB8, 0xCF, 0xEE), (0xC8, 0xDA, 0xF3),
                          (0xD6, 0xE4, 0xF8), (0xE6, 0xEF, 0xFC), (0xA8, 0xC0, 0xE4))
    out = Image.new("RGB", (4 * STATE_WIDTH, HEIGHT), KEY)
    for i, state in enumerate((normal, disabled, hot, pressed)):
        out.paste(keyed(state), (i * STATE_WIDTH, 0))
    return out


# ----------------------------------------------------------------- icons

def chain_link(d, s, cx, cy, length, thick, colour, dark, outline=1.55):
    """Two interlocked links on the diagonal from lower left to upper right."""
    ang = math.radians(-45)
    ca, sa = math.cos(ang), math.sin(ang)

    def link(offset):
        # A link is a stadium shape drawn as a thick rounded outline.
        hw = length / 2.0
        r = thick * 1.6
        cxo = cx + offset * ca
        cyo = cy + offset * sa
        pts = []
        steps = 24
        for i in range(steps + 1):  # right half circle
            a = -math.pi / 2 + math.pi * i / steps
            pts.append((hw - r + r * math.cos(a), r * math.sin(a)))
        for i in range(steps + 1):  # left half circle
            a = math.pi / 2 + math.pi * i / steps
            pts.append((-hw + r + r * math.cos(a), r * math.sin(a)))
        pts.append(pts[0])
        world = [((cxo + x * ca - y * sa) * s, (cyo + x * sa + y * ca) * s) for x, y in pts]
        d.line(world, fill=dark, width=int(thick * outline * s), joint="curve")
        d.line(world, fill=colour, width=int(thick * 0.85 * s), joint="curve")

    link(-length * 0.3)
    link(length * 0.3)


def icon_image(size, tray):
    """The program icon: a panel with a caption and a chain link over it; the
    tray icon drops the caption so the link can be larger at 16 pixels."""
    def paint(d, s):
        u = size / 16.0 * s  # one pixel of the 16-pixel design, on the large canvas
        full = size * s - 1
        d.rounded_rectangle([0, 0, full, full], radius=2.5 * u, fill=(0x1F, 0x4E, 0x8C, 255))
        d.rounded_rectangle([u, u, full - u, full - u], radius=1.5 * u, fill=BLEND_BG + (255,))
        if not tray:
            d.rounded_rectangle([u, u, full - u, 4 * u - 1], radius=1.5 * u, fill=DEEP_BLUE + (255,))
            d.rectangle([u, 3 * u, full - u, 4 * u - 1], fill=DEEP_BLUE + (255,))
        # A thicker link at 16 pixels keeps it readable.
        u1 = size / 16.0
        thick = (1.4 if size <= 16 else 1.2) * u1
        chain_link(d, s, 8.0 * u1, (9.6 if not tray else 8.0) * u1, (7.2 if not tray else 8.0) * u1, thick,
                   ORANGE + (255,), (0x8A, 0x3E, 0x06, 255), 1.55)
    return supersampled(size, paint)


def write_ico(path, images):
    """An icon file with classic 32-bit DIB entries and AND masks, which every
    Windows version and the resource compiler accept."""
    entries = []
    for im in images:
        w, h = im.size
        px = im.load()
        xor = bytearray()
        for y in range(h - 1, -1, -1):
            for x in range(w):
                r, g, b, a = px[x, y]
                xor += bytes((b, g, r, a))
        mask_row = ((w + 31) // 32) * 4
        mask = bytearray()
        for y in range(h - 1, -1, -1):
            row = bytearray(mask_row)
            for x in range(w):
                if px[x, y][3] < 128:
                    row[x // 8] |= 0x80 >> (x % 8)
            mask += row
        header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        entries.append((w, h, header + bytes(xor) + bytes(mask)))
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for w, h, data in entries:
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, _, data in entries:
        out += data
    with open(path, "wb") as f:
        f.write(out)


# ------------------------------------------------------------ setup wizard

# Wine's Tahoma (Debian's fonts-wine), the face the program's dialogs use.
WINE_FONTS = "/usr/share/wine/fonts"


def wine_font(bold, size):
    return ImageFont.truetype(os.path.join(WINE_FONTS, "tahomabd.ttf" if bold else "tahoma.ttf"), size)


def palette_bmp(im, path):
    """Saves a picture as a 256-colour BMP."""
    im.convert("RGB").quantize(colors=256, method=Image.MEDIANCUT, dither=Image.NONE).save(path)


def setup_header(w=460, h=107):
    """The wizard's header: a blue band with the program icon, the product name and a row of
    panels such as a page holds. The dialog shows it centred in a shorter frame, so everything that
    matters stays within the middle 80 rows."""
    im = Image.new("RGB", (w, h))
    px = im.load()
    top, bottom = (0x1F, 0x4E, 0x8C), (0x31, 0x6A, 0xC5)
    for y in range(h):
        for x in range(w):
            t = 0.65 * y / (h - 1) + 0.35 * x / (w - 1)
            px[x, y] = mix(top, bottom, t)
    rgba = im.convert("RGBA")

    # Panels of a page on the right, fading into the band.
    panels = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(panels)
    cells = [(300, 22, 64, 66, PANEL_BLUE), (372, 22, 34, 30, ORANGE), (372, 58, 34, 30, (0xB6, 0xD7, 0xA8)),
             (414, 22, 40, 66, PANEL_BLUE)]
    for x, y, cw, ch, colour in cells:
        d.rounded_rectangle([x, y, x + cw, y + ch], radius=3, fill=colour + (175,), outline=(255, 255, 255, 160))
        d.rectangle([x + 1, y + 1, x + cw - 1, y + 6], fill=(0xFF, 0xFF, 0xFF, 70))
        for i, row in enumerate(range(y + 12, y + ch - 4, 8)):
            d.line([x + 6, row, x + cw - 8 - (i * 5) % 14, row], fill=(0xFF, 0xFF, 0xFF, 120), width=2)
    rgba.alpha_composite(panels)

    icon = icon_image(48, False)
    rgba.alpha_composite(icon, (22, (h - 48) // 2))
    d = ImageDraw.Draw(rgba)
    title = wine_font(True, 26)
    sub = wine_font(False, 12)
    d.text((84, 31), "Linkcellar", font=title, fill=(0xFF, 0xFF, 0xFF, 255))
    d.text((86, 64), "Setup  \u2022  your links in coloured panels", font=sub, fill=(0xDD, 0xE8, 0xF8, 255))
    # A light line closes the band towards the page area.
    d.line([0, h - 1, w, h - 1], fill=(0x7C, 0x9F, 0xC1, 255))
    return rgba


def setup_separator(w=460, h=12):
    """The line above the wizard's buttons: an etched line on the dialog colour that fades out at
    both ends."""
    bg = (0xCF, 0xD9, 0xE2)
    im = Image.new("RGB", (w, h), bg)
    px = im.load()
    dark, light = (0x7C, 0x9F, 0xC1), (0xF4, 0xF8, 0xFC)
    y = h // 2 - 1
    for x in range(w):
        edge = min(x, w - 1 - x) / 60.0
        t = min(1.0, edge)
        px[x, y] = mix(bg, dark, t)
        px[x, y + 1] = mix(bg, light, t)
    return im


# ------------------------------------------------------------------ logos

def lettering(size, bold=True):
    return ImageFont.truetype(os.path.join(FONTS, "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"), size)


def lettered(size, texts):
    """Texts drawn SS times larger and scaled down, for smooth edges at any size.
    texts: (x, y, text, pixel size, bold, colour) in the final picture's pixels."""
    w, h = size
    big = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    for x, y, text, px, bold, colour in texts:
        d.text((x * SS, y * SS), text, font=lettering(px * SS, bold), fill=colour + (255,))
    return big.convert("RGBa").resize((w, h), Image.BOX).convert("RGBA")


def product_logo():
    """The product's name beside its 48-pixel icon, on a transparent ground."""
    im = Image.new("RGBA", (232, 60), (0, 0, 0, 0))
    im.alpha_composite(icon_image(48, False), (4, 6))
    im.alpha_composite(lettered(im.size, [(60, 5, "Linkcellar", 29, True, (0x1F, 0x4E, 0x8C)),
                                          (62, 40, "your links in their place", 11, False, (0x60, 0x60, 0x80))]))
    return im


def maker_logo():
    """The maker's mark: a rounded orange square with a white Q, and the name."""
    im = Image.new("RGBA", (132, 32), (0, 0, 0, 0))

    def square(d, s):
        d.rounded_rectangle([0, 0, 28 * s - 1, 28 * s - 1], radius=6 * s, fill=ORANGE + (255,))
    im.alpha_composite(supersampled(28, square), (2, 2))
    im.alpha_composite(lettered(im.size, [(7, 3, "Q", 21, True, (255, 255, 255)),
                                          (36, 2, "Quarnel", 14, True, (0x31, 0x6A, 0xC5)),
                                          (36, 17, "Labs", 11, False, (0x60, 0x60, 0x80))]))
    return im


# ------------------------------------------------------------------ main

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "images")
    os.makedirs(out, exist_ok=True)
    small_strip().save(os.path.join(out, "small.bmp"))
    button_strip().save(os.path.join(out, "buttons.bmp"))
    skin().save(os.path.join(out, "skin.bmp"))
    write_ico(os.path.join(out, "linkcellar.ico"), [icon_image(n, False) for n in (16, 32, 48)])
    write_ico(os.path.join(out, "tray.ico"), [icon_image(n, True) for n in (16, 32)])
    palette_bmp(setup_header(), os.path.join(out, "setup_header.bmp"))
    palette_bmp(setup_separator(), os.path.join(out, "setup_separator.bmp"))
    product_logo().save(os.path.join(out, "logo.png"))
    maker_logo().save(os.path.join(out, "mark.png"))


if __name__ == "__main__":
    main()
