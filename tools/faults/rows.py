#!/usr/bin/env python3
"""The literal rows of the geometry tests at awkward sizes, worked out here
from the display's description rather than by the program, so that the tests
can tell a wrong formula from a right one. Python's floats are the same IEEE
doubles as the program's, and math.exp is the C library's exp.

Prints, for each size, the points the tests quote. Usage: tools/faults/rows.py
"""
import math


def trunc(x):
    return int(x)  # toward zero, as a C cast


def defaults(width):
    return width * 0.01, width * 0.05, width * 0.125  # w, P, tau after a repaint


def train(width, height, w, period):
    """The envelope: five pulses from (W/4, (3H)/4), rising H/2, holding
    trunc(w), each starting trunc(P) after the previous one."""
    x, y = width // 4, (3 * height) // 4
    points = [(x, y)]
    for _ in range(5):
        points += [(x, y - height // 2), (x + trunc(w), y - height // 2), (x + trunc(w), y), (x + trunc(period), y)]
        x += trunc(period)
    return points


def levels(height, w, period, tau):
    amplitude = float(height // 2)
    off = period - w
    top = height // 4
    baseline = (3 * height) // 4
    y_average = baseline - trunc(w * amplitude / period)
    # H/2 + H/4, not (3H)/4, as the curve has always been drawn.
    y_start = height // 2 - trunc(amplitude / math.exp(off / tau)) + height // 4
    factor = 1.0 - off / (2.0 * period)
    y_meter = y_start - trunc(factor * float(y_start - top))
    return amplitude, off, top, y_average, y_start, y_meter


def quasi_peak(width, height, w, period, tau):
    """The curve: from (W/4, yStart), per pulse a charge 5 pixels right to the
    top, a hold to W/4 + trunc(i P) + trunc(w), then a discharge at the odd
    offsets below the off-time rounded to whole pixels."""
    amplitude, off, top, _, y_start, y_meter = levels(height, w, period, tau)
    x0 = width // 4
    n = trunc(off + 0.5)
    points = [(x0, y_start)]
    cx, cy = x0, y_start
    for i in range(5):
        points.append((cx + 5, top))
        points.append((x0 + trunc(i * period) + trunc(w), top))
        cx, cy = points[-1]
        for j in range(1, n, 2):
            points.append((cx + j, cy + height // 2 - trunc(amplitude / math.exp(j / tau))))
        cx, cy = points[-1]
    meter = [(x0, y_meter), (x0 - trunc(-5.0 * period), y_meter)]
    return points, meter, n


def show_quasi_peak(width, height, line_height):
    w, period, tau = defaults(width)
    points, meter, n = quasi_peak(width, height, w, period, tau)
    label_top = height // 4 + (height // 2) // 4
    print(f"quasi-peak {width} x {height}: w = {w!r}, P = {period!r}, n = {n}, {len(points)} points")
    print(f"  head {points[:6]}\n  point 22 {points[22]}, points 23-24 {points[23:25]}, last {points[-1]}")
    print(f"  meter {meter}, labels at {label_top} and {label_top + line_height}")


def show_average(width, height):
    w, period, tau = defaults(width)
    y_average = levels(height, w, period, tau)[3]
    print(f"average {width} x {height}: y {y_average}, from {width // 4} to {width // 4 - trunc(-5.0 * period)},"
          f" label at {(3 * height) // 4 - (height // 2) // 2}")


def show_train(width, height):
    w, period, _ = defaults(width)
    print(f"envelope {width} x {height}: {train(width, height, w, period)}")
    print(f"  peak label at ({width // 5}, {(3 * height) // 4 - height // 2})")


def show_static(width, height, line_height, char_width):
    print(f"static screen {width} x {height}, lines {line_height} apart: title at {width // 2}, credit at {width - 10}")
    for column, lines in ((char_width, (6, 5, 4, 3)), (width // 2, (6, 5, 4, 3, 2))):
        print(f"  x {column}: y " + ", ".join(str(height - n * line_height) for n in lines))


def show_labels(width, height, line_height):
    quasi_peak_top = height // 4 + (height // 2) // 4
    print(f"labels {width} x {height}: x {width // 5}; peak {(3 * height) // 4 - height // 2},"
          f" quasi-peak {quasi_peak_top}, metered {quasi_peak_top + line_height},"
          f" average {(3 * height) // 4 - (height // 2) // 2}")


def rule_limits():
    # Right at a width of 1001: 5W/8 truncates to 625, so 5P stays within
    # 625 and P within 125; the default 50.05 steps by 1.
    period = 1001 * 0.05
    while 5.0 * (period + 1.0) <= (5 * 1001) // 8:
        period += 1.0
    print(f"longest period at 1001: {period!r} (5P = {5 * period!r}); one more: {5 * (period + 1.0)!r}")
    # At a width of 2000, 0.91 P is exactly 91.0 for P = 100 and w reaches it.
    print(f"0.91 * (2000 * 0.05) = {0.91 * (2000 * 0.05)!r}; 2000 * 0.01 + 71 = {2000 * 0.01 + 71!r}")
    print(f"0.91 * 101 = {0.91 * 101.0!r}")


if __name__ == "__main__":
    show_quasi_peak(992, 673, 19)
    show_quasi_peak(1024, 555, 30)
    show_average(1002, 460)
    show_train(1000, 555)
    show_static(1001, 601, 18, 8)
    show_static(993, 602, 15, 7)
    for height in range(600, 604):
        show_labels(1001, height, 19)
    rule_limits()
