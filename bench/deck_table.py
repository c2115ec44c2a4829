"""Turns the JSON of foilsmith_deck_benchmark into a table: processor time
per slide (median of the repetitions) of a whole deck conversion and of
the bare library work on the same deck, their ratio, and the growth from
the smallest deck to the largest (1.0 is linear time). And, where the
run has them, a deck with pictures against its text alone and against its
pictures converted alone."""
import json
import sys

def main(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    per_slide = {}
    for run in runs:
        if run.get("aggregate_name") != "median":
            continue
        kind, fmt, slides = run["run_name"].split("/")
        per_slide[(kind, fmt, int(slides))] = run["per_slide"] * 1e6
    print("| deck | slides | conversion (µs/slide) | libraries (µs/slide) | ratio |")
    print("|---|---|---|---|---|")
    for fmt in ("pptx", "odp"):
        counts = sorted(s for (k, f, s) in per_slide if k == "Deck" and f == fmt)
        for slides in counts:
            deck = per_slide[("Deck", fmt, slides)]
            libs = per_slide[("Libraries", fmt, slides)]
            print(f"| .{fmt} | {slides:,} | {deck:.1f} | {libs:.1f} | {deck / libs:.2f} |")
    for fmt in ("pptx", "odp"):
        counts = sorted(s for (k, f, s) in per_slide if k == "Deck" and f == fmt)
        if not counts:
            continue
        growth = per_slide[("Deck", fmt, counts[-1])] / per_slide[("Deck", fmt, counts[0])]
        print(f"\nGrowth of the .{fmt} conversion per slide, {counts[-1]:,} over "
              f"{counts[0]:,} slides: {growth:.2f}", end="")
    print()
    counts = sorted(s for (k, f, s) in per_slide if k == "PictureDeck")
    if counts:
        alone = any(k == "PicturesAlone" for (k, f, s) in per_slide)
        print("\n| .pptx, a PNG and a BMP a slide | slides | with pictures | text only | "
              "ratio | pictures inflated |" + (" pictures converted | the three's share |"
                                               if alone else ""))
        print("|---|---|---|---|---|---|" + ("---|---|" if alone else ""))
        for slides in counts:
            deck = per_slide[("PictureDeck", "pptx", slides)]
            text = per_slide[("TextOfPictureDeck", "pptx", slides)]
            inflated = per_slide[("PicturesInflated", "pptx", slides)]
            line = (f"| µs/slide | {slides:,} | {deck:.0f} | {text:.0f} | {deck / text:.1f} | "
                    f"{inflated:.0f} |")
            if alone:
                converted = per_slide[("PicturesAlone", "pptx", slides)]
                line += f" {converted:.0f} | {(text + inflated + converted) / deck:.2f} |"
            print(line)


if __name__ == "__main__":
    main(sys.argv[1])
