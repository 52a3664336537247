# The program's eye emblem as SVG, from the geometry and colours of the raster drawing in eye.py.
"""The raster emblem is ImageMagick drawing at eight times its size; this is the same picture
in vector form for the scalable icon of the Linux icon theme, drawn from the 64-pixel geometry
(the largest one that is tuned by hand rather than scaled)."""

from eye import GEOMETRY

SIZE = 64


def _circle(cx, cy, r, attrs):
    return f'<circle cx="{cx:.3f}" cy="{cy:.3f}" r="{r:.3f}" {attrs}/>'


def svg():
    """The emblem as the text of an SVG document, SIZE units square."""
    g = GEOMETRY[SIZE]
    c = SIZE / 2
    ro, ri, rs, rp = g.ring_outer, g.ring_inner, g.iris, g.pupil
    iris_inner = rs - max(0.6, rs * 0.15)
    ball_cx = ball_cy = c - ri * 0.3
    # The ring as one even-odd path: the outer circle less the inner one.
    ring = (f"M {c - ro:.3f},{c:.3f} a {ro:.3f},{ro:.3f} 0 1,0 {2 * ro:.3f},0 "
            f"a {ro:.3f},{ro:.3f} 0 1,0 {-2 * ro:.3f},0 Z "
            f"M {c - ri:.3f},{c:.3f} a {ri:.3f},{ri:.3f} 0 1,0 {2 * ri:.3f},0 "
            f"a {ri:.3f},{ri:.3f} 0 1,0 {-2 * ri:.3f},0 Z")
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
        f'viewBox="0 0 {SIZE} {SIZE}">',
        "  <defs>",
        # the ring: light blue at the top, deep blue at the bottom
        f'    <linearGradient id="ring" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="{SIZE}">',
        '      <stop offset="0" stop-color="#3d9cf5"/><stop offset="1" stop-color="#0a2c7a"/>',
        "    </linearGradient>",
        # gloss: white fading out from the top, over the upper half only
        f'    <linearGradient id="gloss" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="{SIZE}">',
        '      <stop offset="0" stop-color="#fff" stop-opacity="0.596"/>'
        '<stop offset="1" stop-color="#fff" stop-opacity="0"/>',
        "    </linearGradient>",
        f'    <clipPath id="ringShape"><path fill-rule="evenodd" d="{ring}"/></clipPath>',
        f'    <clipPath id="upperHalf"><rect x="0" y="0" width="{SIZE}" height="{SIZE / 2}"/></clipPath>',
        f'    <radialGradient id="eyeball" gradientUnits="userSpaceOnUse" cx="{ball_cx:.3f}" '
        f'cy="{ball_cy:.3f}" r="{ri * 1.4:.3f}">',
        '      <stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#b8c8dc"/>',
        "    </radialGradient>",
        f'    <radialGradient id="iris" gradientUnits="userSpaceOnUse" cx="{c}" cy="{c}" r="{rs * 0.85:.3f}">',
        '      <stop offset="0" stop-color="#b4f58a"/><stop offset="1" stop-color="#279c2e"/>',
        "    </radialGradient>",
        "  </defs>",
        f'  <path fill="url(#ring)" fill-rule="evenodd" d="{ring}"/>',
        '  <g clip-path="url(#ringShape)"><g clip-path="url(#upperHalf)">',
        f'    <ellipse cx="{c}" cy="{c - ro * 0.42:.3f}" rx="{ro * 0.86:.3f}" ry="{ro * 0.58:.3f}" '
        'fill="url(#gloss)"/>',
        "  </g></g>",
        # a dark rim keeps the ring's edge visible on light backgrounds
        "  " + _circle(c, c, ro - 0.35, 'fill="none" stroke="#08245f" stroke-width="0.7"'),
        "  " + _circle(c, c, ri + 0.2, 'fill="url(#eyeball)"'),
        # iris: a dark limbal ring, lighter toward the pupil
        "  " + _circle(c, c, rs, 'fill="#0e5a18"'),
        "  " + _circle(c, c, iris_inner, 'fill="url(#iris)"'),
        "  " + _circle(c, c, rp, 'fill="#0c2410"'),
        "  " + _circle(c + g.highlight_dx, c + g.highlight_dy, g.highlight_r, 'fill="#ffffff"'),
        "</svg>",
        "",
    ])
