"""compare.py A.ppm B.ppm: how far two renderings of one page are apart.

Prints the largest and the mean difference of a colour channel and the share
of pixels more than 32 apart; exits 1 when the sizes differ or that share is
over 1%."""
import sys


def load(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, width, height, depth, pixels = data.split(maxsplit=4)
    if magic != b"P6" or depth != b"255":
        sys.exit(f"{path}: not an 8-bit PPM")
    return int(width), int(height), pixels


def main():
    wa, ha, a = load(sys.argv[1])
    wb, hb, b = load(sys.argv[2])
    if (wa, ha) != (wb, hb):
        print(f"sizes differ: {wa}x{ha} and {wb}x{hb}")
        return 1
    worst = total = far = 0
    for i in range(0, wa * ha * 3, 3):
        d = max(abs(a[i + k] - b[i + k]) for k in range(3))
        worst = max(worst, d)
        total += d
        far += d > 32
    share = far / (wa * ha)
    print(f"{wa}x{ha}: largest channel difference {worst}, mean {total / (wa * ha):.3f}, "
          f"pixels more than 32 apart {100 * share:.2f}%")
    return 1 if share > 0.01 else 0


sys.exit(main())
