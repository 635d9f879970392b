#!/usr/bin/env python3
"""Contact sheets of the game's look, into docs/screenshots/.

One sheet per level, with every step of every playthrough of it (each as the window draws it
when the step begins, and the end), and one of the shell: the menu, the loading scene and the
selection with 0, 3 and 6 gadgets unlocked. The frames are drawn by the desktop game in a
window under a virtual X server (xvfb-run), at a small phone's 640 x 360; the sheet is an SVG
of them that rsvg-convert rasterises, so nothing beyond the test tools is needed.

    scripts/contact_sheets.py [--build build/release] [--out docs/screenshots] [LEVEL ...]
"""
import argparse
import base64
import html
import pathlib
import subprocess
import sys
import tempfile
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
LEVELS = ["dslr", "watch", "mobile", "laptop", "console", "headphone", "drone"]
# The selection's unlock keys, in gadget order after the DSLR (two end in a blank).
UNLOCK_KEYS = ["Smart Watch ", "Mobile", "Laptop", "Game Console ", "HeadPhone", "Drone Camera"]
SIZE = (640, 360)
TILE = (320, 180)
COLUMNS = 4


def run_window(fixbench, args):
    command = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", str(fixbench), "--mute",
               "--size", f"{SIZE[0]}x{SIZE[1]}", *args]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"contact_sheets: {' '.join(command)} failed:\n{result.stderr}")


def write_store(folder, unlocked):
    """A saved-progress file with the first `unlocked` gadgets after the DSLR open."""
    lines = ["fixbench-store 1", "AdsPopUp=1", "ConsentSet=1"]
    for key in UNLOCK_KEYS[:unlocked]:
        lines.append(key.replace(" ", "%20") + "=1")
    body = ("\n".join(lines) + "\n").encode()
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "store.txt").write_bytes(body + f"crc32 {zlib.crc32(body):08x}\n".encode())


def sheet(title, frames, out):
    """frames: (caption, png path) in order; writes out as a PNG."""
    rows = (len(frames) + COLUMNS - 1) // COLUMNS
    label, pad, head = 22, 8, 40
    width = COLUMNS * (TILE[0] + pad) + pad
    height = head + rows * (TILE[1] + label + pad) + pad
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" '
             f'xmlns:xlink="http://www.w3.org/1999/xlink" width="{width}" height="{height}">',
             f'<rect width="{width}" height="{height}" fill="#2b2240"/>',
             f'<text x="{pad}" y="28" font-family="sans-serif" font-size="22" '
             f'fill="#ffffff">{html.escape(title)}</text>']
    for n, (caption, path) in enumerate(frames):
        x = pad + (n % COLUMNS) * (TILE[0] + pad)
        y = head + (n // COLUMNS) * (TILE[1] + label + pad)
        data = base64.b64encode(path.read_bytes()).decode()
        parts.append(f'<text x="{x}" y="{y + 16}" font-family="sans-serif" font-size="14" '
                     f'fill="#fff6e2">{html.escape(caption)}</text>')
        parts.append(f'<image x="{x}" y="{y + label}" width="{TILE[0]}" height="{TILE[1]}" '
                     f'xlink:href="data:image/png;base64,{data}"/>')
    parts.append("</svg>")
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as svg:
        svg.write("\n".join(parts))
    subprocess.run(["rsvg-convert", "-o", str(out), svg.name], check=True)
    pathlib.Path(svg.name).unlink()
    print(f"contact_sheets: wrote {out.relative_to(ROOT) if out.is_relative_to(ROOT) else out}")


def level_sheet(fixbench, level, work, out_dir):
    frames = []
    for script in sorted((ROOT / "tests" / "levels" / level / "playthrough").glob("*.txt")):
        shots = work / level / script.stem
        shots.mkdir(parents=True)
        run_window(fixbench, ["--data-dir", str(work / "data" / level / script.stem),
                              "--play", str(script), "--screenshot-each-step", str(shots)])
        for png in sorted(shots.glob("*.png")):
            frames.append((f"{script.stem}: {png.stem}", png))
    sheet(f"{level}: every playthrough, step by step", frames, out_dir / f"sheet-{level}.png")


def shell_sheet(fixbench, work, out_dir):
    frames = []
    shots = work / "shell"
    shots.mkdir(parents=True)
    for name, scene, after, unlocked in [("menu", 0, 1.0, 0), ("loading", 1, 0.5, 0),
                                         ("selection, 0 unlocked", 2, 1.0, 0),
                                         ("selection, 3 unlocked", 2, 1.0, 3),
                                         ("selection, 6 unlocked", 2, 1.0, 6)]:
        data = work / "data" / f"shell-{unlocked}"
        write_store(data, unlocked)
        png = shots / f"{len(frames) + 1:02d}.png"
        run_window(fixbench, ["--data-dir", str(data), "--scene", str(scene),
                              "--screenshot", str(png), "--after", str(after)])
        frames.append((name, png))
    sheet("shell: menu, loading, selection at 0, 3 and 6 unlocks", frames,
          out_dir / "sheet-shell.png")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build" / "release"))
    parser.add_argument("--out", default=str(ROOT / "docs" / "screenshots"))
    parser.add_argument("what", nargs="*", help="levels and/or 'shell' (default: all)")
    options = parser.parse_args()
    fixbench = pathlib.Path(options.build) / "bin" / "fixbench"
    if not fixbench.exists():
        sys.exit(f"contact_sheets: no {fixbench}: build the release preset first")
    out_dir = pathlib.Path(options.out)
    out_dir.mkdir(parents=True, exist_ok=True)
    wanted = options.what or [*LEVELS, "shell"]
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        for what in wanted:
            if what == "shell":
                shell_sheet(fixbench, work, out_dir)
            elif what in LEVELS:
                level_sheet(fixbench, what, work, out_dir)
            else:
                sys.exit(f"contact_sheets: unknown level {what!r} (one of {LEVELS} or shell)")


if __name__ == "__main__":
    main()
