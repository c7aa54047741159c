"""Duskmere's colours. Every art generator takes its colours from here so the game keeps one look."""

# Night sky and ground: deep violets and indigos.
INK = "#150f29"          # outlines and the darkest shadow
NIGHT = "#1d1638"
INDIGO = "#2b2152"
VIOLET = "#3d2f6e"
DUSK = "#54428f"
MAUVE = "#7a63b3"
LILAC = "#a78fd6"
HAZE = "#d4c6f0"

# Lantern light: warm ambers.
EMBER = "#d9623b"
AMBER = "#f2a93b"
GOLD = "#ffc861"
LANTERN = "#ffe3a3"
CREAM = "#f6ecd8"

# Teal accents.
DEEP_TEAL = "#1b6f6d"
TEAL = "#2fb8a8"
MINT = "#7ee8d6"

# A few creature tones, all leaning to dusk.
ROSE = "#e58aa8"
BLUSH = "#f6b8c8"
PLUM = "#7b3f78"
WINE = "#8c3a4f"
BARK = "#6a4a52"
STONE = "#8a86a8"
SLATE = "#4a4c78"
SKY = "#7fc8f2"
ICE = "#c8f2ff"
OIL = "#3a2c2a"
SPARK = "#fff27a"
LEAF = "#8fd67a"
WHITE = "#ffffff"

def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))

def _hex(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))

def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex(*(x + (y - x) * t for x, y in zip(ra, rb)))

def shade(c, t):
    """Darker towards the night colour, never to plain black."""
    return mix(c, INK, t)

def light(c, t):
    return mix(c, LANTERN if t >= 0 else c, abs(t))

# Exported for tools that want the list (docs, the check script).
PALETTE = {k: v for k, v in globals().items() if k.isupper() and isinstance(v, str)}
